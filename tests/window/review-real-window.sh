#!/usr/bin/env bash
# The real review window on a virtual X server, over a record holding one
# fact missed yesterday, 7 ÷ 2 in a drill with a remainder: the window is
# titled "ドリモ ふくしゅう"; the even drill has nothing due and says so in
# the log area; the remainder drill says it is a review of one problem above
# the log and asks 7 ÷ 2 (3 and 1 bring "ＯＫ!"). The
# window is grabbed at each step into the build folder, to look at.
#   review-real-window.sh DRIMO DRIMO_RECORDS X_DRIVE SHOTS_DIR
set -euo pipefail
drimo="$1"
records="$2"
drive="$3"
shots="$4"
work="$(mktemp -d)"
source "$(dirname "$0")/../start-xvfb.bash"
export XDG_DATA_HOME="$work/data"
mkdir -p "$shots"

# Yesterday at this time, as the record's exports write a moment.
at() { date -d "$1" +%Y-%m-%dT%H:%M:%S.000%:z; }
cat > "$work/yesterday.jsonl" <<JSON
{"id":"00000000000a11ce","kind":"remainder","size":10,"started":"$(at '1 day ago')","ended":null,"finished":false,"first_try":null,"mistakes":null,"rate":null,"seconds":null,"problems":[{"place":1,"dividend":7,"divisor":2,"quotient":3,"remainder":1,"shown":"$(at '1 day ago')","wrong_digits":[{"cell":"quotient","digit":4,"at":1.5}],"first_try":false,"seconds":3.0}]}
JSON
"$records" import "$work/yesterday.jsonl" > /dev/null

# Places in the window: the two start buttons, the log area, the review's
# line above it, where "ＯＫ!" shows in yellow.
even=(496 172)
remainder=(496 220)
notice=(40 200 400 60 ffffff)
review_line=(40 150 400 45 ffffff)
ok=(720 112 100 40 ffff00)

timeout 60 "$drimo" --review >"$work/out" 2>"$work/err" &
pid=$!
fail() { echo "$1"; cat "$work/err"; kill "$pid" 2>/dev/null; exit 1; }
window="$("$drive" find "ドリモ ふくしゅう")" || fail "no window titled ドリモ ふくしゅう"
sleep 0.5
"$drive" grab "$window" "$shots/review-start.ppm"

"$drive" click "$window" "${even[@]}"
sleep 0.5
"$drive" shows "$window" "${notice[@]}" || fail "nothing due was not said in the log area"
"$drive" grab "$window" "$shots/review-nothing-due.ppm"

"$drive" click "$window" "${remainder[@]}"
sleep 0.5
"$drive" shows "$window" "${notice[@]}" && fail "the notice stayed when the drill started"
"$drive" shows "$window" "${review_line[@]}" || fail "the review did not say what it is"
"$drive" keys "$window" 3 1
sleep 0.2
"$drive" shows "$window" "${ok[@]}" || fail "7 ÷ 2 was not the problem asked"
"$drive" grab "$window" "$shots/review-answered.ppm"

"$drive" close "$window"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "the window ended with exit code $status"
if grep -qE "Sanitizer|runtime error" "$work/err"; then fail "a sanitizer spoke"; fi
echo "review window: titled, nothing due said, the review's line shown, 7 ÷ 2 asked and answered; shots in $shots"
