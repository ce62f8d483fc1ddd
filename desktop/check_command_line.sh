#!/usr/bin/env bash
# The program's command line, without a display: --version and --help print and exit 0; an
# unknown option or a stray argument is refused with the usage line and status 2.
set -uo pipefail
program="$1"
version="$2"
unset DISPLAY WAYLAND_DISPLAY
status=0
fail() { echo "FAILED: $*"; status=1; }

out="$("$program" --version 2>&1)"; code=$?
[ $code -eq 0 ] && [ "$out" = "Lumevrin $version" ] || fail "--version gave $code: $out"

out="$("$program" --help 2>&1)"; code=$?
[ $code -eq 0 ] && grep -q -- "--first-name=TEXT" <<<"$out" && grep -q "real name" <<<"$out" || fail "--help gave $code: $out"

for arguments in "--no-such-option" "stray" "--first-name"; do
  out="$("$program" $arguments 2>&1)"; code=$?
  [ $code -eq 2 ] && grep -q "^Usage: lumevrin " <<<"$out" || fail "$arguments gave $code: $out"
done
# A stray argument is quoted as typed, its control characters and bytes that are not UTF-8
# escaped: the terminal is never driven by what was typed.
out="$("$program" $'stray\e[2J\xff' 2>&1)"; code=$?
[ $code -eq 2 ] && grep -qF 'lumevrin: unexpected argument stray\x1B[2J\xFF' <<<"$out" || fail "a stray argument with controls gave $code: $(printf %q "$out")"
exit $status
