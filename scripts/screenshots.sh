#!/usr/bin/env bash
# screenshots.sh DIR: builds the forms preview and saves each window, as its .ui lays it out at
# start, to DIR/<window class>.png, on a virtual screen.
set -euo pipefail
if [ $# -ne 1 ]; then
    echo "usage: $0 DIR" >&2
    exit 2
fi
out=$(mkdir -p "$1" && cd "$1" && pwd)
cd "$(dirname "$0")/.."
build=${ZELVO_BUILD_DIR:-build}
[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja
cmake --build "$build" --target zelvo-forms-preview
preview="$build/forms/zelvo-forms-preview"

xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
    for form in MainWindow PortWindow ProgrammingDialog ProgressWindow; do
        "$0" "$form" "$1/$form.png"
        echo "$1/$form.png"
    done' "$preview" "$out"
