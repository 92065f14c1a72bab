#!/usr/bin/env bash
# scripts/run.sh as a user meets it, run in a copy of the checkout whose
# installer, cmake, Zuna and simulated instrument are stand-ins that write
# down what they were given: the display is checked before anything is
# installed, Zuna starts in its own folder with a result file made absolute,
# ZUNA_SIM_ARGS is split into words as the shell splits them, the model the
# simulated instrument takes is named, the simulated instrument is stopped
# with Zuna and its folder removed (also when it ended early), and a running
# Zuna is told apart.
# Usage: run_script_test.sh CHECKOUT ZUNA_EXECUTABLE
set -uo pipefail
checkout=$1
real_zuna=$2

work=$(mktemp -d)
listener=
running=
cleanup() {
  for pid in $listener $running; do
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}
expect_eq() {  # what, expected, actual
  [ "$2" = "$3" ] || fail "$1: expected [$2], got [$3]"
}
expect_holds() {  # what, text, part
  [[ $2 == *"$3"* ]] || fail "$1: [$3] not in [$2]"
}

tree=$work/checkout
log=$work/log
mkdir -p "$tree/scripts" "$tree/app/starter" "$tree/build/app" "$tree/build/tests/sim" "$work/bin" \
  "$work/elsewhere/inner" "$work/tmp" "$work/runtime"
