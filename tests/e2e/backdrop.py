"""A Wayland client that covers the screen, where a desktop shows its wallpaper: in one colour,
or tiled with a picture whose every pixel is one device pixel of the output.

Usage: backdrop.py LOOK SHOWN   (the file SHOWN is made once it is drawn)

The file LOOK holds a colour as #rrggbb or the path of a picture (PPM); on SIGHUP it is read
again. The compositor is told by a window rule to put the window full-size at the top-left,
below the rest.
"""

import signal
import sys

import gi

gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402


def style(look, scale):
    """The window's CSS for a look at the output's whole scale."""
    look = look.strip()
    if look.startswith("#"):
        return f"window {{ background-color: {look}; background-image: none; }}"
    # A picture at the output's scale is drawn one picture pixel to each device pixel.
    pictures = ", ".join([f'url("{GLib.filename_to_uri(look)}")'] * scale)
    return f"window {{ background-image: -gtk-scaled({pictures}); background-repeat: repeat; }}"


def main():
    look, shown = sys.argv[1], sys.argv[2]
    GLib.set_prgname("tessery-backdrop")  # the window's app id, which the rule matches
    window = Gtk.Window(title="tessery-backdrop")
    css = Gtk.CssProvider()

    def restyle(*_):
        with open(look) as f:
            css.load_from_data(style(f.read(), window.get_scale_factor()).encode())
        return GLib.SOURCE_CONTINUE
    restyle()
    Gtk.StyleContext.add_provider_for_screen(Gdk.Screen.get_default(), css,
                                             Gtk.STYLE_PROVIDER_PRIORITY_APPLICATION)
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGHUP, restyle)
    # The scale is known once the window is on its output.
    window.connect("notify::scale-factor", restyle)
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
