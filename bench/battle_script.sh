# Sourced by the battle benchmarks: the input that plays a `velkin --battle` run through its
# opening. battle_input BUILD MISSION WORK DOCS writes WORK/battle.txt: the opening story tapped
# clear of the field, then the first-drop overlay's hole, read from an unpaced probe run on the
# documents folder DOCS (its log stays as WORK/probe.log).
battle_input() {
    local build=$1 mission=$2 work=$3 docs=$4
    local story
    story=$(for f in $(seq 150 20 430); do echo "$f down 1 100 600"; echo "$((f + 2)) up 1 100 600"; done)
    echo "$story" > "$work/probe.txt"
    (cd "$build/res" && SDL_VIDEODRIVER=offscreen VELKIN_DOCUMENTS_DIR="$docs" "$build/velkin" --battle "$mission" \
        --seed 7 --frames 1800 --input "$work/probe.txt" > "$work/probe.log" 2>&1) || true
    echo "$story" > "$work/battle.txt"
    local hole frame x y w h cx cy
    if hole=$(grep -o 'wGuide hole: frame [0-9]* at [0-9. ]*' "$work/probe.log" | head -1); then
        read -r _ _ _ frame _ x y w h <<< "$hole"
        cx=$(awk -v a="$x" -v b="$w" 'BEGIN {printf "%.0f", a + b / 2}')
        cy=$(awk -v a="$y" -v b="$h" 'BEGIN {printf "%.0f", a + b / 2}')
        printf '%d down 1 %s %s\n%d up 1 %s %s\n' $((frame + 24)) "$cx" "$cy" $((frame + 26)) "$cx" "$cy" \
            >> "$work/battle.txt"
    fi
}
