#!/usr/bin/env bash
# Builds a libFuzzer target with clang into build-fuzz/ (or $ZELVO_FUZZ_DIR) and runs it for N
# executions, 10 million unless given, from its seeds: frame_link_fuzz (the default, the frame
# exchange) from fuzz/corpus, settings_file_fuzz (the settings file loader) from
# fuzz/settings-file-corpus. New inputs go to build-fuzz/corpus-<target>, a crashing one to
# build-fuzz/crash-*; the seed folders stay as they are.
# Usage: bash scripts/fuzz.sh [target] [N [libFuzzer flags...]]
set -euo pipefail
cd "$(dirname "$0")/.."
target=frame_link_fuzz
if [[ ${1:-} =~ ^[a-z_]+$ ]]; then
    target=$1
    shift
fi
case $target in
frame_link_fuzz) seeds=fuzz/corpus ;;
settings_file_fuzz) seeds=fuzz/settings-file-corpus ;;
*)
    echo "unknown fuzz target: $target" >&2
    exit 2
    ;;
esac
runs=${1:-10000000}
build=${ZELVO_FUZZ_DIR:-build-fuzz}

bash scripts/deps.sh
# Debian 12 ships libFuzzer and the clang sanitizer runtimes in libclang-rt-14-dev, which clang
# only recommends.
fuzz_packages=(clang libclang-rt-14-dev)
if [ "$(dpkg-query -W -f='${Status}\n' "${fuzz_packages[@]}" 2>/dev/null |
    grep -c 'install ok installed')" -ne ${#fuzz_packages[@]} ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${fuzz_packages[@]}"
fi

[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DZELVO_BUILD_FUZZ=ON -DZELVO_BUILD_TESTS=OFF \
    -DZELVO_BUILD_BENCH=OFF
cmake --build "$build" --target "$target" -j"$(nproc)"

corpus="$build/corpus-$target"
mkdir -p "$corpus"
log="$build/$target.log"
echo "Fuzzing $target for $runs executions; output in $log"
if ! "$build/fuzz/$target" -runs="$runs" -print_final_stats=1 -artifact_prefix="$build/" \
    "${@:2}" "$corpus" "$seeds" >"$log" 2>&1; then
    tail -n 40 "$log"
    exit 1
fi
grep -E '^Done |number_of_executed_units|peak_rss' "$log"
