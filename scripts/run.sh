#!/usr/bin/env bash
# Installs what Zuna needs, builds it and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target zuna

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Zuna is a desktop program and needs a graphical display, but neither DISPLAY nor"
  echo "WAYLAND_DISPLAY is set. Run this command from a desktop session, or under a virtual"
  echo "display: xvfb-run -a bash scripts/run.sh"
  exit 1
fi
exec build/app/zuna "$@"
