"""The X clipboard as the tests see it, read and emptied with xclip."""

import time

from harness import TIMEOUT


def read(session):
    return session.run("xclip", "-o", "-selection", "clipboard", check=False)


def empty(session):
    """Makes xclip own the clipboard with an empty text, until a program takes it over."""
    session.spawn(["xclip", "-quiet", "-selection", "clipboard", "-i"], "xclip.log",
                  env=session.env())
    deadline = time.monotonic() + TIMEOUT
    while read(session) != "":
        if time.monotonic() > deadline:
            raise AssertionError("xclip did not take the clipboard")
        time.sleep(0.05)


def copy(session, keys, details=None):
    """Empties the clipboard, presses the keys and returns what the program put there.

    On a busy machine a key can reach the window before it has taken the focus; the keys are
    pressed again every two seconds until the clipboard changes.
    """
    empty(session)
    deadline = time.monotonic() + TIMEOUT
    while True:
        session.key(keys)
        again = time.monotonic() + 2
        while time.monotonic() < again:
            text = read(session)
            if text:
                return text
            time.sleep(0.05)
        if time.monotonic() > deadline:
            extra = details() if details else ""
            raise AssertionError(f"nothing reached the clipboard after {keys}{extra}")
