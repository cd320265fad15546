#!/usr/bin/env python3
"""Takes the user guide's pictures from the real program on a virtual X server.

Usage: python3 scripts/help_screenshots.py [path of tessery-ruler] [output folder]
(defaults: build/tessery-ruler and help/images). It starts the program on its own Xvfb with
openbox, as the end-to-end tests do, steps through what each picture shows and saves the part of
the screen around it as PNG, so the guide always shows the program as it is.
"""

import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
import harness  # noqa: E402
import test_bench  # noqa: E402
from harness import MAGNIFIER_SIZE, P2P_BUTTON, SCREEN_H, SCREEN_W, poll  # noqa: E402

MARGIN = 12


# The ruler on a desktop scaled to 200 % (Xft.dpi 192), as on a 2560 x 1440 laptop screen.
SCALED_SCREEN = (2560, 1440)
SCALED_DESKTOP = harness.Desktop("openbox_2560x1440", ["openbox", "--sm-disable"],
                                 screen=SCALED_SCREEN)


def bounding(rects, screen=(SCREEN_W, SCREEN_H)):
    left = max(0, min(r.x for r in rects) - MARGIN)
    top = max(0, min(r.y for r in rects) - MARGIN)
    right = min(screen[0], max(r.x + r.w for r in rects) + MARGIN)
    bottom = min(screen[1], max(r.y + r.h for r in rects) + MARGIN)
    return left, top, right - left, bottom - top


