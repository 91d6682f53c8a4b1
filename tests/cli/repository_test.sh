#!/usr/bin/env bash
# vesprel-convert in a real git repository, the way the README tells CI and
# commit hooks to use it:
# - the CI pathspec leaves out what .gitattributes marks binary (-text) or LF
#   (eol=lf): such files are neither listed nor rewritten, and a fresh clone
#   passes the check that the converted tree passed;
# - both commit hooks of .pre-commit-hooks.yaml, run by the commit-hook
#   framework itself on `git commit`: vesprel-check lists the file and fails
#   the commit, writing nothing; vesprel-fix converts it, names it and fails
#   the commit, which passes once the fix is staged; `exclude:` keeps fixtures
#   out.
# Usage: repository_test.sh PATH/vesprel-convert SOURCE_DIR
set -euo pipefail
convert=$(realpath "$1")
source_dir=$(realpath "$2")
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
expect_bytes() {  # FILE BYTES(printf format) WHAT
  if [ "$(od -An -c "$1")" = "$(printf "$2" | od -An -c)" ]; then pass "$3"; else fail "$3: $(od -An -c "$1")"; fi
}

work=$(mktemp -d /tmp/vesprel-repository-test.XXXXXX)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home PRE_COMMIT_HOME=$work/pre-commit-cache
export GIT_AUTHOR_NAME=Test GIT_AUTHOR_EMAIL=test@example.invalid
export GIT_COMMITTER_NAME=Test GIT_COMMITTER_EMAIL=test@example.invalid
export GIT_CONFIG_NOSYSTEM=1
mkdir -p "$HOME" "$work/bin"
ln -s "$convert" "$work/bin/vesprel-convert"
export PATH=$work/bin:$PATH
git config --global init.defaultBranch main
git config --global core.autocrlf false
git config --global advice.detachedHead false

# A project: text with LF ends, a fixture marked binary, a script that must keep LF.
new_project() {
  rm -rf "$1" && mkdir -p "$1/fixtures" "$1/tools" && cd "$1"
  git init -q .
  printf 'fixtures/** -text\n*.sh text eol=lf\n' >.gitattributes
  printf 'one \ntwo\n' >notes.txt
  printf 'kept as it is\n' >fixtures/input.txt
  printf '#!/bin/sh\necho hi\n' >tools/run.sh
  git add -A && git commit -qm start
}
pathspec=(-- . ':(exclude,attr:-text)' ':(exclude,attr:eol=lf)')
listed() { git ls-files -z "${pathspec[@]}" | vesprel-convert "$@" --files0-from=-; }

# --- CI through the pathspec
new_project "$work/project"
status=0; out=$(listed --check) || status=$?
[ "$status" = 1 ] && pass "--check through the pathspec fails" || fail "--check through the pathspec exits $status"
case $out in *notes.txt*) pass "notes.txt listed";; *) fail "notes.txt not listed: $out";; esac
case $out in *fixtures/input.txt*|*tools/run.sh*) fail "a -text or eol=lf file listed: $out";; *) pass "-text and eol=lf files left out";; esac
listed -i -q || fail "-i through the pathspec exits $?"
expect_bytes notes.txt 'one\r\ntwo\r\n' "notes.txt converted"
expect_bytes fixtures/input.txt 'kept as it is\n' "the fixture untouched"
expect_bytes tools/run.sh '#!/bin/sh\necho hi\n' "the LF script untouched"
git add -A && git commit -qm converted
git clone -q "$work/project" "$work/clone" && cd "$work/clone"
status=0; listed --check >/dev/null || status=$?
[ "$status" = 0 ] && pass "a fresh clone passes the check" || fail "a fresh clone fails the check ($status)"
status=0; git ls-files -z | vesprel-convert --check -q --files0-from=- >/dev/null || status=$?
[ "$status" = 1 ] && pass "without the pathspec the eol=lf file fails the check on a clone" ||
  fail "without the pathspec a clone exits $status"

