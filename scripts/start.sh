#!/usr/bin/env bash
# Installs what is missing, builds, and starts the ruler. Without a display it starts the ruler
# under a virtual X server with a window manager, saves a screenshot and stops again.
set -euo pipefail
cd "$(dirname "$0")/.."
# Only a machine without a display needs the virtual X server and the screenshot's tools.
if [ -n "${DISPLAY:-}" ]; then bash scripts/setup.sh; else bash scripts/setup.sh --headless; fi

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    exec build/tessery-ruler
fi
# A display that does not answer: the ruler goes to the virtual one after all.
[ -z "${DISPLAY:-}" ] || bash scripts/setup.sh --headless

shot="docs/screenshot.png"
mkdir -p docs
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1024x768x24 -dpi 96 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
# The ruler first: it closes as on a logout, saving its settings while the X server still runs.
cleanup() {
    kill "$ruler" 2>/dev/null && wait "$ruler" 2>/dev/null
    kill "$wm" "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY="$display"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
openbox >/dev/null 2>&1 &
wm=$!
xsetroot -solid '#3a6ea5'
build/tessery-ruler &
ruler=$!
# A first start on a busy machine, with the program not yet read from disk, can take seconds.
window=""
for _ in $(seq 600); do
    window=$(xdotool search --onlyvisible --name '^Tessery Screen Ruler$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.05
done
if [ -z "$window" ]; then
    echo "The ruler's window did not appear within 30 seconds under Xvfb; no screenshot taken." >&2
    exit 1
fi
# The ruler is on screen once its black frame is: its top-left pixel turns black.
eval "$(xdotool getwindowgeometry --shell "$window")"
for _ in $(seq 100); do
    import -window root -crop "1x1+$X+$Y" txt:- 2>/dev/null | grep -q '#000000' && break
    sleep 0.05
done
import -window root "$shot"
echo "No display here: the ruler ran under Xvfb; its screenshot is $shot"
