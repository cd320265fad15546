#!/usr/bin/env bash
# Installs whatever is missing on a Debian machine, then configures and builds into build/.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev libgl1-mesa-dev libxcb1-dev libxcb-shm0-dev libfontconfig-dev libfreetype-dev
    libxcb-randr0-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev
    # The portal replies' fuzz target hands its messages over with libdbus.
    libdbus-1-dev
    xvfb openbox xdotool x11-apps x11-utils x11-xserver-utils xclip imagemagick fonts-wine fonts-dejavu-core
    # The desktop matrix: window managers and panels, and D-Bus for xfconf.
    xfwm4 xfce4-panel xfconf dbus kwin-x11 metacity icewm fluxbox i3-wm
    python3
    fp-utils dpkg-dev file lintian desktop-file-utils appstream man-db
    # A Wayland session: headless sway with XWayland, its screen copy and portal, grim and wtype;
    # the client library and protocol descriptions the screen copy is built from.
    sway xwayland grim wtype dbus-user-session xdg-desktop-portal xdg-desktop-portal-wlr
    pipewire wireplumber qt6-wayland libwayland-dev libwayland-bin wayland-protocols
    libpipewire-0.3-dev
    # A GNOME session, headless: the shell, its portal, and D-Bus tools the session script uses.
    gnome-shell xdg-desktop-portal-gnome libglib2.0-bin procps
    # A KDE Plasma session, headless: KWin with XWayland, KDE's portal on Qt 5's Wayland plugin,
    # and GTK for the Wayland client that stands in for the wallpaper.
    kwin-wayland xdg-desktop-portal-kde qtwayland5 gir1.2-gtk-3.0
    # The screen cast's tests: a stand-in portal on a private bus (dbus-daemon, python3-dbus, GLib).
    dbus-daemon python3-dbus python3-gi
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
    echo "Installing: ${missing[*]}"
    $sudo apt-get -o DPkg::Lock::Timeout=900 update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=900 install -y \
        --no-install-recommends "${missing[@]}"
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
