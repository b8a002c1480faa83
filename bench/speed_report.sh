#!/usr/bin/env bash
# The speed figures side by side, in one run, with their ratios:
#   1. compute through the host against the bare arithmetic of the same kernels, for the
#      display mapping and the tone curve (shader_compute_bench);
#   2. shading an energy map whole runs, start-up, read and write included: `qelhost`
#      running shadeImage from a small script, and `qelshade`, against `oiiotool --threads 1`
#      doing the nearest plain arithmetic (the display mapping's scale, power and clamp) on
#      the same map into float EXR, twice: `oiiotool` as plainly run (its default zip
#      compression) and `oiiotool-raw` (`--compression none`: the uncompressed file ours
#      write, a like-for-like comparison, as compressing costs oiiotool seconds at
#      4096x4096); at 1024x768 and 4096x4096, time and peak memory, all pinned to one core;
#   3. opening and saving scene files, in MB/s (scene_file_bench).
#
#   bench/speed_report.sh [BUILD_DIR] [RUNS]       (defaults: build/dev 3)
#
# Environment: CPU (the core to pin to; default the last), SIZES (default
# "8x8 1024x768 4096x4096": the 8x8 map shows each tool's start-up), BIG_RUNS (runs at sizes
# past 2 megapixels; default 1), COMPUTE_ROUNDS (rounds of the compute figures; default 9).
# The shading commands run in turn (qelhost, qelshade, oiiotool, qelhost, ...) so that a
# machine whose speed drifts slows all alike; medians are reported. A busy machine shows in
# the times: compare the ratios, and run it on an idle machine for figures to quote.
set -euo pipefail

build=${1:-build/dev}
runs=${2:-3}
cpu=${CPU:-$(($(nproc) - 1))}
sizes=${SIZES:-8x8 1024x768 4096x4096}
big_runs=${BIG_RUNS:-1}

make_map=$build/examples/energy_maps/make_energy_map
qelshade=$build/tools/qelshade/qelshade
qelhost=$build/tools/qelhost/qelhost
compute_bench=$build/bench/shader_compute_bench
scene_bench=$build/bench/scene_file_bench
for tool in "$make_map" "$qelshade" "$qelhost" "$compute_bench" "$scene_bench"; do
    [[ -x $tool ]] || { echo "missing $tool: build with cmake --build --preset dev" >&2; exit 1; }
done
command -v oiiotool >/dev/null || { echo "oiiotool not found (Debian package openimageio-tools)" >&2; exit 1; }
command -v python3 >/dev/null || { echo "python3 not found" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "/usr/bin/time not found (Debian package time)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pin=(taskset -c "$cpu")
plugins=$(cd "$build/plug-ins" && pwd)

echo "core $cpu; $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"

# 1. Compute through the host against the bare kernels. A shared machine changes speed
# from one second to the next, and the host's path (calls, branches, memory) suffers more
# from a busy neighbour than the bare arithmetic does: each round times the four back to
# back, and the ratio is taken within a round, so both sides of it see the same machine.
compute_rounds=${COMPUTE_ROUNDS:-9}
echo "compute through the host (shader_compute_bench, $compute_rounds rounds) ..."
for ((i = 0; i < compute_rounds; ++i)); do
    "${pin[@]}" "$compute_bench" --benchmark_filter='BM_ShaderCompute/path:[12]$|BM_Bare' \
        --benchmark_min_time=0.2 --benchmark_format=json >"$work/compute.$i.json" 2>/dev/null
done

# 3. Scene files.
echo "scene files (scene_file_bench, 10 MB and 100 MB) ..."
"${pin[@]}" "$scene_bench" --benchmark_filter='BM_(Open|Save)Scene/MB:(10|100)$' \
    --benchmark_format=json >"$work/scene.json" 2>/dev/null

# 2. Shading (the script defines the product's script hook the shader's creator calls, as a
# quiet stand-in). The shader's defaults: Gamma 2.5, ReferenceEnergy 0.5, illuminance on, ByRGB;
# per channel that is clamp((e / 3.141593) ^ 0.4 * 0.5 / 0.5 ^ 0.4, 0, 1).
scale=$(awk 'BEGIN { printf "%.7f", 0.5 / (0.5 ^ 0.4) }')
cat >"$work/shade.mel" <<MEL
global proc QEL_registAutoLoadQelNodeScript() {}
loadPlugin "$plugins/QEL_fluxSurface.so";
loadPlugin "$plugins/QEL_upstreamNodes.so";
createNode QEL_floatTexture -n tex;
createNode QEL_fluxSurface -n s;
connectAttr tex.outColor s.InputEnergy;
shadeImage -node s -input "$work/map.exr" -output "$work/qelhost.exr";
MEL

tool_command() {
    case $1 in
    qelhost) printf '%q ' "${pin[@]}" "$qelhost" "$work/shade.mel" ;;
    qelshade) printf '%q ' "${pin[@]}" "$qelshade" "$work/map.exr" "$work/qelshade.exr" ;;
    oiiotool) printf '%q ' "${pin[@]}" oiiotool --threads 1 "$work/map.exr" --mulc 0.31830980 \
        --powc 0.4 --mulc "$scale" --clamp:min=0:max=1 -d float -o "$work/oiiotool.exr" ;;
    oiiotool-raw) printf '%q ' "${pin[@]}" oiiotool --threads 1 "$work/map.exr" \
        --mulc 0.31830980 --powc 0.4 --mulc "$scale" --clamp:min=0:max=1 -d float \
        --compression none -o "$work/oiiotool-raw.exr" ;;
    esac
}

