#!/usr/bin/env bash
# Runs the showcase in a real window on a virtual X server, with every animation running, and reports
# for each page in turn its share of one core and its resident memory over a stretch of real time.
# Usage: scripts/showcase-load.sh [SECONDS] [PAGE] [SCREENSHOT.png]
#   SECONDS     how long to measure each page (default 30)
#   PAGE        one page to measure, 1 to 7 (default: all seven, one after the other, in one run)
#   SCREENSHOT  where to save a picture of the virtual screen at the end
# Needs Xvfb and, to change pages or take the picture, xdotool and ImageMagick's import.
# With CALLGRIND=DIR the showcase runs under valgrind's callgrind, which counts instructions only while
# a page is measured and writes one profile a page to DIR (page-N.callgrind); the table then adds the
# instructions per second, a figure that does not depend on the machine's load.
set -euo pipefail
cd "$(dirname "$0")/.."
DURATION=${1:-30}
PAGES=${2:-1 2 3 4 5 6 7}
SHOT=${3:-}
BIN=${SHOWCASE:-build/Demo/showcase}
[ -x "$BIN" ] || { echo "no $BIN: build first (scripts/build.sh)" >&2; exit 1; }

WORK=$(mktemp -d)
XPID=""
APID=""
cleanup() {
  # valgrind writes its last profile as the program ends: wait for it before removing the folder.
  [ -n "$APID" ] && kill "$APID" 2>/dev/null && wait "$APID" 2>/dev/null || true
  [ -n "$XPID" ] && kill "$XPID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

# A display number nobody uses.
DISPLAY_NUMBER=99
while [ -e "/tmp/.X11-unix/X$DISPLAY_NUMBER" ] || [ -e "/tmp/.X$DISPLAY_NUMBER-lock" ]; do
  DISPLAY_NUMBER=$((DISPLAY_NUMBER + 1))
done
Xvfb ":$DISPLAY_NUMBER" -screen 0 1024x768x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
XPID=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$DISPLAY_NUMBER" ] && break; sleep 0.1; done
export DISPLAY=":$DISPLAY_NUMBER"

# The program fills an empty prefix folder, but will not make one.
mkdir -p "$WORK/prefix"
RUN=()
if [ -n "${CALLGRIND:-}" ]; then
  mkdir -p "$CALLGRIND"
  RUN=(valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$WORK/callgrind.out")
fi
KA_BACKEND=sdl SDL_VIDEODRIVER=x11 "${RUN[@]}" "$BIN" --prefix "$WORK/prefix" >"$WORK/showcase.log" 2>&1 &
APID=$!
sleep "$([ -n "${CALLGRIND:-}" ] && echo 30 || echo 3)"
kill -0 "$APID" 2>/dev/null || { echo "the showcase did not start:" >&2; cat "$WORK/showcase.log" >&2; exit 1; }

WID=""
if [ "$PAGES" != 1 ]; then
  command -v xdotool >/dev/null || { echo "xdotool is needed to change pages" >&2; exit 1; }
  WID=$(xdotool search --sync --onlyvisible --pid "$APID" | head -1)
  # A click on the first tab gives the page control the focus; Ctrl+Tab then steps through the pages.
  xdotool mousemove --window "$WID" 20 10 click 1
  # The pointer leaves the window, so no hover effect or hint stays on.
  xdotool mousemove 1020 760
  sleep 1
fi
SHOWN=1

# Processor time of all the program's threads in nanoseconds: the scheduler's own count, finer than
# the 10 ms ticks of /proc/PID/stat, which at 1 % of a core over 20 s would be only 20 of them.
cpu_ns() { cat /proc/"$APID"/task/*/schedstat | awk '{ sum += $1 } END { printf "%.0f", sum }'; }
printf "%-5s %8s %12s %14s" page "% core" "memory MiB" "peak MiB"
[ -n "${CALLGRIND:-}" ] && printf " %16s" "instructions/s"
printf "\n"
for PAGE in $PAGES; do
  if [ "$PAGE" != "$SHOWN" ]; then
    for _ in $(seq $(((PAGE - SHOWN + 7) % 7))); do xdotool key --window "$WID" ctrl+Tab; sleep 0.2; done
    SHOWN=$PAGE
    sleep 1
  fi
  [ -n "${CALLGRIND:-}" ] && callgrind_control --zero "$APID" >/dev/null 2>&1 && callgrind_control --instr=on "$APID" >/dev/null 2>&1
  START_CPU=$(cpu_ns)
  START_NS=$(date +%s%N)
  sleep "$DURATION"
  END_CPU=$(cpu_ns)
  END_NS=$(date +%s%N)
  IR=""
  if [ -n "${CALLGRIND:-}" ]; then
    callgrind_control --instr=off "$APID" >/dev/null 2>&1
    callgrind_control --dump="page $PAGE" "$APID" >/dev/null 2>&1
    DUMP=$(ls -t "$WORK"/callgrind.out.* | head -1)
    mv "$DUMP" "$CALLGRIND/page-$PAGE.callgrind"
    IR=$(awk '/^totals:/ { print $2 }' "$CALLGRIND/page-$PAGE.callgrind")
  fi
  RSS=$(awk '/^VmRSS/ { print $2 }' "/proc/$APID/status")
  HWM=$(awk '/^VmHWM/ { print $2 }' "/proc/$APID/status")
  awk -v cpu_ns="$((END_CPU - START_CPU))" -v ns="$((END_NS - START_NS))" -v rss="$RSS" -v hwm="$HWM" \
      -v page="$PAGE" -v ir="$IR" 'BEGIN {
    cpu = cpu_ns / 1e9; wall = ns / 1e9;
    printf "%-5s %8.2f %12.1f %14.1f", page, 100 * cpu / wall, rss / 1024, hwm / 1024;
    if (ir != "") printf " %16.0f", ir / wall;
    printf "\n";
  }'
done
[ -n "$SHOT" ] && import -window root "$SHOT"
exit 0
