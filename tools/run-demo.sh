#!/usr/bin/env bash
# Installs what is needed, builds, starts the stand-in learning platform on a
# loopback port with the demo child, and runs the course against it. The
# platform stops when the course window closes.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${SKIP_INSTALL:-0}" != 1 ]; then bash tools/install-deps.sh; fi
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target course platform-double
# The spoken audio (slow the first time; cached under $XDG_CACHE_HOME afterwards).
cmake --build --preset default --target audio

port="${COURSE_DEMO_PORT:-8642}"
port_file="$(mktemp -u "${TMPDIR:-/tmp}/platform-double-port.XXXXXX")"
build/tools/platform-double/platform-double --data tools/platform-double/demo.json --port "$port" --quiet \
  --port-file "$port_file" &
double=$!
trap 'kill "$double" 2>/dev/null; wait "$double" 2>/dev/null || true; rm -f "$port_file"' EXIT
# Wait until it listens (it writes the port file then). One that refused to
# start, its port or its state file taken by another double, has said why.
for _ in $(seq 1 100); do
  if [ -s "$port_file" ]; then break; fi
  if ! kill -0 "$double" 2>/dev/null; then exit 1; fi
  sleep 0.1
done

COURSE_DIRECTORY_URL="http://127.0.0.1:$port/directory" build/app/course "$@"
