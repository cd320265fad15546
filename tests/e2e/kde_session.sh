#!/bin/bash
# A headless KDE Plasma session for the end-to-end tests: KWin on a virtual output with XWayland
# and the desktop portal, run inside dbus-run-session as an ordinary user. SESSION_DIR gets the
# bus address ("bus") and, once the desktop is ready, XWayland's command line ("ready").
set -u
echo "$DBUS_SESSION_BUS_ADDRESS" > "$SESSION_DIR/bus"
# KDE's portal saves its screenshots here and fails when the folder is missing.
mkdir -p "$HOME/Pictures"
# KWin alone draws no wallpaper: a Wayland client covers the screen in BACKGROUND, kept below
# every other window, without a frame and unable to take the focus.
mkdir -p "$XDG_CONFIG_HOME"
cat > "$XDG_CONFIG_HOME/kwinrulesrc" <<END
[General]
count=1
rules=backdrop

[backdrop]
Description=The tests' backdrop
wmclass=tessery-backdrop
wmclassmatch=1
position=0,0
positionrule=2
size=${SIZE/x/,}
sizerule=2
noborder=true
noborderrule=2
below=true
belowrule=2
acceptfocus=false
acceptfocusrule=2
END
# KWin's "apply scaling themselves" for X applications: XWayland at the output's scale, X
# windows in device pixels.
if [ -n "${XWAYLAND_SCALE:-}" ]; then
    printf '[Xwayland]\nScale=%s\n' "$XWAYLAND_SCALE" > "$XDG_CONFIG_HOME/kwinrc"
fi
# The installed kwin_wayland carries the cap_sys_resource file capability, which an ordinary
# user's process may not take up without a login session: a plain copy runs.
install -m755 /usr/bin/kwin_wayland "$SESSION_DIR/kwin_wayland"
. "$SESSION_DIR/pipewire.sh"
# The tests take their own pictures of what KWin shows through its screenshot interface, which
# otherwise only KDE's own programs may call.
KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 "$SESSION_DIR/kwin_wayland" --virtual \
    --width "${SIZE%x*}" --height "${SIZE#*x}" --scale "${SCALE:-1}" --no-lockscreen --xwayland \
    --socket "$WAYLAND_DISPLAY" &
KWIN_PID=$!
for _ in $(seq 300); do [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && break; sleep 0.1; done
dbus-update-activation-environment WAYLAND_DISPLAY XDG_CURRENT_DESKTOP XDG_RUNTIME_DIR \
    XDG_SESSION_TYPE QT_QPA_PLATFORM PATH HOME
echo "$BACKGROUND" > "$SESSION_DIR/backdrop.look"
GDK_BACKEND=wayland python3 "$SESSION_DIR/backdrop.py" "$SESSION_DIR/backdrop.look" \
    "$SESSION_DIR/backdrop" &
echo $! > "$SESSION_DIR/backdrop.pid"
for _ in $(seq 300); do
    XWAYLAND=$(pgrep -P "$KWIN_PID" -x Xwayland) && [ -e "$SESSION_DIR/backdrop" ] && break
    sleep 0.1
done
tr '\0' ' ' < "/proc/$XWAYLAND/cmdline" > "$SESSION_DIR/ready"
wait "$KWIN_PID"
