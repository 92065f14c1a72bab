#!/usr/bin/env bash
# Installs what Zuna needs, builds it and starts it, with the simulated
# instrument offered as a serial port (ZUNA_SIM=off leaves it out;
# ZUNA_SIM_PROFILE picks its model, "ZUNA V4.4" by default; ZUNA_SIM_ARGS
# holds further options for it, such as "--key-at 0" or "--bad-link").
# A program folder without settings gets the starter settings
# (app/starter/Set.ini) and the starter operator's results folder; existing
# settings are never overwritten.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target zuna zuna_sim_instrument

if [ ! -e build/app/Set.ini ]; then
  cp app/starter/Set.ini build/app/Set.ini
  mkdir -p build/app/results
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Zuna is a desktop program and needs a graphical display, but neither DISPLAY nor"
  echo "WAYLAND_DISPLAY is set. Run this command from a desktop session."
  exit 1
fi

if [ "${ZUNA_SIM:-on}" = "off" ]; then
  exec build/app/zuna "$@"
fi

# The simulated instrument answers on a pseudo-terminal whose path it writes
# to a file; Zuna finds it through ZUNA_SERIAL_PORTS, first of all ports.
sim_dir=$(mktemp -d)
read -r -a sim_args <<< "${ZUNA_SIM_ARGS:-}"
build/tests/sim/zuna_sim_instrument --profile "${ZUNA_SIM_PROFILE:-ZUNA V4.4}" \
  --port-file "$sim_dir/port" "${sim_args[@]}" >/dev/null &
sim_pid=$!
trap 'kill "$sim_pid" 2>/dev/null; wait "$sim_pid" 2>/dev/null; rm -rf "$sim_dir"' EXIT
for _ in $(seq 50); do
  [ -s "$sim_dir/port" ] && break
  kill -0 "$sim_pid" 2>/dev/null || { echo "The simulated instrument did not start."; exit 1; }
  sleep 0.1
done
[ -s "$sim_dir/port" ] || { echo "The simulated instrument did not start."; exit 1; }
sim_port=$(cat "$sim_dir/port")
export ZUNA_SERIAL_PORTS="$sim_port${ZUNA_SERIAL_PORTS:+:$ZUNA_SERIAL_PORTS}"
echo "Simulated instrument (${ZUNA_SIM_PROFILE:-ZUNA V4.4}) on $sim_port, offered as COM301."
build/app/zuna "$@"
