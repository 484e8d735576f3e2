#!/usr/bin/env bash
# A whole battle in the game against the simulator: `velkin --battle MISSION` played offscreen to
# its end on a fresh documents folder (seeded, automatic placement, the opening story tapped
# through and the first-drop overlay's hole tapped as the e2e does), timed with its every frame,
# next to `battlesim` for the same battle. Prints medians of RUNS runs: the run's wall time and
# CPU time (user + system of the whole process), the frame's wall time, main-thread CPU and
# whole-process CPU over the first wave (each drawn frame waits for the GPU to finish; the frames
# before the first enemy dies are not told apart; the window is the first 600 frames after the
# count-down), and the world's share of the run until its end, from the game's "battle over" line.
#
# A fresh record holds only 70001 and 70301; any other mission is opened first in each documents
# folder by the simulator (`--store`), through the server's own unlock.
#
#   bench/battle_run_bench.sh [BUILD_DIR] [MISSION] [RUNS]     (BUILD_DIR: a Release build)
set -euo pipefail

build=$(cd "${1:-build-rel}" && pwd)
mission=${2:-70001}
runs=${3:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

median() { sort -g | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
seconds() { date +%s.%N; }

prepare() {
    mkdir -p "$1"
    case "$mission" in
    70001 | 70301) ;;
    *) (cd "$build/res" && "$build/tools/battlesim" --mission "$mission" --store "$1" --max-frames 1 > /dev/null 2>&1)
       rm -f "$1/pixel.png" ;;
    esac
}

source "$(dirname "$0")/battle_script.sh"
prepare "$work/probe-docs"
battle_input "$build" "$mission" "$work" "$work/probe-docs"
script="$work/battle.txt"
countDown=$(grep -o 'count-down starts on frame [0-9]*' "$work/probe.log" | awk '{print $NF}' | head -1)
countDown=${countDown:-444}

: > "$work/game-wall" ; : > "$work/game-cpu" ; : > "$work/sim-wall" ; : > "$work/share"
: > "$work/frame" ; : > "$work/frame-main" ; : > "$work/frame-cpu"
for i in $(seq "$runs"); do
    prepare "$work/docs$i"
    start=$(seconds)
    (cd "$build/res" && VELKIN_DOCUMENTS_DIR="$work/docs$i" /usr/bin/time -f '%U %S' -o "$work/time$i" \
        "$build/velkin" --battle "$mission" --seed 7 \
        --frames 6000 --input "$script" --launch "__frame_times__=$work/frames$i.txt" > "$work/run$i.log" 2>&1)
    awk -v a="$(seconds)" -v b="$start" 'BEGIN {print a - b}' >> "$work/game-wall"
    awk '{print $1 + $2}' "$work/time$i" >> "$work/game-cpu"
    window() { awk -v from="$countDown" -v col="$1" '$1 > from && $1 <= from + 600 {print $col * 1000}' "$work/frames$i.txt" | median; }
    window 2 >> "$work/frame"
    window 3 >> "$work/frame-main"
    window 4 >> "$work/frame-cpu"
    over=$(grep -o 'battle over: .*' "$work/run$i.log" | head -1 || true)
    # The world is updated every second frame from the end of the loading (about frame 150).
    if [ -n "$over" ]; then
        updates=$(echo "$over" | awk '{print $(NF - 3)}')
        total=$(awk -v last=$((150 + 2 * updates)) '$1 <= last {s += $2} END {print s}' "$work/frames$i.txt")
        echo "$over" | awk -v t="$total" '{print $NF / t * 100}' >> "$work/share"
    fi
    start=$(seconds)
    (cd "$build/res" && "$build/tools/battlesim" --mission "$mission" --seed 7 > "$work/sim$i.log" 2>&1)
    awk -v a="$(seconds)" -v b="$start" 'BEGIN {print a - b}' >> "$work/sim-wall"
done

echo "mission $mission, $runs runs, medians"
echo "  game run wall time:        $(median < "$work/game-wall") s ($(grep -o 'battle over: [a-z]* world time [0-9.]*' "$work/run1.log" || echo 'no end'))"
echo "  game run CPU time:         $(median < "$work/game-cpu") s (user + system, all threads)"
echo "  simulator run wall time:   $(median < "$work/sim-wall") s"
echo "  game frame, first wave:    $(median < "$work/frame") ms wall, $(median < "$work/frame-main") ms main-thread CPU, $(median < "$work/frame-cpu") ms process CPU"
echo "  world's share of the run:  $( [ -s "$work/share" ] && median < "$work/share" || echo '?') % of the frames' time until the end line"
