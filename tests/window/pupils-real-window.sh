#!/usr/bin/env bash
# Two children on one computer, through the real window on a virtual X
# server: each added with drimo-records, each starts a drill in
# "drimo --pupil NAME" (はなこ an even one, Taro Y one with a remainder) and
# answers a digit; each drill lands in that child's own record and nowhere
# else, and the family's usual record stays empty.
#   pupils-real-window.sh DRIMO DRIMO_RECORDS X_DRIVE
set -euo pipefail
drimo="$1"
records="$2"
drive="$3"
work="$(mktemp -d)"
source "$(dirname "$0")/../start-xvfb.bash"
export XDG_DATA_HOME="$work/data"

even=(496 172)       # the start buttons
remainder=(496 220)

"$records" pupils add はなこ > /dev/null
"$records" pupils add "Taro Y" > /dev/null

fail() { echo "$1"; cat "$work/err" 2>/dev/null; exit 1; }

# One drill started and a digit typed, as the child named, then the window closed.
drill() {  # name start-button…
  local name="$1" window status=0
  shift
  timeout 60 "$drimo" --pupil "$name" >"$work/out" 2>"$work/err" &
  local pid=$!
  window="$("$drive" find "ドリモ")" || fail "no window for $name"
  "$drive" click "$window" "$@"
  sleep 0.5
  "$drive" keys "$window" 1
  sleep 0.3
  "$drive" close "$window"
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "the window of $name ended with exit code $status"
  if grep -qE "Sanitizer|runtime error" "$work/err"; then fail "a sanitizer spoke"; fi
}

drill はなこ "${even[@]}"
drill "Taro Y" "${remainder[@]}"

# The drills of a record, by kind, one a line.
kinds() { "$records" "$@" list | awk 'NR > 1 { print $4 }'; }
[ "$(kinds --pupil はなこ)" = even ] || fail "はなこ's record: $(kinds --pupil はなこ)"
[ "$(kinds --pupil "Taro Y")" = remainder ] || fail "Taro Y's record: $(kinds --pupil "Taro Y")"
[ -z "$(kinds)" ] || fail "the usual record holds drills: $(kinds)"
[ ! -e "$work/data/drimo/records.sqlite3" ] || fail "the usual record was made"

# An unknown child is one line and exit code 2, and no window.
status=0
out="$("$drimo" --pupil じろう 2>&1)" || status=$?
[ "$status" -eq 2 ] && [ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || fail "unknown child: $status $out"
rm -rf "$work"
echo "two children: each drill in its own child's record, the usual one untouched"
