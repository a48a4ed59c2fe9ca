# Sourced by the scripts that run Windows programs under Wine: a fresh Wine prefix in a scratch
# folder, whose COM ports lead to pseudo-terminals of this machine, and the simulator behind one.
#   lab_start            installs what is missing, builds the simulator and the link probe
#                        for Linux and the core for Windows (scripts/build-windows-core.sh),
#                        makes the folder and the prefix and starts, its COM ports being:
#                        COM5, the simulator's port (the link $LAB/com5 follows it);
#                        COM6 and COM7, the two ends of a null-modem pair (socat);
#                        COM8, mapped to a device that does not exist.
#   lab_probe linux|wine COUNT
#                        the link probe, on Linux or under Wine, on the simulator's port.
#   lab_pull_cable linux|wine
#                        40 settings reads through the probe, during which the simulator
#                        hangs up after the first one; prints their outcomes and times, and
#                        brings the simulator back, COM5 following it.
#   lab_sim COMMAND      types COMMAND to the simulator and waits for its answer, which it
#                        prints; after "back" COM5 follows the simulator to its new port.
#   lab_stop             ends all of it; lab_start sets it as the EXIT trap.
# Wine sees the environment: WINEPREFIX, WINEDEBUG and WINEDLLOVERRIDES are exported, and
# WINE names the wine64 program. LAB_WINDOWS is the Windows build.

WINE=$(command -v wine64 || echo /usr/lib/wine/wine64)
WINESERVER=$(dirname "$WINE")/wineserver
export WINEDEBUG=-all
# No Mono or Gecko installer: nothing here needs them, and they would be fetched from outside.
export WINEDLLOVERRIDES="mscoree,mshtml="

lab_pids=()

# Waits up to 10 s for the simulator's output to grow past $1 lines; prints the line after them.
lab_await_sim_line() {
    local i
    for ((i = 0; i < 200; i++)); do
        if [ "$(wc -l <"$LAB/sim.out")" -gt "$1" ]; then
            sed -n "$(($1 + 1))p" "$LAB/sim.out"
            return 0
        fi
        sleep 0.05
    done
    echo "the simulator did not answer; its errors:" >&2
    cat "$LAB/sim.err" >&2
    return 1
}

lab_follow_sim() {
    ln -sfn "/dev/$1" "$LAB/com5"
    lab_port=$1
}

lab_sim() {
    local before answer
    before=$(wc -l <"$LAB/sim.out")
    echo "$1" >&"$lab_sim_in"
    answer=$(lab_await_sim_line "$before") || return 1
    [[ $1 == back ]] && lab_follow_sim "$answer"
    echo "$answer"
}

lab_probe() {
    case $1 in
    linux) "$LAB_NATIVE/tools/link-probe/zelvo-link-probe" "$lab_port" "$2" ;;
    wine) "$WINE" "$LAB_WINDOWS/tools/link-probe/zelvo-link-probe.exe" COM5 "$2" ;;
    esac
}

lab_pull_cable() {
    local out=$LAB/$1.pulled
    lab_probe "$1" 40 >"$out" &
    local probe=$!
    while [ ! -s "$out" ] && kill -0 "$probe" 2>/dev/null; do sleep 0.05; done
    lab_sim hangup >/dev/null
    wait "$probe" || true # a probe that could not open says so in its output
    lab_sim back >/dev/null
    cat "$out"
}

lab_start() {
    bash scripts/deps.sh wine64 socat
    ZELVO_BUILD_TARGETS="zelvo-sim zelvo-link-probe" bash scripts/build.sh
    bash scripts/build-windows-core.sh
    LAB_NATIVE=${ZELVO_BUILD_DIR:-build}
    LAB_WINDOWS=${ZELVO_WINDOWS_CORE_DIR:-build-windows-core}/core

    LAB=$(mktemp -d /tmp/zelvo-wine-lab.XXXXXX)
    export WINEPREFIX=$LAB/prefix
    trap lab_stop EXIT

    socat "PTY,link=$LAB/com6,rawer" "PTY,link=$LAB/com7,rawer" &
    lab_pids+=($!)

    mkfifo "$LAB/sim.in"
    exec {lab_sim_in}<>"$LAB/sim.in"
    # A runtime folder of its own, so the tools of the developer's session do not list it.
    XDG_RUNTIME_DIR=$LAB "$LAB_NATIVE/sim/zelvo-sim" <"$LAB/sim.in" >"$LAB/sim.out" \
        2>"$LAB/sim.err" &
    lab_pids+=($!)
    lab_follow_sim "$(lab_await_sim_line 0)"
    lab_await_sim_line 1 >/dev/null # its list of commands

    local port
    for port in 5 6 7; do
        "$WINE" reg add 'HKLM\Software\Wine\Ports' /v "COM$port" /d "$LAB/com$port" /f \
            >>"$LAB/wine.log" 2>&1
    done
    "$WINE" reg add 'HKLM\Software\Wine\Ports' /v COM8 /d "$LAB/no-such-device" /f \
        >>"$LAB/wine.log" 2>&1
    # Wine maps its COM ports when it starts: start it again, and keep it running.
    "$WINESERVER" -k
    "$WINESERVER" -p >"$LAB/wineserver.log" 2>&1
    # Wine's services start with the first program and hold its output open as long as they
    # run: started here, they hold no pipe that a test runner waits on.
    "$WINE" reg query 'HKLM\HARDWARE\DEVICEMAP\SERIALCOMM' </dev/null >"$LAB/serialcomm" 2>&1
    for port in 5 6 7; do
        [ -e "$LAB/com$port" ] || { echo "no pseudo-terminal behind COM$port" >&2; return 1; }
        grep -qw "COM$port" "$LAB/serialcomm" || { echo "Wine did not map COM$port" >&2; return 1; }
    done
}

lab_stop() {
    [ -n "${LAB:-}" ] || return 0
    [ -p "$LAB/sim.in" ] && echo quit >&"$lab_sim_in"
    "$WINESERVER" -k 2>/dev/null || true
    local pid
    for pid in "${lab_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$LAB"
    LAB=
}
