#!/usr/bin/env bash
# The browser version served by the real drimo-server (started by
# .ci/server-check, which gives DRIMO_SERVER_URL, DRIMO_PG and the pupils'
# and teachers' files): the robot of tests/web/ in Debian's chromium logs
# pupils in by their cards' codes, plays drills and reads the rows back from
# PostgreSQL as each pupil's role (tests/web/school.test.js). It needs the
# browser build, which .ci/browser-check makes before. About a minute.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

if [ ! -f build/web/site/drimo.wasm ]; then
  echo "no browser build in build/web/site: .ci/browser-check makes it" >&2
  exit 1
fi
robot=build/web-robot
if [ ! -d "$robot/node_modules/chrome-remote-interface" ]; then
  mkdir -p "$robot"
  cp tests/web/package.json tests/web/package-lock.json "$robot/"
  (cd "$robot" && npm ci --no-audit --no-fund --silent)
fi
NODE_PATH="$PWD/$robot/node_modules" node --test tests/web/school.test.js
