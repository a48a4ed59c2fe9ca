#!/usr/bin/env bash
# windows-try.sh DIR: runs the Windows zip (bash scripts/windows-build.sh) under Wine on a
# virtual screen against the simulator, in a fresh Wine prefix and without WINEPATH, so that a
# DLL missing from the zip shows. Drives the tool by keyboard as an installer would: the About
# box, the user guide, Config. on COM5, Ler, one field changed and written, the live values, the programming
# dialog and a learning procedure; saves a picture of each step to DIR. Stops with a message at the first
# window that does not appear. Not run in CI: the zip takes too long to build.
set -euo pipefail
if [ $# -ne 1 ]; then
    echo "usage: $0 DIR" >&2
    exit 2
fi
out=$(mkdir -p "$1" && cd "$1" && pwd)
cd "$(dirname "$0")/.."
zip=$PWD/build-windows/zelvo-2.2-windows-x64.zip
[ -f "$zip" ] || { echo "$zip is missing: bash scripts/windows-build.sh" >&2; exit 1; }
bash scripts/deps.sh xvfb xdotool openbox imagemagick unzip fonts-liberation
# shellcheck source=scripts/wine-lab.sh
source scripts/wine-lab.sh
unset WINEPATH
lab_start
# Windows' fonts, which Wine lacks: Liberation Sans has Arial's metrics and stands in for
# Tahoma (the boxes' font) too, whose thinnest strokes Wine's own copy loses at this size.
for font in Arial Tahoma; do
    "$WINE" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$font" /d 'Liberation Sans' /f \
        >>"$LAB/wine.log" 2>&1
done

unzip -q "$zip" -d "$LAB"
tool=$LAB/zelvo-2.2-windows-x64/zelvo.exe
export DISPLAY=:$((90 + RANDOM % 100))
Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >"$LAB/xvfb.log" 2>&1 &
lab_pids+=($!)
sleep 1
openbox >"$LAB/openbox.log" 2>&1 &
lab_pids+=($!)

# Waits up to 30 s for a window titled $1 and makes it the active one.
await_window() {
    local i id
    for ((i = 0; i < 300; i++)); do
        if id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -n 1) &&
            [ -n "$id" ]; then
            xdotool windowactivate --sync "$id" 2>/dev/null || true
            sleep 0.5
            return 0
        fi
        sleep 0.1
    done
    echo "no window \"$1\" appeared; the tool's errors:" >&2
    cat "$LAB/zelvo.err" >&2
    return 1
}

shot() {
    import -frame -window "$(xdotool getactivewindow)" "$out/$1.png"
    echo "$out/$1.png"
}

keys() {
    xdotool key --delay 150 "$@"
    sleep 0.7
}

typed() {
    xdotool type --delay 100 "$1"
    sleep 0.5
}

main="Dorvane - Zelvo Programável v 2.2"
"$WINE" "$tool" >"$LAB/zelvo.out" 2>"$LAB/zelvo.err" &
await_window "$main"
shot principal
keys alt+j s
await_window "Sobre"
shot sobre
keys Return
keys F1
await_window "Guia do usuário"
shot guia
keys alt+F4
await_window "$main"

keys alt+c
await_window "Configuração Porta Serial"
# Wine lists its own COM1 to COM4 too: the simulator's port is typed over the first.
keys ctrl+a
typed COM5
shot porta
keys Return
await_window "Versão"
shot versao
keys Return

await_window "$main"
keys alt+l
sleep 1.5
shot lido

# Tempo Injec., the first field, holds the focus.
keys ctrl+a
typed 1200
keys Tab
shot alterado
keys alt+g
await_window "Aviso"
shot confirmacao
keys alt+s
await_window "Gravação"
shot gravado
keys Return
await_window "$main"
sleep 2
shot valores

keys alt+p
await_window "Programação do Aparelho Zelvo "
shot programacao
# Programar Sonda / RPM, two below the mixture.
keys Down Down Return
await_window "Aviso"
keys alt+s
await_window "Programação do Zelvo "
sleep 2
shot progresso

echo "pictures in $out"