class Shots:
    def __init__(self, session, program, out):
        self.x, self.program, self.out = session, program, out

    def save(self, name, area):
        left, top, width, height = area
        path = os.path.join(self.out, name)
        subprocess.run(["import", "-window", "root", "-crop", f"{width}x{height}+{left}+{top}",
                        "+repage", "-strip", path], env=self.x.env(), check=True)
        print(path)

    def ruler_rect(self):
        return self.x.geometry(self.ruler)

    def at(self, cx, cy):
        r = self.ruler_rect()
        return r.x + cx, r.y + cy

    def magnifier(self):
        return self.x.find_window(*MAGNIFIER_SIZE, exclude=(self.ruler,))

    def settle(self):
        """Two screenshots in a row that agree: nothing is still being drawn."""
        last = [None]

        def same():
            data = self.x.screenshot().pixels
            stable = data == last[0]
            last[0] = data
            return stable
        poll(same, "the screen to settle", interval=0.2)

    def scaled_ruler(self):
        """The ruler at 200 %, reading its own length in desktop pixels."""
        self.program.start()
        self.ruler, _ = self.program.ruler()
        poll(lambda: (lambda r: r and r.viewable)(self.ruler_rect()), "the ruler")
        self.x.activate(self.ruler)
        self.x.key("d")
        self.x.move(SCALED_SCREEN[0] - 2, SCALED_SCREEN[1] - 2)
        self.settle()
        self.save("ruler-200.png", bounding([self.ruler_rect()], SCALED_SCREEN))

    def run(self):
        self.program.start()
        self.ruler, _ = self.program.ruler()
        poll(lambda: (lambda r: r and r.viewable)(self.ruler_rect()), "the ruler")
        self.x.move(SCREEN_W - 2, SCREEN_H - 2)
        self.settle()
        self.save("ruler.png", bounding([self.ruler_rect()]))

        # The magnifier over the top edge.
        self.x.move(*self.at(180, 5))
        magnifier = poll(self.magnifier, "the magnifier")
        self.settle()
        self.save("magnifier.png", bounding([self.ruler_rect(), self.x.geometry(magnifier)]))

        # A band along the top edge.
        self.x.drag(self.at(100, 5), self.at(257, 5))
        self.x.move(SCREEN_W - 2, SCREEN_H - 2)
        poll(lambda: not self.magnifier(), "the magnifier to hide")
        self.settle()
        self.save("band.png", bounding([self.ruler_rect()]))

        # The menu, opened on the body.
        self.x.move(*self.at(300, 50))
        self.x.xdotool("click", 3)
        menu = poll(lambda: [w for w in self.x.windows() if w != self.ruler],
                    "the menu")[0]
        self.settle()
        self.save("menu.png", bounding([self.ruler_rect(), self.x.geometry(menu)]))
        self.x.key("Escape")
        poll(lambda: menu not in self.x.windows(), "the menu to close")

        # Point to point: the button, then a drag held at its end.
        self.x.click(*self.at(*P2P_BUTTON))
        poll(lambda: self.x.find_window(SCREEN_W, SCREEN_H), "the overlay")
        self.x.drag((260, 60), (470, 200), release=False)
        magnifier = poll(self.magnifier, "the magnifier")
        self.settle()
        line = harness.Rect(260, 60, 210, 140, True)
        self.save("point-to-point.png", bounding([line, self.x.geometry(magnifier)]))
        self.x.release()
        poll(lambda: self.x.find_window(SCREEN_W, SCREEN_H) is None, "the overlay to go")
        self.bench()

    def bench(self):
        """The measuring bench over a desktop with a framed area: a line and a box kept, then
        the spacing inside the frame."""
        bitmap = os.path.join(self.x.workdir, "frame.xbm")
        test_bench.framed_bitmap(bitmap)
        self.x.run("xsetroot", "-bitmap", bitmap, "-fg", "#1e2a38", "-bg", "#3a6ea5")
        poll(lambda: (lambda r: r and r.viewable)(self.ruler_rect()), "the ruler back")
        self.x.activate(self.ruler)
        self.x.move(*self.at(300, 70))

        def opened():
            if self.x.find_window(SCREEN_W, SCREEN_H):
                return True
            self.x.key("f")
            return False
        poll(opened, "F to open the bench", interval=1.0)
        # Beside the magnifier, which stands at the monitor's corner until the pointer nears it.
        (x0, y0), (x1, y1) = (240, 300), (480, 120)
        self.x.drag((x0, y0), (x1, y1))
        self.x.key("b")
        box = harness.Rect(280, 330, 140, 60, True)
        self.x.drag((box.x, box.y), (box.x + box.w, box.y + box.h))
        self.x.move(x1 + 40, y0)
        magnifier = poll(self.magnifier, "the magnifier")
        self.settle()
        # Room for the line's label beyond its end and the box's under it.
        shown = [harness.Rect(x0, y1, x1 - x0 + 120, y0 - y1, True),
                 harness.Rect(box.x, box.y, box.w, box.h + 24, True), self.x.geometry(magnifier)]
        self.save("bench-line-box.png", bounding(shown))

        self.x.key("s")
        left, top, right, bottom = test_bench.INSIDE
        self.x.move(test_bench.SPACING_AT[0] - 20, test_bench.SPACING_AT[1])
        self.x.move(*test_bench.SPACING_AT)
        magnifier = poll(self.magnifier, "the magnifier")
        self.settle()
        frame = harness.Rect(left - 1, top - 1, right - left + 2, bottom - top + 2, True)
        self.save("bench-spacing.png", bounding([frame, self.x.geometry(magnifier)]))
        self.x.key("Escape")
        poll(lambda: self.x.find_window(SCREEN_W, SCREEN_H) is None, "the bench to go")


def take(out, shots, **session_options):
    """Runs `shots` (a Shots method) in a session of its own with a fresh program directory."""
    workdir = tempfile.mkdtemp(prefix="tessery-shots-")
    session = harness.XSession(workdir, **session_options)
    try:
        session.start()
        # A desktop-like background, so the pictures show the ruler over something.
        session.run("xsetroot", "-solid", "#3a6ea5")
        directory = os.path.join(workdir, "program")
        os.mkdir(directory)
        shots(Shots(session, harness.Program(session, directory), out))
    finally:
        session.stop()
        shutil.rmtree(workdir, ignore_errors=True)


def main():
    program = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                              os.path.join(ROOT, "build", "tessery-ruler"))
    out = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else
                          os.path.join(ROOT, "help", "images"))
    os.makedirs(out, exist_ok=True)
    harness.PROGRAM = program
    take(out, Shots.run)
    take(out, Shots.scaled_ruler, xft_dpi=192, desktop=SCALED_DESKTOP)


if __name__ == "__main__":
    main()
