#!/usr/bin/env bash
# `velkin --ui` from the process's start to the fixture's first drawn frame: a bare fixture of
# the battle strip, a resource box and a level cell, run offscreen on a fresh documents folder
# up to the frame after its build (the build frame comes from a first run's report), whole
# process timed. Prints the build frame and the median wall milliseconds of RUNS runs, with and
# without the fixture's frames (the same run ended just before the build).
#
#   bench/ui_launch_bench.sh [BUILD_DIR] [RUNS]     (BUILD_DIR: a Release build)
set -euo pipefail

build=$(cd "${1:-build-release}" && pwd)
runs=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

median() { sort -g | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
now() { date +%s%N; }

cat >"$work/fixture.json" <<'JSON'
{"frames": 1,
 "items": [
  {"name": "skills", "class": "cSkillPanel", "at": [100, 500]},
  {"name": "gold", "class": "cState", "at": [40, 20],
   "params": {"themeName": "StateIconGold", "values": [[{"$baseInfo": "gold"}]]}},
  {"name": "level", "class": "cLevel", "at": [400, 200], "params": {"groupId": 100, "unlock": true, "text": "1", "star": 3}}
 ]}
JSON

run() { # frames report
    rm -rf "$work/docs"
    (cd "$build/res" && VELKIN_DOCUMENTS_DIR="$work/docs" "$build/velkin" --ui "$work/fixture.json" \
        --ui-report "$2" --frames "$1" >/dev/null 2>&1)
}

run 120 "$work/probe.json"
built=$(grep -o '"builtAtFrame": *[0-9]*' "$work/probe.json" | grep -o '[0-9]*$')
echo "fixture built on frame $built"
with=()
without=()
for _ in $(seq "$runs"); do
    t0=$(now); run $((built + 1)) "$work/r.json"; t1=$(now)
    with+=($(((t1 - t0) / 1000000)))
    t0=$(now); run $((built - 1)) "$work/r.json"; t1=$(now)
    without+=($(((t1 - t0) / 1000000)))
done
echo "start to the first drawn frame of the fixture: $(printf '%s\n' "${with[@]}" | median) ms (median of $runs)"
echo "the same run ended before the build:          $(printf '%s\n' "${without[@]}" | median) ms"
