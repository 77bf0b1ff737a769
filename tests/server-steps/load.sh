#!/usr/bin/env bash
# Load on the real drimo-server (run by .ci/server-check, which sets the
# variables below): the desktop outbox's direct rate into the same
# PostgreSQL first (drimo_bench_outbox), then a school of 4 classes × 35
# pupils logging in by card (a class at once) and answering every second,
# PostgreSQL restarted 6 s into it, then whole drills flat out (a drill a
# batch, then 50 drills a batch as the desktop's outbox sends them); every
# row counted on the server: none lost, none doubled. The two rates side by
# side, batches of the same size. About 40 s. A longer run for the guides' figures:
#   DRIMO_LOAD_CLASSES=40 DRIMO_LOAD_INTERVAL=4 DRIMO_LOAD_SECONDS=60 …/load.sh
set -euo pipefail
: "${DRIMO_SERVER_URL:?}" "${DRIMO_PG:?}" "${DRIMO_BUILD_DIR:?}"
tools="$DRIMO_BUILD_DIR/tools"

# The outbox's sender logs in as a pupil of its own that has no password: on
# the cluster's socket (trusted there, as on a school server's own machine)
# when the step's cluster names one, else as DRIMO_PG says.
bench_pg="$DRIMO_PG"
transport="over TCP, as drimo-server's"
socket="$(grep -o -E "cluster='[^']+'" <<< "${DRIMO_PG_START:-}" | head -n 1 | cut -d"'" -f2 || true)"
if [ -n "$socket" ] && [ -d "$socket" ]; then
  bench_pg="$(sed -E "s#host=[^ ]+#host=$socket#" <<< "$DRIMO_PG")"
  transport="over the cluster's Unix socket (drimo-server's go over TCP)"
fi
direct="$("$tools/drimo_bench_outbox" "$bench_pg" "${DRIMO_LOAD_OUTBOX_DRILLS:-400}")"
echo "direct (drimo_bench_outbox): $direct"
direct_rate="$(grep -o -E '[0-9]+ rows/s' <<< "$direct" | head -n 1 | cut -d' ' -f1)"

restart=()
[ -n "${DRIMO_PG_STOP:-}" ] && [ -n "${DRIMO_PG_START:-}" ] &&
  restart=(--restart-at "${DRIMO_LOAD_RESTART_AT:-6}")
report="$(mktemp)"
trap 'rm -f "$report"' EXIT
"$tools/drimo_load" --url "$DRIMO_SERVER_URL" --pg "$DRIMO_PG" \
  --classes "${DRIMO_LOAD_CLASSES:-4}" --pupils "${DRIMO_LOAD_PUPILS:-35}" \
  --interval "${DRIMO_LOAD_INTERVAL:-1}" --seconds "${DRIMO_LOAD_SECONDS:-15}" \
  --flat-seconds "${DRIMO_LOAD_FLAT_SECONDS:-5}" --workers "${DRIMO_LOAD_WORKERS:-32}" \
  --prefix "load$$" "${restart[@]}" | tee "$report"

# Side by side: rows per second through the server against the outbox's own.
through="$(grep '^flat out, 50 drills' "$report" | grep -o -E '\([0-9]+ rows/s\)' | tr -dc '0-9')"
if [ -n "$through" ] && [ -n "$direct_rate" ]; then
  awk -v s="$through" -v d="$direct_rate" -v t="$transport" 'BEGIN {
    printf "side by side: %d rows/s through drimo-server, %d rows/s direct %s, batches of 50 drills: %.0f %% (goal: at least 50 %%)\n",
      s, d, t, 100 * s / d }'
fi
