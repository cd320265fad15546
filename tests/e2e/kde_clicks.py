"""Clicks in a KDE session through KWin's fake input, the way a remote desktop's input comes:
these reach Wayland windows (such as the portal's dialogs), which XTEST does not. KWin offers the
fake input only to programs whose desktop entry asks for it: run this with the session's
clicks-python3, which has one.

Usage: kde_clicks.py X,Y...   (output pixels, clicked in turn with the left button)
"""

import os
import sys
import time

from virtual_pointer import FakeInput


def main():
    pointer = FakeInput(os.path.join(os.environ["XDG_RUNTIME_DIR"],
                                     os.environ["WAYLAND_DISPLAY"]))
    try:
        for point in sys.argv[1:]:
            pointer.click(*(int(v) for v in point.split(",")))
            time.sleep(0.5)
    finally:
        pointer.close()


if __name__ == "__main__":
    main()