# "seconds peak_kb" of one run.
measure() {
    eval "/usr/bin/time -f '%e %M' -o $work/time $(tool_command "$1")" >/dev/null 2>"$work/err" ||
        { echo "$1 failed:" >&2; cat "$work/err" >&2; exit 1; }
    cat "$work/time"
}

: >"$work/shading.txt"
for size in $sizes; do
    "$make_map" --size "$size" "$work/map.exr" >/dev/null
    pixels=$((${size%x*} * ${size#*x}))
    n=$runs
    ((pixels > 2000000)) && n=$big_runs
    echo "shading a $size map ($n runs in turn) ..."
    for ((i = 0; i < n; ++i)); do
        for tool in qelhost qelshade oiiotool oiiotool-raw; do
            echo "$size $pixels $tool $(measure $tool)" >>"$work/shading.txt"
        done
    done
    # Same arithmetic, same answer: the largest difference between the pictures.
    diff=$(oiiotool --fail 0 --warn 0 "$work/qelshade.exr" "$work/oiiotool.exr" --diff 2>&1 |
        awk '/Max error/ { print $4; exit }' || true)
    oiiotool --fail 0 --warn 0 "$work/qelhost.exr" "$work/qelshade.exr" --diff 2>&1 |
        grep -q '^PASS' && same=same || same=DIFFERENT
    echo "$size check: qelhost and qelshade pictures $same; largest difference from oiiotool's ${diff:-?}" >>"$work/checks.txt"
done

python3 - "$work" <<'PY'
import glob, json, statistics, sys
from collections import defaultdict
work = sys.argv[1]

def times(path):
    out = {}
    for b in json.load(open(path))["benchmarks"]:
        scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b.get("time_unit", "ns")]
        out[b["name"]] = b["cpu_time"] * scale
    return out

rounds = sorted(glob.glob(f"{work}/compute.*.json"))
c = [times(path) for path in rounds]
print()
print(f"1. compute through the host vs the bare kernel (per call; medians of {len(c)} rounds,")
print("   the ratio taken within each round; target <= 4x)")
for label, host, bare in (("display mapping", "BM_ShaderCompute/path:1", "BM_BareDisplayArithmetic"),
                          ("tone curve", "BM_ShaderCompute/path:2", "BM_BareToneCurveArithmetic")):
    h = statistics.median(r[host] for r in c)
    b = statistics.median(r[bare] for r in c)
    ratios = [r[host] / r[bare] for r in c]
    print(f"   {label:16} host {h:8.1f} ns   bare {b:7.1f} ns   ratio {statistics.median(ratios):5.2f}x"
          f"   (rounds {min(ratios):.2f}-{max(ratios):.2f}x)")

runs = defaultdict(lambda: defaultdict(list))
pixels = {}
for line in open(f"{work}/shading.txt"):
    size, px, tool, secs, kb = line.split()
    pixels[size] = int(px)
    runs[size][tool].append((float(secs), int(kb)))
print()
print("2. shading whole runs (start-up, read, shade, write), one core; medians")
print("   target: pixel rate >= 1.25x oiiotool's, peak memory <= oiiotool's")
print("   (oiiotool: its default zip output; oiiotool-raw: uncompressed, as ours)")
for size in runs:
    px = pixels[size]
    t = {tool: statistics.median(s for s, _ in r) for tool, r in runs[size].items()}
    m = {tool: max(k for _, k in r) / 1024 for tool, r in runs[size].items()}
    for tool in ("qelhost", "qelshade", "oiiotool", "oiiotool-raw"):
        line = f"   {size:10} {tool:12} {t[tool]:8.3f} s {px / t[tool] / 1e6:7.3f} Mpx/s {m[tool]:7.0f} MiB"
        if not tool.startswith("oiiotool"):
            line += (f"   rate {t['oiiotool'] / t[tool]:5.2f}x oiiotool's, "
                     f"{t['oiiotool-raw'] / t[tool]:5.2f}x -raw's, "
                     f"memory {m[tool] / m['oiiotool']:4.2f}x")
        print(line)
for line in open(f"{work}/checks.txt"):
    print("   " + line.rstrip())

s = json.load(open(f"{work}/scene.json"))["benchmarks"]
print()
print("3. scene files (MB/s of file text)")
for b in s:
    print(f"   {b['name']:22} {b['bytes_per_second'] / 1e6:8.1f} MB/s")
PY
