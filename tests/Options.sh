#!/bin/sh
# The program's command line: --review is its one option; anything else is
# named in one line, exit code 2, before any window or record is touched.
# $1 is the program.
set -u
fail=0
for args in "--bogus" "-platform offscreen" "--review --review" "--review extra" "review" "$(printf "\033[2J")"; do
  # shellcheck disable=SC2086
  out="$(QT_QPA_PLATFORM=offscreen XDG_DATA_HOME=/nonexistent "$1" $args 2>&1)"
  status=$?
  echo "drimo $args: exit $status: $out"
  [ "$status" -eq 2 ] || fail=1
  [ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || fail=1
  printf '%s' "$out" | grep -q "^drimo: unknown option '" || fail=1
done
exit "$fail"
