#!/usr/bin/env bash
# Checks a built Debian package of Vesprel: the ecosystem's validators
# (lintian, desktop-file-validate, appstreamcli) find nothing wrong, the
# package holds exactly the expected files with the expected owners and
# modes, names its library dependencies, recommends the Wayland platform
# plugin, offers Vesprel for text files without making it their default, and, unpacked into a throw-away
# root, its vesprel-convert runs and converts a file.
# Usage: package_test.sh PATH/vesprel_VERSION_ARCH.deb
set -euo pipefail
deb=$(realpath "$1")
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

work=$(mktemp -d /tmp/vesprel-package-test.XXXXXX)
trap 'rm -rf "$work"' EXIT
root=$work/root
dpkg-deb -x "$deb" "$root"
version=$(dpkg-deb -f "$deb" Version)
arch=$(dpkg-deb -f "$deb" Architecture)

here=$(cd "$(dirname "$0")" && pwd)

# --- the file's name
[ "$(basename "$deb")" = "vesprel_${version}_${arch}.deb" ] && pass "file name $(basename "$deb")" ||
  fail "file name $(basename "$deb") is not vesprel_${version}_${arch}.deb"

# --- lintian: neither errors nor warnings (it also says that root should not
# run it, on standard error: ignored)
if lintian --no-cfg --fail-on error,warning "$deb" >"$work/lintian.txt" 2>/dev/null && [ ! -s "$work/lintian.txt" ]; then
  pass "lintian"
else
  fail "lintian: $(cat "$work/lintian.txt")"
fi

# --- desktop entry and AppStream data
desktop-file-validate "$root/usr/share/applications/zz-vesprel.desktop" >"$work/desktop.txt" 2>&1 &&
  [ ! -s "$work/desktop.txt" ] && pass "desktop-file-validate" || fail "desktop-file-validate: $(cat "$work/desktop.txt")"
# --- "Open With": the entry offers Vesprel for text files and hands it every
# file chosen, after "--"; the package recommends Qt's Wayland platform plugin
entry=$root/usr/share/applications/zz-vesprel.desktop
grep -qx 'MimeType=text/plain;' "$entry" && grep -qx 'Exec=vesprel -- %F' "$entry" &&
  pass "desktop entry: text files, each file chosen" || fail "desktop entry: $(grep -E '^(Exec|MimeType)=' "$entry")"
recommends=$(dpkg-deb -f "$deb" Recommends)
[[ ", $recommends," == *", qt6-wayland,"* ]] && pass "Recommends: $recommends" || fail "Recommends lacks qt6-wayland: $recommends"

# --- offered, never imposed: where no default is configured, the default for
# text files is an editor's entry beside Vesprel's, whether its name sorts
# before or after "vesprel" (as xdg-mime and GIO see them); Vesprel is offered
desktop_env=(-u XDG_CURRENT_DESKTOP -u XDG_SESSION_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION
  -u KDE_SESSION_VERSION -u GNOME_DESKTOP_SESSION_ID XDG_DATA_HOME="$work/none" XDG_CONFIG_HOME="$work/none"
  XDG_CONFIG_DIRS="$work/none" PATH="$root/usr/bin:$PATH")
for editor in org.example.TextEditor vim xed; do
  data=$work/xdg-$editor
  mkdir -p "$data/applications"
  cp "$entry" "$data/applications/"
  printf '[Desktop Entry]\nType=Application\nName=Editor\nExec=true %%F\nMimeType=text/plain;\n' \
    >"$data/applications/$editor.desktop"
  update-desktop-database "$data/applications"
  by_xdg=$(env "${desktop_env[@]}" XDG_DATA_DIRS="$data" xdg-mime query default text/plain)
  env "${desktop_env[@]}" XDG_DATA_DIRS="$data" gio mime text/plain >"$work/gio.txt" 2>&1 || true
  [ "$by_xdg" = "$editor.desktop" ] && grep -q "^Default application for .*: $editor.desktop\$" "$work/gio.txt" &&
    grep -qx $'\tzz-vesprel.desktop' "$work/gio.txt" && pass "beside $editor.desktop: offered, not the default" ||
    fail "beside $editor.desktop: xdg-mime's default $by_xdg; gio: $(cat "$work/gio.txt")"
done

metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
appstreamcli validate --no-net --no-color "${metainfo[@]}" >"$work/appstream.txt" 2>&1 &&
  pass "appstreamcli validate: $(tail -1 "$work/appstream.txt")" || fail "appstreamcli: $(cat "$work/appstream.txt")"
grep -q '<screenshot type="default">' "${metainfo[@]}" && pass "AppStream screenshot entry" || fail "no screenshot entry"

# --- the installed files the manual pages name (the safety document) are in the package
for page in vesprel vesprel-convert; do
  for path in $(zcat "$root/usr/share/man/man1/$page.1.gz" | grep -oE '/usr/share/[A-Za-z0-9/._-]+' | sort -u); do
    [ -f "$root$path" ] && pass "$page(1) names $path, which the package holds" ||
      fail "$page(1) names $path, which the package lacks"
  done
done

# --- contents: every file and folder, with mode and owner
dpkg-deb -c "$deb" | awk '{ sub(/^\./, "", $6); sub(/\/$/, "", $6); if ($6 != "") print $6, $1, $2 }' | sort \
  >"$work/contents.txt"
if sort "$here/expected-contents.txt" | diff -u - "$work/contents.txt" >"$work/contents.diff"; then
  pass "contents: $(wc -l <"$work/contents.txt") files and folders"
else
  fail "contents differ from expected-contents.txt:
$(cat "$work/contents.diff")"
fi

# --- dependencies found by dpkg-shlibdeps
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libstdc++6 libgcc-s1 libqt6core6 libqt6gui6 libqt6widgets6; do
  [[ ", $depends," == *", $lib "* || ", $depends," == *", $lib,"* ]] || fail "Depends lacks $lib: $depends"
done
pass "Depends: $depends"
ldd "$root/usr/bin/vesprel" "$root/usr/bin/vesprel-convert" >"$work/ldd.txt"
grep -q 'not found' "$work/ldd.txt" && fail "libraries not found: $(grep 'not found' "$work/ldd.txt")" ||
  pass "all libraries of both programs found"

# --- the unpacked command runs and converts
got=$("$root/usr/bin/vesprel-convert" --version | head -n 1)
[ "$got" = "vesprel-convert ${version%%-*}" ] && pass "--version: $got" || fail "--version said: $got"
got=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/vesprel" --version 2>&1)
[ "$got" = "vesprel ${version%%-*}" ] && pass "vesprel --version without a display: $got" || fail "vesprel --version said: $got"
printf 'one  \ntwo\t\r\nthree\rfour' >"$work/in.txt"
report=$("$root/usr/bin/vesprel-convert" "$work/in.txt" "$work/out.txt")
[ "$report" = "Total Lines Processed = 4" ] && cmp -s "$work/out.txt" <(printf 'one\r\ntwo\r\nthree\r\nfour\r\n') &&
  pass "converts a file" || fail "conversion: '$report', output $(od -c "$work/out.txt" | head -3)"

if ((failures)); then
  echo "$failures package check(s) failed" >&2
  exit 1
fi
echo "package checks passed: $(basename "$deb")"
