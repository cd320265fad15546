"""The ruler in a headless GNOME session: through XWayland, with the screen read through the
desktop portal, since GNOME keeps what it draws from X clients.

Each test runs its own GNOME Shell (see wayland.py and gnome_session.sh) as an ordinary user.
"""

import unittest

import harness
from harness import start_session
from portal_desktop import (PortalDesktopSteps, PortalDesktopTests, ScreenCastSteps,
                            ScreenCastTests)
from wayland import GnomeSession

# GNOME's top bar, drawn by the shell: black behind its few words.
BAR_HEIGHT = 32


class GnomeTest(PortalDesktopTests, ScreenCastTests, unittest.TestCase):

    # Across the middle of the screen, where the desktop's dialogs stand, and always on top as
    # the ruler starts: it must step down while GNOME asks to share the screen.
    RULER = (390, 400, 500, 100)
    # Where GNOME's "Screen Share" dialog shows its monitor and its Share button on this screen.
    SHARE_CLICKS = ((640, 441), (852, 288))
    TOP_ROWS = BAR_HEIGHT

    def setUp(self):
        self.session = start_session(GnomeSession, self.addCleanup)

    def desktop_drawn(self, image):
        width = self.session.size[0]
        bar = [image(x, 2) for x in range(width)]
        if sum(1 for p in bar if p == (0, 0, 0)) < width * 3 // 4:
            return [f"the top bar is not there: {bar[300:305]}"]
        return []


class GnomeFullHdTest(PortalDesktopSteps, ScreenCastSteps, unittest.TestCase):
    """A 1920 x 1080 monitor, with the ruler long across the middle, where GNOME's "Screen
    Share" dialog comes up."""

    RULER = (810, 450, 800, 100)
    SHARE_CLICKS = ((960, 581), (1172, 428))
    TOP_ROWS = BAR_HEIGHT
    desktop_drawn = GnomeTest.desktop_drawn

    def setUp(self):
        self.session = start_session(GnomeSession, self.addCleanup, size=(1920, 1080))

    def test_freezes_while_the_cast_runs_never_show_the_ruler(self):
        # The ruler stands over the dialog that asks to share the screen: the user answers it
        # all the same. Every freeze after that shows the desktop where the ruler stood, its
        # body at (1300, 500) among the rest.
        self.start_program(magnifier=True)
        window, place = self.ruler()
        self.assertEqual(place, self.RULER)
        self.share_and_read_the_cast(window)
        for _ in range(5):
            self.freeze_measure_and_come_back(window)


if __name__ == "__main__":
    harness.main()
