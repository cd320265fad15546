"""Clicks in a GNOME session through Mutter's remote desktop interface, the way a remote user
would: these reach Wayland windows (such as the portal's dialogs), which XTEST does not.

Usage: gnome_clicks.py X,Y...   (screen coordinates, clicked in turn with the left button)

The remote pointer moves only by steps: each click starts from the top-left corner (the session
turns the hot corner off).
"""

import sys
import time

from gi.repository import Gio, GLib

SERVICE = "org.gnome.Mutter.RemoteDesktop"
SESSION = SERVICE + ".Session"
LEFT_BUTTON = 0x110


def main():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)

    def call(path, interface, method, args=None):
        return bus.call_sync(SERVICE, path, interface, method, args, None,
                             Gio.DBusCallFlags.NONE, -1, None)

    def session_call(method, signature=None, *args):
        call(session, SESSION, method, GLib.Variant(signature, args) if signature else None)

    (session,) = call("/org/gnome/Mutter/RemoteDesktop", SERVICE, "CreateSession").unpack()
    session_call("Start")
    try:
        time.sleep(0.5)
        for point in sys.argv[1:]:
            x, y = (float(v) for v in point.split(","))
            session_call("NotifyPointerMotionRelative", "(dd)", -10000.0, -10000.0)
            time.sleep(0.2)
            session_call("NotifyPointerMotionRelative", "(dd)", x, y)
            time.sleep(0.3)
            for pressed in (True, False):
                session_call("NotifyPointerButton", "(ib)", LEFT_BUTTON, pressed)
                time.sleep(0.2)
            time.sleep(0.5)
    finally:
        session_call("Stop")


if __name__ == "__main__":
    main()
