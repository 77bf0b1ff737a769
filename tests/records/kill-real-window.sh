#!/usr/bin/env bash
# Kills the real program with SIGKILL at random moments of a drill on a
# virtual X server, and then looks at its record: the file must pass SQLite's
# integrity check and hold every answer the window had judged before the kill
# (each right answer seen on screen as "ＯＫ!", and every wrong digit typed
# before the last of them).
#   kill-real-window.sh DRIMO X_DRIVE [ROUNDS] [SEED]
set -euo pipefail
drimo="$1"
drive="$2"
rounds="${3:-4}"
RANDOM="${4:-$$}"
work="$(mktemp -d)"
source "$(dirname "$0")/../start-xvfb.bash"
export XDG_DATA_HOME="$work/data"
record="$work/data/drimo/records.sqlite3"

start=(496 172)             # the even-division start button
ok=(720 112 100 40 ffff00)  # where "ＯＫ!" shows in yellow

query() { sqlite3 -batch -noheader "$record" "$1"; }

# Answers problems by trying each digit in turn, counting in files what the
# window has certainly judged: the right answers seen, and the wrong digits
# typed before the latest of them.
answer_until_killed() {
  local window="$1" digit wrong=0
  while true; do
    for digit in 0 1 2 3 4 5 6 7 8 9; do
      "$drive" keys "$window" "$digit" 2>/dev/null || return 0
      sleep 0.12
      if "$drive" shows "$window" "${ok[@]}" 2>/dev/null; then
        echo $(( $(cat "$work/seen") + 1 )) >"$work/seen"
        echo "$wrong" >"$work/wrong"
        sleep 0.7
        break
      fi
      wrong=$((wrong + 1))
      "$drive" keys "$window" c 2>/dev/null || return 0
    done
  done
}

failed=0
for round in $(seq "$rounds"); do
  echo 0 >"$work/seen"
  echo 0 >"$work/wrong"
  "$drimo" >"$work/out" 2>"$work/err" &
  pid=$!
  window="$("$drive" find "ドリモ")"
  "$drive" click "$window" "${start[@]}"
  sleep 0.3
  # Somewhere from half a second to six seconds into the drill.
  delay="$(( 500 + RANDOM % 5500 ))"
  ( sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"; kill -KILL "$pid" ) &
  answer_until_killed "$window"
  wait "$pid" 2>/dev/null || true
  seen="$(cat "$work/seen")"
  wrong="$(cat "$work/wrong")"

  integrity="$(query 'PRAGMA integrity_check')"
  newest="(SELECT id FROM drills ORDER BY started_ms DESC LIMIT 1)"
  right="$(query "SELECT count(*) FROM problems WHERE drill_id = $newest AND answer_ms IS NOT NULL")"
  digits="$(query "SELECT count(*) FROM wrong_digits WHERE drill_id = $newest")"
  drills="$(query 'SELECT count(*) FROM drills')"
  echo "round $round: killed after ${delay} ms; seen $seen right answers and $wrong wrong digits;" \
       "the record holds $right and $digits in drill $drills; integrity $integrity"
  if [ "$integrity" != ok ] || [ "$right" -lt "$seen" ] || [ "$digits" -lt "$wrong" ] ||
     [ "$drills" -ne "$round" ]; then
    failed=1
    cat "$work/err"
  fi
done
exit "$failed"
