"""What KWin shows on its outputs, at their device pixels and without the pointer, as a binary
PPM on standard output: asked of KWin's screenshot interface on the session bus.

Usage: kwin_screenshot.py   (in the session, with its bus; KWin lets anyone ask, see
kde_session.sh)
"""

import os
import sys

import dbus

# QImage's 32-bit formats that KWin hands over: RGB32, ARGB32 and ARGB32 premultiplied, each
# pixel blue, green, red, alpha in memory on this machine. Alpha is 255 on a screen.
BGRA_FORMATS = {4, 5, 6}


def capture():
    """KWin's reply and the raw pixels it wrote into the pipe."""
    bus = dbus.SessionBus()
    shot = dbus.Interface(bus.get_object("org.kde.KWin", "/org/kde/KWin/ScreenShot2"),
                          "org.kde.KWin.ScreenShot2")
    read, write = os.pipe()
    try:
        options = dbus.Dictionary({"native-resolution": dbus.Boolean(True),
                                   "include-cursor": dbus.Boolean(False)}, signature="sv")
        reply = shot.CaptureWorkspace(options, dbus.types.UnixFd(write))
    finally:
        os.close(write)
    with os.fdopen(read, "rb") as pipe:
        return reply, pipe.read()


def main():
    reply, data = capture()
    width, height, stride = int(reply["width"]), int(reply["height"]), int(reply["stride"])
    if reply.get("type", "raw") != "raw" or int(reply["format"]) not in BGRA_FORMATS or \
            stride < 4 * width or len(data) < stride * height:
        sys.exit(f"unexpected picture from KWin: {dict(reply)}, {len(data)} bytes")
    rgb = bytearray(3 * width * height)
    for y in range(height):
        row = data[y * stride:y * stride + 4 * width]
        out = slice(3 * width * y, 3 * width * (y + 1))
        line = bytearray(3 * width)
        line[0::3], line[1::3], line[2::3] = row[2::4], row[1::4], row[0::4]
        rgb[out] = line
    sys.stdout.buffer.write(b"P6 %d %d 255\n" % (width, height) + rgb)


if __name__ == "__main__":
    main()
