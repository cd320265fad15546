"""GNOME Shell and KWin with their output at scale 2, the ruler through XWayland: GNOME lays its
outputs out in device pixels and hands X windows device pixels, so the ruler draws itself twice
as large; KWin (as it comes, X applications "scaled by the system") hands X windows desktop pixels
and stretches them, like sway, or, set to let X applications scale themselves, device pixels
laid out at twice the desktop's coordinates. Either way a length reads its device pixels in px and half as
many in dp. Where KWin stretches X windows, a frozen screen and the magnifier still show every
device pixel of the output.

Each test runs its own session (see wayland.py) as an ordinary user.
"""

import unittest

import clipboard
import harness
from device_pixels import DevicePixelChecks
from harness import Program, poll, start_session
from wayland import GnomeSession, KdeSession


class ScaledDesktop:
    """Mixed into a unittest.TestCase: the session's class and where the ruler stands."""

    SESSION = None
    OPTIONS = {}  # the session's own, beside its scale
    PLACE = None  # where the ruler is put, in X pixels
    WINDOW = None  # the ruler's first size in X pixels: 100 % in desktop pixels, as X has them

    def setUp(self):
        self.session = start_session(self.SESSION, self.addCleanup, scale=2, **self.OPTIONS)

    def reading(self):
        return clipboard.copy(self.session, "ctrl+c", self.program.details)

    def start_ruler(self):
        """The ruler's geometry once it is shown, the magnifier off."""
        self.program = Program(self.session, options=f"[Options]\nLeft={self.PLACE[0]}\n"
                               f"Top={self.PLACE[1]}\nShowMagnifier=0\n")
        self.program.start()
        self.addCleanup(self.program.end)
        window, _ = self.program.ruler(self.WINDOW)

        def placed():
            rect = self.session.geometry(window)
            return rect and rect.viewable and rect
        return poll(placed, "the ruler shown", details=self.program.details)

    def test_the_ruler_reads_its_device_pixels_and_its_desktop_pixels(self):
        rect = self.start_ruler()
        self.assertEqual(rect.place, (*self.PLACE, *self.WINDOW))
        self.session.move(rect.x + 300, rect.y + 70)
        self.assertEqual(self.reading(), "1000 px")
        self.session.key("d")
        self.assertEqual(self.reading(), "500 dp")


class GnomeAtTwo(ScaledDesktop, unittest.TestCase):
    SESSION = GnomeSession
    PLACE = (100, 300)
    WINDOW = (1000, 200)


class KwinAtTwo(DevicePixelChecks, ScaledDesktop, unittest.TestCase):
    """KWin stretches the X windows that show a frozen screen and the magnifier: the program
    shows them at device pixels in its own surfaces above them instead, as on sway."""
    SESSION = KdeSession
    PLACE = (40, 600)
    WINDOW = (500, 100)
    # KWin's screenshot for the portal holds its pointer, which follows XWayland's.
    POINTER_IN_PICTURES = True

    @property
    def desktop(self):
        return self.session

    def magnifier(self):
        return self.program.magnifier()

    def test_the_frozen_picture_and_the_magnifier_show_every_device_pixel(self):
        ruler = self.start_ruler().place
        self.frozen_at_every_device_pixel(lambda: self.open_point_to_point(ruler), ruler,
                                          while_frozen=self.crosshair_view_at_every_device_pixel)


class KwinAtTwoWithXScalingItself(ScaledDesktop, unittest.TestCase):
    """KWin's other choice: XWayland gets the output's device pixels (2560 x 1600 here), and
    the ruler draws itself twice as large."""
    SESSION = KdeSession
    OPTIONS = {"xwayland_scale": 2}
    PLACE = (80, 1200)
    WINDOW = (1000, 200)


if __name__ == "__main__":
    harness.main()
