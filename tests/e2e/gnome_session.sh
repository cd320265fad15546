#!/bin/bash
# A headless GNOME session for the end-to-end tests, run inside dbus-run-session as an ordinary
# user. SESSION_DIR gets the bus address ("bus") and, once the desktop is ready, XWayland's
# command line ("ready").
set -u
echo "$DBUS_SESSION_BUS_ADDRESS" > "$SESSION_DIR/bus"
mkdir -p "$HOME/Pictures"
# The shell asks logind over the system bus; a private, empty bus answers for it.
dbus-daemon --config-file=/usr/share/dbus-1/session.conf \
    --address="unix:path=$XDG_RUNTIME_DIR/system_bus" --nofork &
export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/system_bus"
gsettings set org.gnome.desktop.background picture-uri ''
gsettings set org.gnome.desktop.background picture-uri-dark ''
gsettings set org.gnome.desktop.background picture-options none
gsettings set org.gnome.desktop.background color-shading-type solid
gsettings set org.gnome.desktop.background primary-color "$BACKGROUND"
# No banners over the desktop (the shell announces that it cannot lock the screen).
gsettings set org.gnome.desktop.notifications show-banners false
# Input that starts from the top-left corner must not open the overview.
gsettings set org.gnome.desktop.interface enable-hot-corners false
# The monitor's scale (a whole number; 0 lets the shell choose by the monitor's dpi).
gsettings set org.gnome.desktop.interface scaling-factor "${SCALE:-0}"
. "$SESSION_DIR/pipewire.sh"
gnome-shell --headless --wayland --wayland-display "$WAYLAND_DISPLAY" \
    --virtual-monitor "$SIZE" &
SHELL_PID=$!
overview() {
    gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
        --method "org.freedesktop.DBus.Properties.$1" org.gnome.Shell OverviewActive ${2:-}
}
for _ in $(seq 600); do overview Get >/dev/null 2>&1 && break; sleep 0.1; done
dbus-update-activation-environment WAYLAND_DISPLAY XDG_CURRENT_DESKTOP XDG_RUNTIME_DIR \
    XDG_SESSION_TYPE PATH HOME
# A user who once said yes to screenshots by programs outside a sandbox.
gdbus call --session --dest org.freedesktop.impl.portal.PermissionStore \
    --object-path /org/freedesktop/impl/portal/PermissionStore \
    --method org.freedesktop.impl.portal.PermissionStore.SetPermission \
    screenshot true screenshot '' "['yes']" >/dev/null
# The shell opens the overview when its start-up animation ends: wait for it, then close it.
for _ in $(seq 100); do overview Get | grep -q true && break; sleep 0.1; done
overview Set '<false>' >/dev/null
for _ in $(seq 100); do overview Get | grep -q false && break; sleep 0.1; done
for _ in $(seq 100); do
    XWAYLAND=$(pgrep -P "$SHELL_PID" -x Xwayland) && break
    sleep 0.1
done
sleep 0.5 # the overview's closing animation
tr '\0' ' ' < "/proc/$XWAYLAND/cmdline" > "$SESSION_DIR/ready"
wait "$SHELL_PID"