cp "$checkout/scripts/run.sh" "$tree/scripts/"
cp "$checkout/app/starter/Set.ini" "$tree/app/starter/"
cat >"$tree/scripts/install-deps.sh" <<EOF
echo install >>"$log"
EOF
cat >"$work/bin/cmake" <<'EOF'
#!/usr/bin/env bash
exit 0
EOF
cat >"$tree/build/app/zuna" <<EOF
#!/usr/bin/env bash
{
  echo "zuna in \$PWD"
  for a in "\$@"; do echo "zuna arg [\$a]"; done
  echo "zuna ports [\${ZUNA_SERIAL_PORTS:-}]"
  echo "zuna platform [\${QT_QPA_PLATFORM:-}]"
} >>"$log"
EOF
cat >"$tree/build/tests/sim/zuna_sim_instrument" <<EOF
#!/usr/bin/env bash
for a in "\$@"; do echo "sim arg [\$a]"; done >>"$log"
# As the real one refuses an option it does not know.
for a in "\$@"; do [ "\$a" != --mistyped ] || { echo "unknown option \$a" >&2; exit 2; }; done
trap 'echo "sim stopped" >>"$log"; exit 0' TERM
while [ \$# -gt 0 ]; do
  [ "\$1" = --port-file ] && echo /dev/pts/sim >"\$2"
  shift
done
while :; do sleep 0.05; done
EOF
chmod +x "$work/bin/cmake" "$tree/build/app/zuna" "$tree/build/tests/sim/zuna_sim_instrument"

# A Wayland compositor's socket that takes connections.
perl -MIO::Socket::UNIX -e 'my $s = IO::Socket::UNIX->new(Local => $ARGV[0], Listen => 5) or exit 1;
  while (my $c = $s->accept) { close $c }' "$work/runtime/wayland-test" &
listener=$!
for _ in $(seq 100); do [ -S "$work/runtime/wayland-test" ] && break; sleep 0.05; done

# Runs the script from `elsewhere/inner` with the environment given after the
# arguments' "--"; its output and status land in $out and $status.
run() {
  local script_args=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do script_args+=("$1"); shift; done
  shift
  : >"$log"
  out=$(cd "$work/elsewhere/inner" && env -u DISPLAY -u WAYLAND_DISPLAY -u ZUNA_SIM -u ZUNA_SIM_ARGS \
    -u ZUNA_SIM_PROFILE -u ZUNA_SERIAL_PORTS -u QT_QPA_PLATFORM PATH="$work/bin:$PATH" TMPDIR="$work/tmp" \
    XDG_RUNTIME_DIR="$work/runtime" "$@" timeout 60 bash "$tree/scripts/run.sh" "${script_args[@]}" 2>&1)
  status=$?
}
logged() { grep -c -F -- "$1" "$log"; }
# The words the simulated instrument was given after its port file, each in [].
instrument_words() { grep '^sim arg' "$log" | sed '1,/--port-file/d' | sed 1d | sed 's/^sim arg //' | paste -sd ''; }
# The simulated instrument's folders left in TMPDIR.
left_folders() { find "$work/tmp" -mindepth 1 -maxdepth 1 -type d | wc -l; }

# (a) No display, or one that does not answer: said at once, nothing installed.
free_x=$(for n in $(seq 90 200); do [ -e "/tmp/.X11-unix/X$n" ] || { echo "$n"; break; }; done)
for display in "" "DISPLAY=:$free_x" "WAYLAND_DISPLAY=wayland-none" "DISPLAY=localhost:$free_x"; do
  run -- $display
  expect_eq "status without a usable display ($display)" 1 "$status"
  expect_holds "message without a usable display ($display)" "$out" "needs a graphical display"
  expect_eq "installed without a usable display ($display)" 0 "$(logged install)"
done

# A Wayland display alone: Zuna starts on it, in its own folder, with the
# simulated instrument first among the ports, and the instrument stops with it.
run ../r.zun /abs/x.zun -style plain -- WAYLAND_DISPLAY=wayland-test
expect_eq "status of a run" 0 "$status"
expect_eq "installed once" 1 "$(logged install)"
expect_eq "working folder" 1 "$(logged "zuna in $tree/build/app")"
expect_eq "relative result file" 1 "$(logged "zuna arg [$work/elsewhere/r.zun]")"
expect_eq "absolute result file" 1 "$(logged "zuna arg [/abs/x.zun]")"
expect_eq "other arguments" 2 "$(grep -c -F -e "zuna arg [-style]" -e "zuna arg [plain]" "$log")"
expect_eq "ports" 1 "$(logged "zuna ports [/dev/pts/sim]")"
expect_eq "platform" 1 "$(logged "zuna platform [wayland]")"
expect_eq "instrument stopped" 1 "$(logged "sim stopped")"
expect_holds "instrument announced" "$out" "on /dev/pts/sim, offered as COM301"
[ -e "$tree/build/app/Set.ini" ] || fail "starter settings not brought"

# (e) ZUNA_SIM_ARGS is split into words as the shell splits them, expanding
# nothing; a quote left open is said. The model announced is the one the
# instrument takes: the last named.
# (An X display that does not answer beside a Wayland one that does: Wayland.)
run -- DISPLAY=:$free_x WAYLAND_DISPLAY=wayland-test \
  "ZUNA_SIM_ARGS=--profile \"ZUNA V3.3\" --key-at 0 --readings '1, 2'"
expect_eq "status with instrument options" 0 "$status"
expect_eq "platform beside a silent X display" 1 "$(logged "zuna platform [wayland]")"
expect_eq "instrument arguments" "[--profile] [ZUNA V4.4] [--port-file] [--profile] [ZUNA V3.3] [--key-at] [0] [--readings] [1, 2]" \
  "$(grep '^sim arg' "$log" | grep -v -F /port | sed 's/^sim arg //' | paste -sd ' ')"
expect_holds "model announced" "$out" "Simulated instrument (ZUNA V3.3) on"
for words in '--e ""' '--d "a\"b"' "'it'\"'\"'s' a\\ b \"c\\d\" 'e\\\"f' x\"\"y ''" $'\t --key-at\t0 \t' \
  $'a\\\nb "c\\\nd" e\\' '"\\" "\$" "\`" \\\\'; do
  run -- WAYLAND_DISPLAY=wayland-test "ZUNA_SIM_ARGS=$words"
  expect_eq "words of [$words]" "$(eval "set -- $words"; printf '[%s]' "$@")" "$(instrument_words)"
done
run -- WAYLAND_DISPLAY=wayland-test "ZUNA_SIM_ARGS=\"\$HOME\" '\$(id)' \\\$x * ~"
expect_eq "words expanding nothing" '[$HOME][$(id)][$x][*][~]' "$(instrument_words)"
run -- WAYLAND_DISPLAY=wayland-test "ZUNA_SIM_PROFILE=ZUNA V4.0"
expect_holds "model of ZUNA_SIM_PROFILE announced" "$out" "Simulated instrument (ZUNA V4.0) on"
for open in '--profile "ZUNA V3.3' "--readings '1, 2" '--d "a\"'; do
  run -- WAYLAND_DISPLAY=wayland-test "ZUNA_SIM_ARGS=$open"
  expect_eq "status with a quote left open in [$open]" 2 "$status"
  expect_holds "message with a quote left open in [$open]" "$out" "ZUNA_SIM_ARGS"
  expect_eq "instrument started with a quote left open in [$open]" 0 "$(logged "sim arg")"
done
expect_eq "folders left after runs" 0 "$(left_folders)"

# An instrument that ends at once (an option it does not know): said, Zuna
# not started, and its folder removed all the same.
run -- WAYLAND_DISPLAY=wayland-test "ZUNA_SIM_ARGS=--mistyped"
expect_eq "status when the instrument ends at once" 1 "$status"
expect_holds "message when the instrument ends at once" "$out" "did not start"
expect_eq "Zuna started when the instrument ended at once" 0 "$(logged "zuna in")"
expect_eq "folders left when the instrument ended at once" 0 "$(left_folders)"

# An X display that answers, under a virtual X server.
if command -v xvfb-run >/dev/null; then
  : >"$log"
  out=$(cd "$work/elsewhere" && env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM PATH="$work/bin:$PATH" TMPDIR="$work/tmp" ZUNA_SIM=off \
    timeout 60 xvfb-run -a bash "$tree/scripts/run.sh" 2>&1)
  status=$?
  expect_eq "status under a virtual X display ($out)" 0 "$status"
  expect_eq "started under a virtual X display" 1 "$(logged "zuna in $tree/build/app")"
  expect_eq "platform under a virtual X display" 1 "$(logged "zuna platform []")"
else
  fail "xvfb-run is missing"
fi

# (d) Zuna already running (the real program, holding its lock): said, and no
# instrument started; the start goes on to bring its window to the front.
mkdir -p "$work/running"
cp "$real_zuna" "$work/running/zuna"
TMPDIR="$work/tmp" QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/runtime" "$work/running/zuna" >/dev/null 2>&1 &
running=$!
for _ in $(seq 200); do [ -s "$work/tmp/zuna-$(id -u).lock" ] && break; sleep 0.05; done
run ../r.zun -- WAYLAND_DISPLAY=wayland-test
expect_eq "status with Zuna running" 0 "$status"
expect_holds "message with Zuna running" "$out" "Zuna is already running"
expect_eq "instrument started with Zuna running" 0 "$(logged "sim arg")"
expect_eq "second start with Zuna running" 1 "$(logged "zuna in $tree/build/app")"
kill "$running"
wait "$running" 2>/dev/null
running=
run -- WAYLAND_DISPLAY=wayland-test
expect_eq "instrument started once Zuna ended" 1 "$(logged "sim arg [--port-file]")"

if [ "$failures" -gt 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "run.sh: all passed"
