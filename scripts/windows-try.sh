#!/usr/bin/env bash
# windows-try.sh DIR: tries the Windows installer (bash scripts/windows-build.sh) under Wine on a
# virtual screen against the simulator, in a fresh Wine prefix and without WINEPATH, so that a
# DLL missing from it shows. Shows the installer's licence page; installs silently (/S) and
# checks the files, the Start-menu shortcut and the registry entries (the list of programs, the
# .zelvo association, "Abrir com" for .csv and nothing more); starts the tool from where it was
# installed and drives it by keyboard as an installer would: the About box, the user guide,
# Config. on COM5, Ler, one field changed and written, the live values recorded into a log and
# shown in the chart, the log opened as Abrir registro does, the programming dialog and a
# learning procedure; opens a .zelvo file through its association; uninstalls silently, waiting for the uninstaller, and checks that only the
# user's data is left. Saves a picture of each step to DIR and stops with a message at the first
# window or check that fails. Not run in CI: the installer takes too long to build.
set -euo pipefail
if [ $# -ne 1 ]; then
    echo "usage: $0 DIR" >&2
    exit 2
fi
out=$(mkdir -p "$1" && cd "$1" && pwd)
cd "$(dirname "$0")/.."
windows=$(realpath -m "${ZELVO_WINDOWS_OUT:-build-windows}")
version=$(sed -n 's/^project(zelvo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
setup=$windows/zelvo-$version-setup.exe
[ -f "$setup" ] || { echo "$setup is missing: bash scripts/windows-build.sh" >&2; exit 1; }
bash scripts/deps.sh xvfb xdotool openbox imagemagick fonts-dejavu-core fonts-liberation
# shellcheck source=scripts/wine-lab.sh
source scripts/wine-lab.sh
unset WINEPATH
# Wine reads the arguments in the locale's encoding: "Zelvo Programável" must arrive whole.
export LANG=C.UTF-8
lab_start
# Windows' fonts, which Wine lacks. Liberation Sans has Arial's metrics, in which the windows
# are laid out. For Tahoma, the message boxes' font, it will not do: at 11 pixels Wine paints
# its "I" and "!" outside the black box it reports for them, and Qt draws each glyph into that
# box, so they vanish. DejaVu Sans is painted inside its boxes.
reg_add() { "$WINE" reg add "$@" /f >>"$LAB/wine.log" 2>&1; }
reg_add 'HKCU\Software\Wine\Fonts\Replacements' /v Tahoma /d 'DejaVu Sans'
reg_add 'HKCU\Software\Wine\Fonts\Replacements' /v Arial /d 'Liberation Sans'

export DISPLAY=:$((90 + RANDOM % 100))
Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >"$LAB/xvfb.log" 2>&1 &
lab_pids+=($!)
sleep 1
openbox >"$LAB/openbox.log" 2>&1 &
lab_pids+=($!)

# Waits up to 30 s for a window whose title matches the extended regex $1 and makes it the
# active one.
await_window() {
    local i id
    for ((i = 0; i < 300; i++)); do
        if id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n 1) &&
            [ -n "$id" ]; then
            xdotool windowactivate --sync "$id" 2>/dev/null || true
            sleep 0.5
            return 0
        fi
        sleep 0.1
    done
    echo "no window \"$1\" appeared; the tool's errors:" >&2
    cat "$LAB"/zelvo*.err >&2 2>/dev/null || true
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

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# The data of value $2 of key $1 (without $2, of its default value), or nothing when there is
# none. reg writes in the console's code page.
reg_value() {
    local which=(/ve) name='(Default)'
    [ $# -eq 2 ] && which=(/v "$2") && name=$2
    "$WINE" reg query "$1" "${which[@]}" 2>/dev/null | iconv -f CP437 -t UTF-8 | tr -d '\r' |
        awk -v name="$name" 'index($0, "    " name " ") == 1 {
            sub(/^ +[^ ].*REG_[A-Z_]+ +/, ""); print }'
}

classes='HKLM\Software\Classes'
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zelvo'
drive=$WINEPREFIX/drive_c
installed="$drive/Program Files/Zelvo Programável"
shortcut="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Zelvo Programável.lnk"

# The installer as a user sees it, up to its licence page, then left.
"$WINE" "$setup" >"$LAB/setup.out" 2>&1 &
await_window "Zelvo Programável $version"
keys Return
shot instalador-licenca
keys Escape
sleep 1
keys Return # "sair da instalação?"
wait $! || true

"$WINE" "$setup" /S || fail "the silent installation ended with $?"
for file in zelvo.exe Desinstalar.exe qt.conf CODIGO-FONTE.txt licences/INDEX.txt \
    libQCustomPlotQt6.dll licences/QCustomPlot.txt plugins/platforms/qwindows.dll; do
    [ -f "$installed/$file" ] || fail "not installed: $file"
done
[ -f "$shortcut" ] || fail "no Start-menu shortcut"
[ "$(reg_value "$uninstall_key" DisplayName)" = "Zelvo Programável" ] ||
    fail "no entry in the list of programs"
for value in Publisher DisplayVersion DisplayIcon EstimatedSize UninstallString; do
    [ -n "$(reg_value "$uninstall_key" "$value")" ] || fail "the entry has no $value"
done
[ "$(reg_value "$classes\\.zelvo")" = Dorvane.Zelvo.Ajustes ] ||
    fail ".zelvo is not associated"
reg_value "$classes\\Dorvane.Zelvo.Ajustes\\shell\\open\\command" |
    grep -qF 'zelvo.exe" "%1"' || fail ".zelvo does not open in zelvo.exe"
"$WINE" reg query "$classes\\.csv\\OpenWithProgids" /v Dorvane.Zelvo.Registro >/dev/null 2>&1 ||
    fail "no \"Abrir com\" entry for .csv"
[ "$(reg_value "$classes\\.csv")" != Dorvane.Zelvo.Registro ] ||
    fail ".csv files would open in the tool by default"
echo "installed: files, shortcut and registry entries present"
"$WINE" control appwiz.cpl >"$LAB/appwiz.out" 2>&1 &
await_window 'Add/Remove Programs|Adicionar'
shot lista-de-programas
keys Escape
wait $! || true

main="Dorvane - Zelvo Programável v $version"
"$WINE" "$installed/zelvo.exe" >"$LAB/zelvo.out" 2>"$LAB/zelvo.err" &
tool=$!
await_window "^$main\$"
shot principal
keys alt+j s
await_window "^Sobre\$"
shot sobre
keys Return
keys F1
await_window "^Guia do usuário\$"
shot guia
keys alt+F4
await_window "^$main\$"

keys alt+c
await_window "^Configuração Porta Serial\$"
# Wine lists its own COM1 to COM4 too: the simulator's port is typed over the first.
keys ctrl+a
typed COM5
shot porta
keys Return
await_window "^Versão\$"
shot versao
keys Return

await_window "^$main\$"
keys alt+l
sleep 1.5
shot lido

# Tempo Injec., the first field, holds the focus.
keys ctrl+a
typed 1200
keys Tab
shot alterado
keys alt+g
await_window "^Aviso\$"
shot confirmacao
keys alt+s
await_window "^Gravação\$"
shot gravado
keys Return
await_window "^$main\$"
sleep 2
shot valores

# A few seconds of the live values into a log under the name offered, in Documentos.
keys ctrl+r
await_window "^Registrar valores\$"
keys Return
await_window "^$main\$"
sleep 4
keys ctrl+r
log=$(find -L "$drive/users" -name 'zelvo-valores-*.csv' | head -n 1)
[ -n "$log" ] || fail "Registrar valores wrote no log"
[ "$(wc -l <"$log")" -gt 2 ] || fail "the log holds no rows: $(cat "$log")"

keys ctrl+g
await_window "^Gráfico dos Valores Instantâneos\$"
sleep 5
shot grafico
keys alt+F4
await_window "^$main\$"

# Arquivo > Abrir registro…
keys alt+a a
await_window "^Abrir registro\$"
typed "$("$WINE" winepath -w "$log" 2>/dev/null | tr -d '\r')"
keys Return
await_window "^Registro de Valores - "
sleep 2
shot registro
keys alt+F4
await_window "^$main\$"

keys alt+p
await_window "^Programação do Aparelho Zelvo \$"
shot programacao
# Programar Sonda / RPM, two below the mixture.
keys Down Down Return
await_window "^Aviso\$"
keys alt+s
await_window "^Programação do Zelvo \$"
sleep 2
shot progresso
kill "$tool" 2>/dev/null || true
wait "$tool" 2>/dev/null || true

# A settings file opened from Explorer: through the association, as a double-click does.
cat >"$drive/ajustes.zelvo" <<'EOF'
{
    "format": "zelvo-settings",
    "formatVersion": 1,
    "settings": "0F5A102056AC0C22384E647AC404185B5B83FA0000061703EE"
}
EOF
"$WINE" start 'C:\ajustes.zelvo' >"$LAB/zelvo-file.out" 2>"$LAB/zelvo-file.err"
# A tool that takes no file on its command line opens no window: the uninstall is tried all the
# same, and the run fails at the end.
association=ok
if await_window "^$main\$"; then
    shot arquivo-associado
    keys alt+F4
    sleep 2
else
    association="FAILED: a .zelvo opened through its association showed no main window"
fi

# What the tool keeps of the user's (backups of every Ler): the uninstaller leaves it.
user_data=$(cd "$drive/users" && find . -type d -ipath "*zelvo*" | sort)
[ -n "$user_data" ] || fail "the tool kept no data of the user's"
# The uninstaller copies itself away and returns at once; its entry in the list of programs
# is the last thing it removes.
"$WINE" "$installed/Desinstalar.exe" /S >"$LAB/uninstall.out" 2>&1 || true
for ((i = 0; i < 600; i++)); do
    [ -z "$(reg_value "$uninstall_key" DisplayName)" ] && break
    sleep 0.1
done
[ -z "$(reg_value "$uninstall_key" DisplayName)" ] || fail "the uninstaller did not finish in 60 s"
[ ! -e "$installed" ] || fail "left behind: $(find "$installed" | tail -n +2 | paste -sd' ')"
[ ! -e "$shortcut" ] || fail "the Start-menu shortcut is left"
for key in .zelvo Dorvane.Zelvo.Ajustes Dorvane.Zelvo.Registro; do
    ! "$WINE" reg query "$classes\\$key" >/dev/null 2>&1 || fail "$key is left in the registry"
done
! "$WINE" reg query "$classes\\.csv\\OpenWithProgids" /v Dorvane.Zelvo.Registro >/dev/null 2>&1 ||
    fail "the \"Abrir com\" entry for .csv is left"
[ "$(cd "$drive/users" && find . -type d -ipath "*zelvo*" | sort)" = "$user_data" ] ||
    fail "the user's data went with the uninstaller"
echo "uninstalled: only the user's data is left"
echo "pictures in $out"
[ "$association" = ok ] || fail "${association#FAILED: }"
