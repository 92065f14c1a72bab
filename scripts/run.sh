#!/usr/bin/env bash
# Installs what Zuna needs, builds it and starts it as a desktop start would:
# in the program's folder (build/app/), so that files it names without a
# folder (result.bin) are written there. A result file named on the command
# line may be relative to the folder this command runs in.
#
# The simulated instrument is offered as a serial port (ZUNA_SIM=off leaves it
# out; ZUNA_SIM_PROFILE picks its model, "ZUNA V4.4" by default; ZUNA_SIM_ARGS
# holds further options for it, quoted as in the shell, such as "--key-at 0"
# or '--profile "ZUNA V3.3" --dirty').
# A program folder without settings gets the starter settings
# (app/starter/Set.ini) and the starter operator's results folder; existing
# settings are never overwritten.
set -euo pipefail

# Zuna takes an argument holding ".zun" for a result file; it runs in its own
# folder, so a relative one is made absolute here, where it was meant.
args=()
for arg in "$@"; do
  if [[ $arg != /* && ($arg == *.zun* || $arg == *.ZUN*) ]]; then
    arg=$(realpath -m -- "$arg")
  fi
  args+=("$arg")
done
cd "$(dirname "$0")/.."

# A unix socket that takes a connection: a server listens there.
socket_answers() {
  timeout 5 perl -MIO::Socket::UNIX -e 'exit(IO::Socket::UNIX->new(Peer => $ARGV[0]) ? 0 : 1)' "$1" 2>/dev/null
}

x_display_answers() {
  if command -v xdpyinfo >/dev/null; then
    xdpyinfo >/dev/null 2>&1
    return
  fi
  # Before the X utilities are installed: the display's socket or port.
  local host=${DISPLAY%:*} number=${DISPLAY##*:}
  number=${number%%.*}
  [[ $number =~ ^[0-9]+$ ]] || return 1
  if [ -z "$host" ] || [ "$host" = unix ]; then
    socket_answers "/tmp/.X11-unix/X$number"
  else
    perl -MIO::Socket::INET -e \
      'exit(IO::Socket::INET->new(PeerAddr => $ARGV[0], PeerPort => $ARGV[1], Timeout => 3) ? 0 : 1)' \
      "$host" "$((6000 + number))" 2>/dev/null
  fi
}

wayland_answers() {
  local socket=$WAYLAND_DISPLAY
  [[ $socket == /* ]] || socket="${XDG_RUNTIME_DIR:-}/$socket"
  socket_answers "$socket"
}

# Qt aborts when it cannot open its display: say so here instead, before
# minutes of installing and building, and again before Zuna starts.
require_display() {
  if [ -n "${DISPLAY:-}" ] && x_display_answers; then
    return
  fi
  if [ -n "${WAYLAND_DISPLAY:-}" ] && wayland_answers; then
    # No X display answers: Qt is to use the Wayland one.
    export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-wayland}
    return
  fi
  local named=()
  [ -z "${DISPLAY:-}" ] || named+=("DISPLAY=$DISPLAY")
  [ -z "${WAYLAND_DISPLAY:-}" ] || named+=("WAYLAND_DISPLAY=$WAYLAND_DISPLAY")
  if [ ${#named[@]} -eq 0 ]; then
    echo "Zuna is a desktop program and needs a graphical display, but neither DISPLAY nor" >&2
    echo "WAYLAND_DISPLAY is set. Run this command from a desktop session." >&2
  else
    echo "Zuna is a desktop program and needs a graphical display, but no display answers" >&2
    echo "at ${named[*]}. Run this command from a desktop session." >&2
  fi
  exit 1
}

# Splits $1 into the array `words` as the shell splits words: blanks between
# words; single quotes, double quotes and backslashes as in the shell;
# nothing expanded. Fails on a quote left open.
split_words() {
  local text=$1 word= quote= c next i=0
  local in_word=false
  words=()
  while [ "$i" -lt "${#text}" ]; do
    c=${text:i:1}
    next=${text:i+1:1}
    i=$((i + 1))
    if [ "$quote" = "'" ]; then
      if [ "$c" = "'" ]; then quote=; else word+=$c; fi
    elif [ "$quote" = '"' ]; then
      if [ "$c" = '"' ]; then
        quote=
      elif [ "$c" = '\' ] && [[ $next == [\$\`\"\\$'\n'] ]]; then
        [ "$next" = $'\n' ] || word+=$next
        i=$((i + 1))
      else
        word+=$c
      fi
    else
      case $c in
        ' ' | $'\t' | $'\n')
          if $in_word; then words+=("$word"); fi
          word=
          in_word=false ;;
        "'" | '"')
          quote=$c
          in_word=true ;;
        '\')
          if [ "$i" -ge "${#text}" ]; then
            word+=$c
            in_word=true
          elif [ "$next" != $'\n' ]; then
            word+=$next
            in_word=true
          fi
          i=$((i + 1)) ;;
        *)
          word+=$c
          in_word=true ;;
      esac
    fi
  done
  [ -z "$quote" ] || return 1
  if $in_word; then words+=("$word"); fi
}

# The lock of the running Zuna (one per user) names its process first.
zuna_running() {
  local lock pid
  lock="${TMPDIR:-/tmp}/zuna-$(id -u).lock"
  pid=$(head -n 1 "$lock" 2>/dev/null) || return 1
  [[ $pid =~ ^[0-9]+$ ]] && [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = zuna ]
}

require_display
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target zuna zuna_sim_instrument

if [ ! -e build/app/Set.ini ]; then
  cp app/starter/Set.ini build/app/Set.ini
  mkdir -p build/app/results
fi

require_display
checkout=$PWD
cd build/app

if zuna_running; then
  # This start only brings the running window to the front.
  echo "Zuna is already running: its window comes to the front, and a file named here is"
  echo "not opened. No simulated instrument is started for this start."
  exec ./zuna "${args[@]}"
fi

if [ "${ZUNA_SIM:-on}" = "off" ]; then
  exec ./zuna "${args[@]}"
fi

if ! split_words "${ZUNA_SIM_ARGS:-}"; then
  echo "ZUNA_SIM_ARGS cannot be read as words: is a quote left open? ($ZUNA_SIM_ARGS)" >&2
  exit 2
fi
sim_args=("${words[@]}")
# The model the instrument takes: the last one named.
sim_profile=${ZUNA_SIM_PROFILE:-ZUNA V4.4}
for ((i = 0; i + 1 < ${#sim_args[@]}; i++)); do
  if [ "${sim_args[i]}" = --profile ]; then sim_profile=${sim_args[i + 1]}; fi
done

# The simulated instrument answers on a pseudo-terminal whose path it writes
# to a file; Zuna finds it through ZUNA_SERIAL_PORTS, first of all ports.
sim_dir=$(mktemp -d)
sim_pid=
# Also when the instrument has ended already, and after a failed command:
# nothing here may stop the folder's removal.
stop_simulated_instrument() {
  set +e
  if [ -n "$sim_pid" ]; then
    kill "$sim_pid" 2>/dev/null
    wait "$sim_pid" 2>/dev/null
  fi
  rm -rf "$sim_dir"
}
trap stop_simulated_instrument EXIT
"$checkout/build/tests/sim/zuna_sim_instrument" --profile "${ZUNA_SIM_PROFILE:-ZUNA V4.4}" \
  --port-file "$sim_dir/port" "${sim_args[@]}" >/dev/null &
sim_pid=$!
for _ in $(seq 50); do
  [ -s "$sim_dir/port" ] && break
  kill -0 "$sim_pid" 2>/dev/null || { echo "The simulated instrument did not start." >&2; exit 1; }
  sleep 0.1
done
[ -s "$sim_dir/port" ] || { echo "The simulated instrument did not start." >&2; exit 1; }
sim_port=$(cat "$sim_dir/port")
export ZUNA_SERIAL_PORTS="$sim_port${ZUNA_SERIAL_PORTS:+:$ZUNA_SERIAL_PORTS}"
echo "Simulated instrument ($sim_profile) on $sim_port, offered as COM301."
./zuna "${args[@]}"
