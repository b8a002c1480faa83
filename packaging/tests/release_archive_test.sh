#!/usr/bin/env bash
# Packs the release archive, checks its layout, unpacks it into a scratch folder and runs the
# demo's core through qelhost with MAYA_PLUG_IN_PATH and MAYA_SCRIPT_PATH pointing into it only.
# The same script run against the build's own plug-ins must print the same.
# Arguments: CPACK CPACK_CONFIG WORK_DIR QELHOST BUILD_PLUGIN_DIR HAS_ENVEDIT
set -euo pipefail
cpack=$1 config=$2 work=$3 qelhost=$4 build_plugins=$5 has_envedit=$6
here=$(cd "$(dirname "$0")" && pwd)

rm -rf "$work"
mkdir -p "$work"
"$cpack" -G TGZ --config "$config" -B "$work/pack" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; exit 1; }
archive=$(ls "$work"/pack/qel-*-linux.tar.gz)
top=$(basename "$archive" .tar.gz)

expected=("$top/LICENSE" "$top/README" "$top/plug-ins/QEL_fluxSurface.so"
          "$top/plug-ins/QEL_radiosityGlobals.so"
          "$top/scripts/AEQEL_floatTextureTemplate.mel"
          "$top/scripts/QEL_registAutoLoadQelNodeScript.mel")
[[ $has_envedit == 1 ]] && expected+=("$top/bin/envedit.exe")
listing=$(tar -tzf "$archive")
for entry in "${expected[@]}"; do
    grep -qx -- "$entry" <<<"$listing" || { echo "missing from the archive: $entry"; exit 1; }
done
# Nothing of the stand-in host or the test fixtures ships.
if grep -E 'OpenMaya|Foundation|qelhost|upstreamNodes' <<<"$listing"; then
    echo "the archive ships files of the stand-in host or the test fixtures"; exit 1
fi

mkdir -p "$work/unpacked" "$work/run-archive" "$work/run-build" "$work/no-scripts"
tar -xzf "$archive" -C "$work/unpacked"
installed="$work/unpacked/$top"

# `cmake --install` lays out the same plug-ins, stripped as in the archive.
"$(dirname "$cpack")/cmake" --install "$(dirname "$config")" --prefix "$work/installed" \
    >"$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }
for plugin in QEL_fluxSurface QEL_radiosityGlobals; do
    cmp -s "$installed/plug-ins/$plugin.so" "$work/installed/plug-ins/$plugin.so" ||
        { echo "cmake --install and the archive differ in $plugin.so"; exit 1; }
done

# A clean environment: only what the host needs and the two search paths.
run() { # PLUGIN_DIR SCRIPT_DIR RUN_DIR
    (cd "$3" && env -i PATH="$PATH" HOME="$3" MAYA_PLUG_IN_PATH="$1" MAYA_SCRIPT_PATH="$2" \
        "$qelhost" "$here/release_core.mel" >stdout 2>stderr) ||
        { echo "qelhost failed in $3:"; cat "$3/stderr"; exit 1; }
}
run "$installed/plug-ins" "$installed/scripts" "$work/run-archive"
run "$build_plugins" "$here/../../examples/scripts" "$work/run-build"

out="$work/run-archive/stdout"
if ! diff -u "$work/run-build/stdout" "$out"; then
    echo "the archive's plug-ins print otherwise than the build's"; exit 1
fi
# The refused second settings node, the saved scene reopened, the values restored.
for line in "// Result: fluxShader //" "// Result: 1 //" "// Result: radiosityGlobals //" \
            "// Result: fluxShader radiosityGlobals //" "// Result: 80 //" \
            "// Result: 0.8 0.3 0.1 //" "// Result: 0.8 0.6 0.4 //"; do
    grep -qxF -- "$line" "$out" || { echo "missing from the output: $line"; cat "$out"; exit 1; }
done
grep -q "QEL_radiosityGlobals" "$out" || { echo "no refusal banner"; cat "$out"; exit 1; }
[[ -f $work/run-archive/scene.ma ]] || { echo "the scene was not saved"; exit 1; }
# No missing-procedure error: the shipped scripts were found.
if grep -q "Cannot find procedure" "$work/run-archive/stderr"; then
    cat "$work/run-archive/stderr"; exit 1
fi
echo "release archive: $(basename "$archive"), ${#expected[@]} entries checked, demo core ran"
