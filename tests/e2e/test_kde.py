"""The ruler in a headless KDE Plasma session (KWin on Wayland): through XWayland, with the
screen read through KDE's desktop portal, since KWin keeps what it draws from X clients.

The tests share one KWin (see wayland.py and kde_session.sh), run as an ordinary user; each
starts its own ruler, with its own options file, and ends it.
"""

import unittest

import harness
from harness import start_session
from portal_desktop import PortalDesktopTests
from wayland import KdeSession


class KdeTest(PortalDesktopTests, unittest.TestCase):

    # Low on the left, clear of KDE's dialogs in the middle.
    RULER = (40, 690, 500, 100)

    @classmethod
    def setUpClass(cls):
        cls.session = start_session(KdeSession, cls.addClassCleanup)


if __name__ == "__main__":
    harness.main()
