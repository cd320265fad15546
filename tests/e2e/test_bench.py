"""The measuring bench of the real program on a drawn desktop, under openbox and under icewm with
its taskbar: opened with F and with `tessery-ruler --measure` (in the running ruler, or in one it
starts), each tool, the copied text, the saved picture's pixels, and Esc bringing the ruler back.
"""

import glob
import os

import clipboard
import harness
from harness import (BACKGROUND, BLACK, OPENBOX, RED, SCREEN_H, SCREEN_W, TITLE, Program,
                     XSession, expect, poll, start_session)
from test_desktops import DESKTOPS

WHITE = (255, 255, 255)
# A black frame drawn around a plain 300 x 200 area, clear of where the ruler stands.
INSIDE = (100, 400, 400, 600)  # left, top, right, bottom (right and bottom excluded)
# A slanted line drawn up and to the right, and a box, on the plain background.
LINE = ((560, 700), (800, 520))
BOX = ((600, 250), (700, 300))
SPACING_AT = (250, 500)
COPIED = ("300 px\nΔx=240 px, Δy=180 px, θ=36.9°\n\n"
          "W=100 px, H=50 px\n\n"
          "W=300 px, H=200 px")


def framed_bitmap(path):
    """An XBM one screen large whose set bits (the frame) show in the foreground."""
    left, top, right, bottom = INSIDE
    row_bytes = (SCREEN_W + 7) // 8
    bits = bytearray(row_bytes * SCREEN_H)
    for y in range(top - 1, bottom + 1):
        for x in range(left - 1, right + 1):
            if x in (left - 1, right) or y in (top - 1, bottom):
                bits[y * row_bytes + x // 8] |= 1 << (x % 8)
    values = [f"0x{b:02x}" for b in bytes(bits)]
    lines = [", ".join(values[i:i + 12]) for i in range(0, len(values), 12)]
    with open(path, "w") as f:
        f.write(f"#define frame_width {SCREEN_W}\n#define frame_height {SCREEN_H}\n"
                "static unsigned char frame_bits[] = {\n" + ",\n".join(lines) + "};\n")


class FramedSession(XSession):
    """An X session whose root shows the frame, drawn before the window manager starts. (A
    compositing manager, as xfwm4's and metacity's, paints its own background over the root's.)"""

    def start_desktop(self):
        bitmap = os.path.join(self.workdir, "frame.xbm")
        framed_bitmap(bitmap)
        self.run("xsetroot", "-bitmap", bitmap, "-fg", "black",
                 "-bg", "#%02x%02x%02x" % BACKGROUND)
        super().start_desktop()


class BenchScenarios(harness.RulerTest):
    """The scenarios; a subclass per desktop gives `desktop`."""

    desktop = None

    def setUp(self):
        self.x = start_session(FramedSession, self.addCleanup, desktop=self.desktop)
        self.workdir = self.x.workdir
        self.programdir = os.path.join(self.workdir, "program")
        os.mkdir(self.programdir)
        self.program = Program(self.x, self.programdir)

    # --- helpers -------------------------------------------------------------------------

    def bench(self):
        """The bench's window once it covers the screen, with the ruler gone."""
        window = poll(lambda: self.program.ended() or self.x.find_window(SCREEN_W, SCREEN_H),
                      "the bench over the screen", details=self.program.details)
        poll(lambda: not any(self.x.geometry(w) and self.x.geometry(w).viewable
                             for w in self.x.windows(TITLE)),
             "the ruler to step aside", details=self.program.details)
        return window

    def open_with_f(self):
        self.x.activate(self.ruler)
        self.hover_body(300, 70)

        def opened():
            self.program.ended()
            if self.x.find_window(SCREEN_W, SCREEN_H):
                return True
            self.x.key("f")
            return False
        poll(opened, "F to open the bench", interval=1.0, details=self.program.details)
        return self.bench()

    def second_start(self, *args):
        """Starts the program file again, as a desktop shortcut would, and gives its status."""
        env = self.x.env(**self.x.PROGRAM_ENV)
        process = self.x.spawn([self.program.path, *args], "second-start.log", env=env,
                               cwd=self.programdir)
        poll(lambda: process.poll() is not None, "the second start to end",
             details=lambda: self.x.log("second-start.log") + self.program.details())
        return process.returncode

    def ruler_back(self):
        poll(lambda: self.x.find_window(SCREEN_W, SCREEN_H) is None, "the bench to go",
             details=self.program.details)
        window, _ = self.program.ruler()
        return window

    def leave(self):
        self.x.key("Escape")
        return self.ruler_back()

    def measure_each_tool(self):
        """Lays a line, a box and a spacing, and checks what Ctrl+C copies."""
        self.x.drag(*LINE)
        self.x.key("b")
        self.x.drag(*BOX)
        self.x.key("s")
        self.x.move(SPACING_AT[0] - 20, SPACING_AT[1])
        self.x.move(*SPACING_AT)
        self.x.click(*SPACING_AT)
        self.assertEqual(clipboard.copy(self.x, "ctrl+c", self.program.details), COPIED)

    # --- scenarios -----------------------------------------------------------------------

    def test_f_opens_the_bench_where_each_tool_measures_and_the_picture_is_saved(self):
        self.start_program()
        self.open_with_f()
        self.measure_each_tool()

        # Ctrl+S: a new PNG in ~/Pictures, the frozen screen with the measurements on it.
        pictures = os.path.join(self.workdir, "Pictures")
        self.x.key("ctrl+s")
        saved = poll(lambda: glob.glob(os.path.join(pictures, "Measurements *.png")),
                     "the picture to be saved", details=self.program.details)
        self.assertEqual(len(saved), 1, saved)
        picture = harness.Image(self.x.run("convert", saved[0], "-depth", "8", "ppm:-",
                                           binary=True))
        self.assertEqual((picture.width, picture.height), (SCREEN_W, SCREEN_H))
        bad = []
        left, top, right, bottom = INSIDE
        for x, y, wanted, what in (
                (*LINE[0], RED, "the line's start "),
                (*BOX[0], RED, "the box's corner "),
                (BOX[1][0] - 1, BOX[1][1] - 1, RED, "the box's last corner "),
                ((BOX[0][0] + BOX[1][0]) // 2, BOX[0][1] + 10, BACKGROUND, "inside the box "),
                (left + 10, SPACING_AT[1], RED, "the spacing's level beam "),
                (SPACING_AT[0], bottom - 10, RED, "the spacing's upright beam "),
                (left - 1, top + 10, BLACK, "the drawn frame "),
                (left + 10, top + 10, BACKGROUND, "the plain area "),
                (SCREEN_W - 10, 40, BACKGROUND, "the untouched background ")):
            expect(bad, picture, x, y, wanted, what)
        self.assertEqual(bad, [])

        self.leave()
        self.assertFalse(self.magnifier())

    def test_save_as_shows_its_dialog_above_the_bench_and_saves_where_told(self):
        self.start_program()
        bench = self.open_with_f()
        self.x.drag(*LINE)
        frozen = self.x.picture(str(bench))
        self.x.key("ctrl+shift+s")
        dialog = poll(lambda: self.x.windows("Save Picture"), "the Save As dialog",
                      details=self.program.details)[0]
        rect = poll(lambda: self.x.geometry(dialog), "the dialog's place")

        # The bench stands above every placed window; while the dialog is open it steps below.
        def in_sight():
            screen = self.x.screenshot()
            differing = sum(screen(x, y) != frozen(x, y)
                            for y in range(rect.y, rect.y + rect.h, 4)
                            for x in range(rect.x, rect.x + rect.w, 4))
            return differing * 16 * 2 > rect.w * rect.h
        poll(in_sight, "the dialog in sight over the bench", details=self.program.details)

        chosen = os.path.join(self.workdir, "chosen.png")
        self.x.xdotool("type", "--delay", "20", chosen)
        self.x.key("Return")
        poll(lambda: os.path.exists(chosen), "the picture saved where told",
             details=self.program.details)
        # And the bench is back on top, measuring.
        poll(lambda: not self.x.windows("Save Picture"), "the dialog to close")
        self.assertEqual(self.x.find_window(SCREEN_W, SCREEN_H), bench)
        self.leave()

    def test_measure_on_the_command_line_opens_the_bench_in_the_running_ruler(self):
        self.start_program()
        self.x.move(SCREEN_W // 2, SCREEN_H // 2)
        self.assertEqual(self.second_start("--measure"), 0, self.x.log("second-start.log"))
        self.bench()
        self.x.drag(*LINE)
        self.assertEqual(clipboard.copy(self.x, "ctrl+c", self.program.details),
                         COPIED.split("\n\n")[0])
        self.leave()
        # A plain second start leaves the one ruler standing, and no start wrote any settings.
        self.assertEqual(self.second_start(), 0, self.x.log("second-start.log"))
        self.assertEqual(len(self.x.windows(TITLE)), 1)
        self.assertFalse(os.path.exists(self.program.options_path))
        self.assertIsNone(self.program.process.poll())

    def test_starts_at_once_give_one_ruler(self):
        env = self.x.env(**self.x.PROGRAM_ENV)
        starts = [self.x.spawn([self.program.path, *args], f"start-{n}.log", env=env,
                               cwd=self.programdir)
                  for n, args in enumerate(([], [], ["--measure"]))]
        # One is the ruler; the others hand their command to it and end.
        poll(lambda: sum(start.poll() is None for start in starts) == 1,
             "all starts but one to end",
             details=lambda: "".join(self.x.log(f"start-{n}.log") for n in range(3)))
        self.assertEqual(sorted(start.returncode for start in starts if start.poll() is not None),
                         [0, 0])
        poll(lambda: len(self.x.windows(TITLE)) == 1 or self.x.find_window(SCREEN_W, SCREEN_H),
             "the one ruler or its bench to show")
        self.assertLessEqual(len(self.x.windows(TITLE)), 1)

    def test_measure_on_the_command_line_starts_a_ruler_when_none_runs(self):
        self.program.args = ["--measure"]
        self.program.start()
        self.bench()
        self.x.drag(*LINE)
        self.ruler = self.leave()


class Bench_openbox(BenchScenarios):
    desktop = OPENBOX


class Bench_icewm(BenchScenarios):
    desktop = next(d for d in DESKTOPS if d.name == "icewm")


del BenchScenarios

if __name__ == "__main__":
    harness.main()
