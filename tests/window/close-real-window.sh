#!/usr/bin/env bash
# Closes the real program's window, as its close button does, at several
# moments of a drill on a virtual X server: at once, mid-problem, during the
# advance delay after a right answer, and after the results of a drill of 10.
# Each run must end with exit code 0 and without a sanitizer report.
#   close-real-window.sh DRIMO X_DRIVE
set -euo pipefail
drimo="$1"
drive="$2"
work="$(mktemp -d)"
source "$(dirname "$0")/../start-xvfb.bash"

# Places in the window: the even-division start button, and where "ＯＫ!"
# shows in yellow.
start=(496 172)
ok=(720 112 100 40 ffff00)

# Finds the right answer of an even division by trying each digit: a wrong
# one is taken back with C; the right one brings "ＯＫ!" and the delay.
answer() {
  local window="$1" digit
  for digit in 0 1 2 3 4 5 6 7 8 9; do
    "$drive" keys "$window" "$digit"
    sleep 0.15
    "$drive" shows "$window" "${ok[@]}" && return 0
    "$drive" keys "$window" c
  done
  echo "no digit brought OK" >&2
  return 1
}

at_start() { sleep 0.3; }
mid_problem() {
  "$drive" click "$1" "${start[@]}"
  sleep 0.2
  "$drive" keys "$1" 9
}
in_the_delay() {
  "$drive" click "$1" "${start[@]}"
  sleep 0.2
  answer "$1"
}
after_the_results() {
  # Tab to the problem count, up to its first item (10), then start.
  "$drive" keys "$1" Tab Tab Tab Up Up Up
  "$drive" click "$1" "${start[@]}"
  sleep 0.2
  local n
  for n in $(seq 10); do
    answer "$1"
    sleep 0.8
  done
}

failed=0
for moment in at_start mid_problem in_the_delay after_the_results; do
  timeout 120 "$drimo" >"$work/out" 2>"$work/err" &
  pid=$!
  status=0
  if window="$("$drive" find "ドリモ")"; then
    "$moment" "$window" || status=$?
    "$drive" close "$window"
  else
    echo "$moment: the window did not appear"
    status=1
  fi
  wait "$pid" || status=$?
  if [ "$status" -ne 0 ] || grep -qE "Sanitizer|runtime error" "$work/err"; then
    echo "$moment: closing ended with exit code $status"
    cat "$work/err"
    failed=1
  else
    echo "$moment: closed, exit code 0, no sanitizer report"
  fi
done
exit "$failed"
