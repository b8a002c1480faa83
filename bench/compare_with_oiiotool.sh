#!/usr/bin/env bash
# Pixel rate of shading an energy map through the shader node (qelshade: read, shade every
# pixel through the host, write float EXR) beside oiiotool doing the nearest plain
# arithmetic on the same map (the display mapping's scale, power and clamp) and writing the
# same format. Both on one core with one OpenImageIO thread; whole runs, start-up included.
#
#   bench/compare_with_oiiotool.sh [BUILD_DIR] [WxH] [RUNS]     (defaults: build/dev 1024x768 5)
#
# The two commands run in turn (ours, theirs, ours, ...) so that a machine whose speed drifts
# slows both alike; medians are reported. Also runs both on an 8x8 map to split the fixed
# start-up cost from the per-pixel rate, shows how each wrote its picture (compression, size),
# and measures both tools' peak memory on a PEAK_SIZE float map (default 4096x4096; 0 skips).
set -euo pipefail

build=${1:-build/dev}
size=${2:-1024x768}
runs=${3:-5}

make_map=$build/examples/energy_maps/make_energy_map
qelshade=$build/tools/qelshade/qelshade
for tool in "$make_map" "$qelshade"; do
    [[ -x $tool ]] || { echo "missing $tool: build the targets make_energy_map and qelshade" >&2; exit 1; }
done
command -v oiiotool >/dev/null || { echo "oiiotool not found (Debian package openimageio-tools)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpu=$(( $(nproc) - 1 ))
pin=(taskset -c "$cpu")

# The shader's defaults: Gamma 2.5, ReferenceEnergy 0.5, illuminance on, ByRGB. Per channel
# that is clamp((e / 3.141593) ^ 0.4 * 0.5 / 0.5 ^ 0.4, 0, 1).
scale=$(awk 'BEGIN { printf "%.7f", 0.5 / (0.5 ^ 0.4) }')
# The two commands for a map, as shell text (for eval).
ours() { printf '%q ' "${pin[@]}" "$qelshade" "$1" "$work/ours.exr"; }
theirs() {
    printf '%q ' "${pin[@]}" oiiotool --threads 1 "$1" --mulc 0.31830980 --powc 0.4 \
        --mulc "$scale" --clamp:min=0:max=1 -d float -o "$work/theirs.exr"
}

# Wall seconds of one run of a command given as shell text.
seconds_of() {
    local start end
    start=$(date +%s%N)
    eval "$1" >/dev/null 2>&1
    end=$(date +%s%N)
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f\n", (b - a) / 1e9 }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# RUNS runs of two commands in turn, after one warm-up of each: "median_a median_b
# median_of_ratios_b_over_a".
paired_runs() {
    local a=$1 b=$2 ta tb
    eval "$a" >/dev/null 2>&1
    eval "$b" >/dev/null 2>&1
    : >"$work/a.t"
    : >"$work/b.t"
    : >"$work/r.t"
    for ((i = 0; i < runs; ++i)); do
        ta=$(seconds_of "$a")
        tb=$(seconds_of "$b")
        echo "$ta" >>"$work/a.t"
        echo "$tb" >>"$work/b.t"
        awk -v a="$ta" -v b="$tb" 'BEGIN { print b / a }' >>"$work/r.t"
    done
    echo "$(median <"$work/a.t") $(median <"$work/b.t") $(median <"$work/r.t")"
}

echo "making a ${size} energy map and an 8x8 one ..."
"$make_map" --size "$size" "$work/map.exr"
"$make_map" --size 8x8 "$work/tiny.exr" >/dev/null
pixels=$(( ${size%x*} * ${size#*x} ))

# Same arithmetic, same answer: the largest difference between the two pictures.
eval "$(ours "$work/map.exr")"
eval "$(theirs "$work/map.exr")"
diff=$(oiiotool --fail 0 --warn 0 "$work/ours.exr" "$work/theirs.exr" --diff 2>&1 | awk '/Max error/ { print $4; exit }' || true)
echo "largest difference between the two pictures: ${diff:-?}"
echo "qelshade's own split of one run:"
"${pin[@]}" "$qelshade" --timing "$work/map.exr" "$work/ours.exr" 2>&1 | sed 's/^/  /'

echo "how each wrote its picture:"
for f in ours theirs; do
    printf '  %-7s %s, %s bytes\n' "$f" \
        "$(oiiotool --info -v "$work/$f.exr" | awk -F': ' '/compression/ { c = $2 } /tile size/ { t = " tiled" } END { print "compression " c (t ? t : ", scanlines") }')" \
        "$(stat -c %s "$work/$f.exr")"
done

read -r ours_t theirs_t ratio < <(paired_runs "$(ours "$work/map.exr")" "$(theirs "$work/map.exr")")
read -r ours_fixed theirs_fixed _ < <(paired_runs "$(ours "$work/tiny.exr")" "$(theirs "$work/tiny.exr")")

awk -v px="$pixels" -v size="$size" -v runs="$runs" -v cpu="$cpu" -v r="$ratio" \
    -v ot="$ours_t" -v tt="$theirs_t" -v of="$ours_fixed" -v tf="$theirs_fixed" 'BEGIN {
    printf "map %s (%d pixels), medians of %d runs in turn, core %d, one OpenImageIO thread\n", size, px, runs, cpu
    printf "  %-9s %7.3f s  %10.0f px/s   start-up %.3f s, then %10.0f px/s\n", "qelshade", ot, px / ot, of, px / (ot - of)
    printf "  %-9s %7.3f s  %10.0f px/s   start-up %.3f s, then %10.0f px/s\n", "oiiotool", tt, px / tt, tf, px / (tt - tf)
    printf "ratio of pixel rates, qelshade / oiiotool: whole runs %.2f (median of the pairs\x27 ratios %.2f), past start-up %.2f\n", tt / ot, r, (tt - tf) / (ot - of)
}'

peak_size=${PEAK_SIZE:-4096x4096}
if [[ $peak_size != 0 ]]; then
    "$make_map" --size "$peak_size" "$work/big_half.exr" >/dev/null
    oiiotool "$work/big_half.exr" -d float -o "$work/big.exr"
    rm -f "$work/big_half.exr"
    peak_kb() { /usr/bin/time -f '%M' -o "$work/peak" "$@" >/dev/null 2>&1; cat "$work/peak"; }
    ours_peak=$(peak_kb "${pin[@]}" "$qelshade" "$work/big.exr" "$work/ours.exr")
    theirs_peak=$(peak_kb "${pin[@]}" oiiotool --threads 1 "$work/big.exr" --mulc 0.31830980 --powc 0.4 \
        --mulc "$scale" --clamp:min=0:max=1 -d float -o "$work/theirs.exr")
    awk -v s="$peak_size" -v o="$ours_peak" -v t="$theirs_peak" 'BEGIN {
        printf "peak memory on a %s float map (/usr/bin/time -v, maximum resident set): qelshade %.0f MiB, oiiotool %.0f MiB (ratio %.2f)\n", s, o / 1024, t / 1024, o / t
    }'
fi
