"""The ruler in a headless GNOME session: through XWayland, with the screen read through the
desktop portal, since GNOME keeps what it draws from X clients.

Each test runs its own GNOME Shell (see wayland.py and gnome_session.sh) as an ordinary user.
"""

import unittest

import harness
from harness import start_session
from portal_desktop import PortalDesktopTests, ScreenCastTests
from wayland import OUTPUT_W, GnomeSession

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
        bar = [image(x, 2) for x in range(OUTPUT_W)]
        if sum(1 for p in bar if p == (0, 0, 0)) < OUTPUT_W * 3 // 4:
            return [f"the top bar is not there: {bar[300:305]}"]
        return []


if __name__ == "__main__":
    harness.main()
