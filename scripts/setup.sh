#!/usr/bin/env bash
# Installs whatever is missing on a Debian machine, then configures and builds into build/.
#   bash scripts/setup.sh             what building and running the ruler needs
#   bash scripts/setup.sh --headless  and a virtual X server to run it on without a display
#   bash scripts/setup.sh --package   and what the Debian package is built with
#   bash scripts/setup.sh --tests     all of that and what the tests add; builds the tests and
#                                     the benchmarks too
set -euo pipefail
cd "$(dirname "$0")/.."

# Building and running: the compiler, Qt 6, and the X11, Wayland and PipeWire libraries the
# program links (with the Wayland scanner and protocol descriptions its screen copy is built
# from); Wine's fonts, which its look is drawn with; Qt's Wayland plugin for a Wayland session
# without XWayland; and xdpyinfo, with which scripts/start.sh asks whether a display answers.
run_packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev libgl1-mesa-dev libxcb1-dev libxcb-shm0-dev libxcb-randr0-dev
    libfontconfig-dev libfreetype-dev
    libwayland-dev libwayland-bin wayland-protocols libpipewire-0.3-dev
    fonts-wine fonts-dejavu-core qt6-wayland x11-utils
)

# Without a display: Xvfb, one window manager, and what takes the screenshot (xdotool finds the
# window, xsetroot paints the background, ImageMagick's import saves the picture).
headless_packages=(
    xvfb openbox xdotool x11-xserver-utils imagemagick
)

# The Debian package: file, with which CPack finds the libraries it depends on, and the compiler
# of the help file it carries.
packaging_packages=(
    file fp-utils
)

# What the tests, the benchmarks and the package's checks add.
test_packages=(
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev
    x11-apps xclip
    # The portal replies' fuzz target hands its messages over with libdbus.
    libdbus-1-dev
    # The desktop matrix: window managers and panels, and D-Bus for xfconf.
    xfwm4 xfce4-panel xfconf dbus kwin-x11 metacity icewm fluxbox i3-wm
    python3
    # The Debian package's checks.
    dpkg-dev lintian desktop-file-utils appstream man-db
    # A Wayland session: headless sway with XWayland, its screen copy and portal, grim and wtype;
    # swaybg (with gdk-pixbuf's PPM loader) shows a test pattern as the background.
    sway swaybg xwayland grim wtype dbus-user-session xdg-desktop-portal xdg-desktop-portal-wlr
    pipewire wireplumber
    # A GNOME session, headless: the shell, its portal, and D-Bus tools the session script uses.
    gnome-shell xdg-desktop-portal-gnome libglib2.0-bin procps
    # A KDE Plasma session, headless: KWin with XWayland, KDE's portal on Qt 5's Wayland plugin,
    # and GTK for the Wayland client that stands in for the wallpaper. The portal's screenshot
    # dialog is QML: Kirigami, Qt Quick's controls and layouts, and the workspace's dialogs,
    # which only plasma-workspace ships.
    kwin-wayland xdg-desktop-portal-kde qtwayland5 gir1.2-gtk-3.0
    qml-module-org-kde-kirigami2 qml-module-qtquick-controls2 qml-module-qtquick-layouts
    plasma-workspace
    # The screen cast's tests: a stand-in portal on a private bus (dbus-daemon, python3-dbus, GLib).
    dbus-daemon python3-dbus python3-gi
)

packages=("${run_packages[@]}")
tests=""
for choice in "$@"; do
    case "$choice" in
        --headless) packages+=("${headless_packages[@]}") ;;
        --package) packages+=("${packaging_packages[@]}") ;;
        --tests) tests=ON
            packages+=("${headless_packages[@]}" "${packaging_packages[@]}" "${test_packages[@]}") ;;
        *) echo "usage: $0 [--headless] [--package] [--tests]" >&2; exit 2 ;;
    esac
done
# A first build without the tests is of the program alone; a build configured with them keeps them.
configure=()
if [ -n "$tests" ]; then
    configure=(-DTESSERY_BUILD_TESTS=ON -DTESSERY_BUILD_BENCHMARKS=ON)
elif [ ! -f build/CMakeCache.txt ]; then
    configure=(-DTESSERY_BUILD_TESTS=OFF -DTESSERY_BUILD_BENCHMARKS=OFF)
fi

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

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${configure[@]}"
cmake --build build
