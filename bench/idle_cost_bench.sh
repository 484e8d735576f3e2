#!/usr/bin/env bash
# What the game costs when it sits still, against the floor of SDL + GL alone: the paced title
# and a paced battle of MISSION (its opening story tapped through, as battle_run_bench.sh does),
# beside `gl_floor every` (one full-screen quad drawn each frame) and `gl_floor told` (drawn once,
# then only sleeping), each offscreen and under Xvfb, alternating, ROUNDS rounds, the machine's
# load printed before each. For each run: the CPU of a core (user + system of the whole process,
# every thread, over the measured seconds after WARMUP seconds) and the peak resident size. The
# battle is measured from WARMUP to 30 s after its start, so its peak is a 30 s battle's.
#
#   bench/idle_cost_bench.sh [BUILD_DIR] [MISSION] [ROUNDS] [SECONDS] [WARMUP]   (a Release build)
set -euo pipefail

build=$(cd "${1:-build-rel}" && pwd)
mission=${2:-70001}
rounds=${3:-2}
span=${4:-10}
warmup=${5:-8}
work=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy
tick=$(getconf CLK_TCK)

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
peak_mb() { awk '/VmHWM/ {printf "%.0f", $2 / 1024}' "/proc/$1/status"; }

source "$(dirname "$0")/battle_script.sh"
mkdir -p "$work/probe-docs"
battle_input "$build" "$mission" "$work" "$work/probe-docs"
script="$work/battle.txt"

# measure NAME DISPLAY WAIT SPAN COMMAND...: starts the command on the display ("offscreen" or an
# X display), reads its CPU over SPAN seconds after WAIT, its peak size at the end, then stops it.
measure() {
    local name=$1 display=$2 wait=$3 length=$4
    shift 4
    local docs="$work/docs-$RANDOM$RANDOM"
    mkdir -p "$docs"
    if [ "$display" = offscreen ]; then
        (cd "$build/res" && SDL_VIDEODRIVER=offscreen VELKIN_DOCUMENTS_DIR="$docs" exec "$@" > "$work/last.log" 2>&1) &
    else
        (cd "$build/res" && SDL_VIDEODRIVER=x11 DISPLAY="$display" VELKIN_DOCUMENTS_DIR="$docs" exec "$@" > "$work/last.log" 2>&1) &
    fi
    local pid=$!
    pids+=("$pid")
    sleep "$wait"
    local t0 c0 t1 c1 mb
    t0=$(date +%s.%N); c0=$(cpu_ticks "$pid")
    sleep "$length"
    t1=$(date +%s.%N); c1=$(cpu_ticks "$pid")
    mb=$(peak_mb "$pid")
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    awk -v n="$name" -v d="$display" -v c0="$c0" -v c1="$c1" -v t0="$t0" -v t1="$t1" -v hz="$tick" -v mb="$mb" \
        'BEGIN {printf "  %-22s %-10s %6.1f %% of a core   peak %4d MB\n", n, d, (c1 - c0) / hz / (t1 - t0) * 100, mb}'
}

# A display of its own, on the first free number.
Xvfb -displayfd 3 -screen 0 1280x800x24 3> "$work/display" > /dev/null 2>&1 &
pids+=("$!")
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
xdisplay=":$(head -1 "$work/display")"
for round in $(seq "$rounds"); do
    echo "round $round, load $(cut -d' ' -f1-3 /proc/loadavg)"
    for display in offscreen "$xdisplay"; do
        measure "title" "$display" "$warmup" "$span" "$build/velkin"
        measure "battle $mission" "$display" "$warmup" $((30 - warmup)) \
            "$build/velkin" --battle "$mission" --seed 7 --input "$script"
        measure "gl_floor every" "$display" 2 "$span" "$build/bench/gl_floor" every $((span + 10))
        measure "gl_floor told" "$display" 2 "$span" "$build/bench/gl_floor" told $((span + 10))
    done
done
