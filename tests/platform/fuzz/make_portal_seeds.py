"""Writes seeds for portal_reply_fuzz: real shapes of the portal's replies (a Response's results,
GetAll's properties), as one byte of signature length, the signature, then the body.

Usage: make_portal_seeds.py <folder>"""

import os
import struct
import sys

from gi.repository import Gio, GLib


def seed(folder, name, signature, value):
    message = Gio.DBusMessage.new_signal("/f", "f.F", "R")
    message.set_body(GLib.Variant(signature, value))
    blob = message.to_blob(Gio.DBusCapabilityFlags.NONE)
    fields = struct.unpack_from("<I", blob, 12)[0]
    start = 16 + fields + (-(16 + fields) % 8)
    inner = signature[1:-1]
    with open(os.path.join(folder, name), "wb") as f:
        f.write(bytes([len(inner)]) + inner.encode() + blob[start:])


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    stream = ("(ua{sv})", None)
    streams = [(41, {"position": GLib.Variant("(ii)", (0, 0)),
                     "size": GLib.Variant("(ii)", (1920, 1080)),
                     "source_type": GLib.Variant("u", 1)}),
               (42, {"position": GLib.Variant("(ii)", (-2147483648, 2147483647)),
                     "size": GLib.Variant("(ii)", (0, -5))})]
    seed(folder, "start", "(ua{sv})",
         (0, {"streams": GLib.Variant("a(ua{sv})", streams),
              "restore_token": GLib.Variant("s", "3f2504e0-4f89-11d3-9a0c-0305e82c3301")}))
    seed(folder, "screenshot", "(ua{sv})",
         (0, {"uri": GLib.Variant("s", "file:///home/user/Pictures/Screenshot.png")}))
    seed(folder, "session", "(ua{sv})",
         (0, {"session_handle": GLib.Variant("o", "/org/freedesktop/portal/desktop/session/1_2/t")}))
    seed(folder, "properties", "(a{sv})",
         ({"version": GLib.Variant("u", 4), "AvailableSourceTypes": GLib.Variant("u", 7),
           "AvailableCursorModes": GLib.Variant("u", 7)},))
    del stream


if __name__ == "__main__":
    main()
