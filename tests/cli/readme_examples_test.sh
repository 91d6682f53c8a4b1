#!/usr/bin/env bash
# The shell sessions the README shows (its ```console blocks) run as written
# and print what it says they print. Each block runs in a fresh git
# repository holding notes.txt as the README's first example makes it (LF
# line ends, trailing blanks), committed, with the vesprel-convert under test
# first on PATH: a line "$ COMMAND" is run, the lines after it up to the next
# command are its output (standard output and error together), and
# "echo $?" sees the status of the command before it. The examples that CI
# and a newcomer copy must be among them: the CI line, -i and --check.
# Usage: readme_examples_test.sh PATH/vesprel-convert PATH/README.md
set -euo pipefail
convert=$(realpath "$1")
readme=$(realpath "$2")
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

work=$(mktemp -d /tmp/vesprel-readme-test.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/home"
ln -s "$convert" "$work/bin/vesprel-convert"
export PATH=$work/bin:$PATH HOME=$work/home GIT_CONFIG_NOSYSTEM=1 LC_ALL=C.UTF-8
export GIT_AUTHOR_NAME=Test GIT_AUTHOR_EMAIL=test@example.invalid
export GIT_COMMITTER_NAME=Test GIT_COMMITTER_EMAIL=test@example.invalid
git config --global init.defaultBranch main
git config --global core.autocrlf false

# Each console block into blocks/N/commands (one command a line) and
# blocks/N/expected (each command's output, ended by a line "\036").
mkdir "$work/blocks"
awk -v out="$work/blocks" '
  function close_output() { if (have_command) print "\036" > expected }
  /^```console$/ { n++; dir = out "/" n; system("mkdir " dir); commands = dir "/commands"; expected = dir "/expected"
                   printf "" > commands; printf "" > expected; inside = 1; have_command = 0; next }
  inside && /^```$/ { close_output(); close(commands); close(expected); inside = 0; next }
  inside && /^\$ / { close_output(); print substr($0, 3) > commands; have_command = 1; next }
  inside { print > expected }
' "$readme"

blocks=("$work"/blocks/*)
[ -d "${blocks[0]}" ] || { echo "FAIL: no console blocks in $readme" >&2; exit 1; }
all_commands=$(cat "$work"/blocks/*/commands)
for wanted in 'vesprel-convert --check --git' 'vesprel-convert -i ' 'vesprel-convert --check '; do
  grep -qF -- "$wanted" <<<"$all_commands" && pass "the README runs '$wanted...'" ||
    fail "no example of '$wanted...' in the README"
done

# Runs the commands of BLOCK in a fresh repository; prints each one's output
# ended by a line "\036", as the expected file holds it.
run_block() {
  local block=$1 repository=$work/run-$(basename "$1")
  mkdir "$repository" && cd "$repository"
  git init -q . && printf 'one  \ntwo\t\n' >notes.txt && git add notes.txt && git commit -qm notes
  local script=$work/script-$(basename "$block").sh
  : >"$script"
  while IFS= read -r command; do
    printf '%s\nstatus=$?; printf "\\036\\n"; (exit $status)\n' "$command" >>"$script"
  done <"$block/commands"
  bash "$script" 2>&1
}

for block in "${blocks[@]}"; do
  name="console block $(basename "$block") ($(head -n 1 "$block/commands"))"
  if got=$(run_block "$block") && diff -u "$block/expected" <(printf '%s\n' "$got") >"$work/diff"; then
    pass "$name"
  else
    fail "$name prints otherwise than the README says:
$(cat "$work/diff")"
  fi
done

[ "$failures" = 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
