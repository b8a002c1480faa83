#!/usr/bin/env bash
# Pixel rate of shading an energy map through the shader node (qelshade: read, shade every
# pixel through the host, write float EXR) beside oiiotool doing the nearest plain
# arithmetic on the same map (the display mapping's scale, power and clamp) and writing the
# same format. Both on one core with one OpenImageIO thread; whole runs, start-up included.
#
#   bench/compare_with_oiiotool.sh [BUILD_DIR] [WxH] [RUNS]     (defaults: build/dev 1024x768 5)
#
# Times with hyperfine when installed, else with date. Also runs both on an 8x8 map to split
# the fixed start-up cost from the per-pixel rate.
set -euo pipefail

build=${1:-build/dev}
size=${2:-1024x768}
runs=${3:-5}

make_map=$build/examples/energy_maps/make_energy_map
qelshade=$build/host/imaging/qelshade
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
# The two commands for a map, as shell text (for hyperfine and eval alike).
ours() { printf '%q ' "${pin[@]}" "$qelshade" "$1" "$work/ours.exr"; }
theirs() {
    printf '%q ' "${pin[@]}" oiiotool --threads 1 "$1" --mulc 0.31830980 --powc 0.4 \
        --mulc "$scale" --clamp:min=0:max=1 -d float -o "$work/theirs.exr"
}

# Best and mean wall time of RUNS runs of a command, in seconds: "best mean".
time_runs() {
    local command=$1
    if command -v hyperfine >/dev/null; then
        hyperfine --style none --warmup 1 --runs "$runs" --export-json "$work/h.json" \
            "$command" >/dev/null
        python3 -c 'import json,sys; r=json.load(open(sys.argv[1]))["results"][0]; print(r["min"], r["mean"])' "$work/h.json"
        return
    fi
    eval "$command" >/dev/null 2>&1 # warm-up
    local best=1e9 sum=0 start end t
    for ((i = 0; i < runs; ++i)); do
        start=$(date +%s.%N)
        eval "$command" >/dev/null
        end=$(date +%s.%N)
        t=$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')
        sum=$(awk -v s="$sum" -v t="$t" 'BEGIN { print s + t }')
        best=$(awk -v b="$best" -v t="$t" 'BEGIN { print (t < b) ? t : b }')
    done
    awk -v b="$best" -v s="$sum" -v n="$runs" 'BEGIN { print b, s / n }'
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

read -r ours_best ours_mean < <(time_runs "$(ours "$work/map.exr")")
read -r theirs_best theirs_mean < <(time_runs "$(theirs "$work/map.exr")")
read -r ours_fixed _ < <(time_runs "$(ours "$work/tiny.exr")")
read -r theirs_fixed _ < <(time_runs "$(theirs "$work/tiny.exr")")

awk -v px="$pixels" -v size="$size" -v runs="$runs" -v cpu="$cpu" \
    -v ob="$ours_best" -v om="$ours_mean" -v tb="$theirs_best" -v tm="$theirs_mean" \
    -v of="$ours_fixed" -v tf="$theirs_fixed" 'BEGIN {
    printf "map %s (%d pixels), best of %d runs, core %d, one OpenImageIO thread\n", size, px, runs, cpu
    printf "  %-9s %7.3f s (mean %7.3f s)  %10.0f px/s   start-up %.3f s, then %10.0f px/s\n", "qelshade", ob, om, px / ob, of, px / (ob - of)
    printf "  %-9s %7.3f s (mean %7.3f s)  %10.0f px/s   start-up %.3f s, then %10.0f px/s\n", "oiiotool", tb, tm, px / tb, tf, px / (tb - tf)
    printf "ratio of pixel rates, qelshade / oiiotool: whole runs %.2f, past start-up %.2f\n", tb / ob, (tb - tf) / (ob - of)
}'
