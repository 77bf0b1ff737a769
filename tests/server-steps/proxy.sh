#!/usr/bin/env bash
# Two machines' worth on one: two more drimo-servers on the same database
# behind Debian's haproxy on 127.0.0.1 (run by .ci/server-check, which sets
# the variables below). A school of 2 classes × 35 pupils logs in and
# answers through the proxy; 5 s in, one server is stopped: its browsers'
# next batches go to the other (the session is the database's, not the
# server's), every row reaches the server once. About 20 s.
set -euo pipefail
: "${DRIMO_SERVER_BIN:?}" "${DRIMO_SERVER_CONFIG:?}" "${DRIMO_PG:?}" "${DRIMO_BUILD_DIR:?}"
: "${DRIMO_WORK:?}"

if ! command -v haproxy > /dev/null && [ ! -x /usr/sbin/haproxy ]; then
  DEBIAN_FRONTEND=noninteractive apt-get update -q
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends haproxy
fi
haproxy="$(command -v haproxy || echo /usr/sbin/haproxy)"

free_port() {
  local candidate
  for candidate in $(seq "$1" $(($1 + 100))); do
    if ! (exec 3<> "/dev/tcp/127.0.0.1/$candidate") 2> /dev/null; then
      echo "$candidate"
      return
    fi
  done
  return 1
}
proxy_port="$(free_port 28580)"
origin="http://127.0.0.1:$proxy_port"

pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2> /dev/null || true; done
}
trap cleanup EXIT

# Each server: the step's settings with a port of its own, the proxy's
# origin as its own, and the proxy trusted for the client's address.
names=(one two)
ports=()
for name in "${names[@]}"; do
  port="$(free_port $((28680 + ${#ports[@]} * 100)))"
  config="$DRIMO_WORK/$name.conf"
  grep -v -E '^(port|public-origin|behind-proxy) *=' "$DRIMO_SERVER_CONFIG" > "$config"
  printf 'port = %s\npublic-origin = %s\nbehind-proxy = 127.0.0.1\n' "$port" "$origin" >> "$config"
  "$DRIMO_SERVER_BIN" --config "$config" > "$DRIMO_WORK/$name.log" 2>&1 &
  pids+=($!)
  ports+=("$port")
done
first_server="${pids[0]}"

# Up when it answers /api/me (401 without a session); its log when it does not.
answers() {
  local url="$1" log="$2" pid="$3"
  for _ in $(seq 150); do
    [ "$(curl -s -o /dev/null -w '%{http_code}' "$url/api/me")" = 401 ] && return 0
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.1
  done
  echo "$url does not answer:" >&2
  cat "$log" >&2
  return 1
}
for i in 0 1; do
  answers "http://127.0.0.1:${ports[$i]}" "$DRIMO_WORK/${names[$i]}.log" "${pids[$i]}"
done

# Health checks every 300 ms: a stopped server is out after one miss. A
# request whose connection fails is sent to the other server at once.
{
  printf 'defaults\n  mode http\n  timeout connect 1s\n  timeout client 30s\n'
  printf '  timeout server 30s\n  retries 2\n  option redispatch\n'
  printf '  retry-on conn-failure empty-response\n'
  printf 'frontend school\n  bind 127.0.0.1:%s\n  option forwardfor\n' "$proxy_port"
  printf '  default_backend drimo\n'
  printf 'backend drimo\n  balance roundrobin\n  option httpchk GET /api/me\n'
  printf '  http-check expect status 401\n'
  for i in 0 1; do
    printf '  server %s 127.0.0.1:%s check inter 300ms fall 1 rise 2\n' "${names[$i]}" "${ports[$i]}"
  done
} > "$DRIMO_WORK/haproxy.cfg"
"$haproxy" -c -q -f "$DRIMO_WORK/haproxy.cfg"
"$haproxy" -db -f "$DRIMO_WORK/haproxy.cfg" > "$DRIMO_WORK/haproxy.log" 2>&1 &
pids+=($!)
answers "$origin" "$DRIMO_WORK/haproxy.log" "$!"

"$DRIMO_BUILD_DIR/tools/drimo_load" --url "$origin" --pg "$DRIMO_PG" --classes 2 --pupils 35 \
  --interval 1 --seconds 12 --flat-seconds 0 --workers 16 --prefix "proxy$$" &
load=$!
sleep 5
# As a machine that goes away: no time to finish what it was doing.
echo "stopping drimo-server ${names[0]} under load (SIGKILL)"
kill -KILL "$first_server"
wait "$first_server" 2> /dev/null || true
wait "$load"
echo "two servers behind haproxy, one stopped mid-load: every row once"
