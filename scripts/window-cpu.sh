#!/usr/bin/env bash
# CPU the game's window takes, in % of one core, on a virtual X server (Xvfb): on the title, on the
# idle game screen (the first city, nothing built) and on the full city (280 buildings), each with
# every dialog answered as a player would have it (tutorial done, mission ladders claimed, records
# and speed high, review prompt answered). Each screen runs in a window for WARM + SECONDS seconds;
# the figure is the process's user + system time over the last SECONDS, divided by SECONDS, with
# the times a second its main thread went to sleep (the loop's wake-ups).
#   scripts/window-cpu.sh [BIN] [SECONDS]     (BIN: build/release/polkamore; SECONDS: 10)
# The save files are edited with save.py of the shared tools (POLKAMORE_TOOLS, ../shared/tools).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$here/build/release/polkamore}
secs=${2:-10}
warm=${WARM:-8}
tools=${POLKAMORE_TOOLS:-$here/../shared/tools}
[ -x "$bin" ] || { echo "no program at $bin (build it: cmake --build build/release --target polkamore)"; exit 1; }
[ -f "$tools/save.py" ] || { echo "no save.py in $tools: set POLKAMORE_TOOLS to the shared tools"; exit 1; }
command -v Xvfb >/dev/null || { echo "Xvfb is not installed"; exit 1; }
w=$(mktemp -d /tmp/window-cpu.XXXXXX)
env=(env SDL_AUDIODRIVER=dummy POLKAMORE_DOMAIN=127.0.0.1:9)

# A display of our own.
d=90
while [ -e /tmp/.X11-unix/X$d ] || [ -e /tmp/.X$d-lock ]; do d=$((d + 1)); done
Xvfb :$d -screen 0 1920x1200x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e /tmp/.X11-unix/X$d ] && break; sleep 0.1; done

# A storage past its first start; ANSWERED: every dialog answered; N: buildings around the house.
storage() {
    local s=$1 answered=$2 n=$3
    "${env[@]}" "$bin" --headless --frames 40 --storage "$s" >/dev/null 2>&1
    [ "$answered" = yes ] || return 0
    python3 "$tools/save.py" set "$s/game_city_prim" tutorialFlg=1 recordHyouban=1e15 recordJinkou=1e15 \
        recordIncomePerHuman=1e15 recordMoney=1e15 experienceBaisokuMaxLv=30 \
        'gotMissionRewardArray=[999,999,999,999,999,999,999,999,999,999,999]' >/dev/null
    python3 "$tools/save.py" set "$s/system_city_prim" rev_yudoFlg=1 >/dev/null
    [ "$n" = 0 ] || python3 "$tools/save.py" city "$s/game_city_prim" "$n" >/dev/null
}

# Ticks of user + system time of process $1; times its main thread went to sleep.
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
sleeps() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$1/status"; }

# Runs the window on storage $2 with input $3 and prints its CPU share over the measured seconds.
measure() {
    local name=$1 s=$2 input=$3
    DISPLAY=:$d "${env[@]}" "$bin" --storage "$s" ${input:+--input "$input"} \
        --screenshot $(((warm + secs) * 20 - 10)):"$w/$name.png" >/dev/null 2>&1 &  # 20 frames a second
    local pid=$!
    sleep "$warm"
    local a s0; a=$(ticks $pid); s0=$(sleeps $pid)
    sleep "$secs"
    local b s1; b=$(ticks $pid); s1=$(sleeps $pid)
    kill -TERM $pid 2>/dev/null || true
    wait $pid 2>/dev/null || true
    python3 -c "import os; print('%-16s %5.1f %% of a core, %4.0f wake-ups a second' % ('$name', \
        100 * ($b - $a) / os.sysconf('SC_CLK_TCK') / $secs, ($s1 - $s0) / $secs))"
}

# The title tapped; with every dialog answered nothing else comes.
printf '70 tap 320 755\n' > "$w/play"
storage "$w/title" no 0
storage "$w/idle" yes 0
storage "$w/city" yes 280
measure title "$w/title" ""
measure idle-game "$w/idle" "$w/play"
measure full-city "$w/city" "$w/play"
echo "last frames: $w/title.png $w/idle-game.png $w/full-city.png"
