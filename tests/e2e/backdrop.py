"""A Wayland client that covers the screen in one colour, where a desktop shows its wallpaper.

Usage: backdrop.py COLOUR SHOWN   (COLOUR as #rrggbb; the file SHOWN is made once it is drawn)

The compositor is told by a window rule to put it full-size at the top-left, below the rest.
"""

import sys

import gi

gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402


def main():
    colour, shown = sys.argv[1], sys.argv[2]
    GLib.set_prgname("tessery-backdrop")  # the window's app id, which the rule matches
    css = Gtk.CssProvider()
    css.load_from_data(f"window {{ background-color: {colour}; }}".encode())
    Gtk.StyleContext.add_provider_for_screen(Gdk.Screen.get_default(), css,
                                             Gtk.STYLE_PROVIDER_PRIORITY_APPLICATION)
    window = Gtk.Window(title="tessery-backdrop")
    window.set_decorated(False)
    window.connect("destroy", Gtk.main_quit)

    def drawn(*_):
        open(shown, "w").close()
        window.disconnect(handler)
    handler = window.connect_after("draw", drawn)
    window.show_all()
    Gtk.main()


if __name__ == "__main__":
    main()
