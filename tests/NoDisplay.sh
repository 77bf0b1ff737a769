#!/bin/sh
# The program started without a desktop: one line that says so, exit code 1,
# and none of the toolkit's own advice. $1 is the program.
set -u
fail=0
for display in unset :254; do
  if [ "$display" = unset ]; then
    out="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$1" 2>&1)"
  else
    out="$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" "$1" 2>&1)"
  fi
  status=$?
  echo "DISPLAY $display: exit $status: $out"
  [ "$status" -eq 1 ] || fail=1
  [ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || fail=1
  printf '%s' "$out" | grep -q 'needs a graphical desktop' || fail=1
done
exit "$fail"
