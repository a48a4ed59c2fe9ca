#!/usr/bin/env bash
# guide-screenshots.sh [DIR]: saves the user guide's pictures of the tool at work, connected to
# a simulated module, into DIR (docs/images by default) as small palette PNGs, on a virtual
# screen; then the whole screen as the tool starts connected, on the screens the tool must fit
# (1280 x 1024 at scale 1 and 1.5, 2560 x 1440 at scale 2, a 1024 x 600 netbook), in light and
# dark colours, under a window manager that frames the windows as a desktop does.
set -euo pipefail
dir=${1:-$(dirname "$0")/../docs/images}
out=$(mkdir -p "$dir" && cd "$dir" && pwd)
cd "$(dirname "$0")/.."
bash scripts/deps.sh pngquant openbox
build=${ZELVO_BUILD_DIR:-build}
[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja
cmake --build "$build" --target zelvo-guide-shots
shots=$(pwd)/$build/tools/guide-shots/zelvo-guide-shots
# A runtime folder of its own: simulators running elsewhere on the machine stay out of the list.
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
# The backups of the walks' reads go to a data folder of their own.
XDG_DATA_HOME=$XDG_RUNTIME_DIR/data
export XDG_DATA_HOME

shrink() {
    while read -r picture; do
        pngquant --quality 70-95 --speed 1 --strip --force --output "$picture" "$picture"
        echo "$picture: $(stat -c %s "$picture") bytes"
    done
}

xvfb-run -a -s "-screen 0 1280x800x24" "$shots" "$out" | shrink

# screen (W x H), scale, picture name
screens=(
    "1280x1024 1 tela-1280x1024"
    "1280x1024 1.5 tela-1280x1024-escala-1.5"
    "2560x1440 2 tela-2560x1440-escala-2"
    "1024x600 1 tela-1024x600"
)
status=$XDG_RUNTIME_DIR/status
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
for screen in "${screens[@]}"; do
    read -r size scale name <<<"$screen"
    for theme in light dark; do
        picture=$name
        options=(--screen "$picture")
        if [ "$theme" = dark ]; then
            picture=$name-escuro
            options=(--screen "$picture" --dark)
        fi
        # Openbox runs the walk once it manages the screen, and leaves with it.
        walk=$(printf '%q ' env QT_SCALE_FACTOR="$scale" "$shots" "$out" "${options[@]}")
        xvfb-run -a -s "-screen 0 ${size}x24" openbox --sm-disable \
            --startup "bash -c '$walk >$status.out; echo \$? >$status; openbox --exit'"
        [ "$(cat "$status")" = 0 ] || { echo "the walk on $size at $scale failed" >&2; exit 1; }
        shrink <"$status.out"
    done
done
