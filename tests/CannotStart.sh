#!/bin/sh
# The program started where it cannot run says why in one line: without a
# desktop, exit code 1 and none of the toolkit's own advice; with an option
# it does not take (--review and --pupil NAME are its only ones), exit code
# 2, naming it.
# $1 is the program.
set -u
fail=0

# What a start said: one line, the exit code and the words expected.
expect() {  # label status expected-status words output
  echo "$1: exit $2: $5"
  [ "$2" -eq "$3" ] || fail=1
  [ "$(printf '%s\n' "$5" | wc -l)" -eq 1 ] || fail=1
  printf '%s' "$5" | grep -q "$4" || fail=1
}

for display in unset :254; do
  if [ "$display" = unset ]; then
    out="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$1" 2>&1)"
  else
    out="$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" "$1" 2>&1)"
  fi
  expect "DISPLAY $display" $? 1 'needs a graphical desktop' "$out"
done

for args in "--bogus" "-platform offscreen" "--review --review" "--review extra" "review" "--pupil" \
            "$(printf '\033[2J')"; do
  # The arguments are split as a shell would split them.
  # shellcheck disable=SC2086
  out="$(QT_QPA_PLATFORM=offscreen XDG_DATA_HOME=/nonexistent "$1" $args 2>&1)"
  expect "drimo $args" $? 2 "^drimo: unknown option '" "$out"
done
exit "$fail"