# --- --git on fresh clones of common layouts: each clone of a tree that
# `-i --git` converted passes; an LF file where CR LF must be fails, exit 1,
# naming it.
new_layout() {  # NAME ATTRIBUTES: a repository, converted once
  rm -rf "$work/layout-$1" && mkdir -p "$work/layout-$1" && cd "$work/layout-$1"
  git init -q .
  [ -z "$2" ] || printf "$2" >.gitattributes
  printf 'a\r\nb\r\n' >crlf.txt
  printf 'PK\3\4\0\0 \n' >blob.bin
  git add -A && git commit -qm start
}
converted() {  # the layout converted once, as a project adopting the check does
  vesprel-convert -i -q --git && git add -A && { git diff --cached --quiet || git commit -qm converted; }
}
clone_check() {  # NAME WHAT: the check on a fresh clone exits 0
  rm -rf "$work/clone-$1" && git clone -q --recurse-submodules "$work/layout-$1" "$work/clone-$1" 2>/dev/null &&
    cd "$work/clone-$1"
  status=0; out=$(vesprel-convert --check --git 2>&1) || status=$?
  [ "$status" = 0 ] && pass "--git passes a fresh clone: $2" || fail "--git on a clone ($2) exits $status: $out"
}
lf_fails() {  # NAME FILE WHAT: an LF file committed where CR LF must be fails the check
  cd "$work/layout-$1" && printf 'new\n' >"$2" && git add -A && git commit -qm lf
  clone_check_status=0; out=$(cd "$work/layout-$1" && vesprel-convert --check --git 2>&1) || clone_check_status=$?
  [ "$clone_check_status" = 1 ] && case $out in *"$2"*) true;; *) false;; esac &&
    pass "--git fails an LF $2: $3" || fail "--git on an LF $2 ($3) exits $clone_check_status: $out"
}
new_layout none ''
converted
clone_check none "no .gitattributes"
lf_fails none new.txt "no .gitattributes"
new_layout auto '* text=auto\n'
printf 'x\ny\n' >notes.md && git add -A && git commit -qm md && converted
clone_check auto "* text=auto, checked out with LF"
new_layout crlf '*.txt text eol=crlf\n'
printf 'x\ny\n' >lf-committed.txt && git add -A && git commit -qm eol && converted
clone_check crlf "*.txt text eol=crlf"
new_layout binary '*.bin -text\n'
converted
clone_check binary "*.bin -text"
lf_fails binary new.txt "*.bin -text"
new_layout mdtext '*.md text\n'
printf 'x\ny\n' >readme.md && git add -A && git commit -qm md && converted
clone_check mdtext "*.md text without eol=crlf"
new_layout sub ''
mkdir -p "$work/library" && (cd "$work/library" && git init -q . && printf 'lib\n' >lib.txt && git add -A &&
  git commit -qm lib)
cd "$work/layout-sub" && git -c protocol.file.allow=always submodule add -q "$work/library" lib >/dev/null 2>&1 &&
  converted
git config --global protocol.file.allow always
clone_check sub "a submodule"
git config --global --unset protocol.file.allow

# --- the commit hooks, from a repository that offers them as this one does
mkdir "$work/hooks" && cd "$work/hooks" && git init -q .
cp "$source_dir/.pre-commit-hooks.yaml" . && git add -A && git commit -qm hooks
hooks_rev=$(git rev-parse HEAD)

use_hook() {  # ID: a project with the hook installed and a change staged
  new_project "$work/hooked-$1"
  cat >.pre-commit-config.yaml <<YAML
repos:
  - repo: $work/hooks
    rev: $hooks_rev
    hooks:
      - id: $1
        exclude: ^fixtures/
YAML
  git add .pre-commit-config.yaml && git commit -qm config --no-verify
  # Only CR LF text passes: convert everything once, then stage a new LF file and a fixture.
  git ls-files -z -- . ':(exclude)fixtures/**' ':(exclude)tools/**' | vesprel-convert -i -q --files0-from=-
  git add -A && git commit -qm crlf --no-verify
  pre-commit install >/dev/null
  printf 'new  \nline\n' >added.txt
  printf 'fixture \n' >fixtures/more.txt
  git add added.txt fixtures/more.txt
}

use_hook vesprel-check
status=0; out=$(git commit -qm add 2>&1) || status=$?
[ "$status" != 0 ] && pass "vesprel-check fails the commit" || fail "vesprel-check let the commit through: $out"
case $out in *added.txt*) pass "vesprel-check names added.txt";; *) fail "vesprel-check does not name added.txt: $out";; esac
case $out in *more.txt*) fail "vesprel-check looked at an excluded fixture: $out";; *) pass "vesprel-check leaves fixtures out";; esac
expect_bytes added.txt 'new  \nline\n' "vesprel-check writes nothing"

use_hook vesprel-fix
status=0; out=$(git commit -qm add 2>&1) || status=$?
[ "$status" != 0 ] && pass "vesprel-fix fails the commit that it fixed" || fail "vesprel-fix let the commit through: $out"
case $out in *added.txt*) pass "vesprel-fix names added.txt";; *) fail "vesprel-fix does not name what it fixed: $out";; esac
case $out in *"exit code: 1"*) pass "vesprel-fix exits 1 itself";; *) fail "only the framework saw the change: $out";; esac
expect_bytes added.txt 'new\r\nline\r\n' "vesprel-fix converted added.txt"
expect_bytes fixtures/more.txt 'fixture \n' "vesprel-fix left the excluded fixture alone"
git add added.txt
status=0; out=$(git commit -qm add 2>&1) || status=$?
[ "$status" = 0 ] && pass "the fixed commit passes" || fail "the fixed commit fails ($status): $out"

[ "$failures" = 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
