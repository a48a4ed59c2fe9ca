#!/usr/bin/env bash
# guide-screenshots.sh [DIR]: saves the user guide's pictures of the tool at work, connected to
# a simulated module, into DIR (docs/images by default) as small palette PNGs, on a virtual
# screen.
set -euo pipefail
dir=${1:-$(dirname "$0")/../docs/images}
out=$(mkdir -p "$dir" && cd "$dir" && pwd)
cd "$(dirname "$0")/.."
bash scripts/deps.sh pngquant
build=${ZELVO_BUILD_DIR:-build}
[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja
cmake --build "$build" --target zelvo-guide-shots

# The backups of the tour's reads go to a data folder of its own.
XDG_DATA_HOME=$(mktemp -d)
export XDG_DATA_HOME
trap 'rm -rf "$XDG_DATA_HOME"' EXIT

xvfb-run -a -s "-screen 0 1280x800x24" "$build/tools/guide-shots/zelvo-guide-shots" "$out" |
    while read -r picture; do
        pngquant --quality 70-95 --speed 1 --strip --force --output "$picture" "$picture"
        echo "$picture: $(stat -c %s "$picture") bytes"
    done
