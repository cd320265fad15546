"""Settings that survive a restart, the on-top switch of the menu, and a save that fails."""

import os
import signal

import harness
from harness import BLACK, WHITE, expect, is_dark, poll

# Qt gives the window manager the opacity as a fraction of 0xFFFFFFFF.
OPACITY_20_PERCENT = 204 / 255 * 0xFFFFFFFF
KEY_ORDER = ["Orientation", "Left", "Top", "Width", "Height", "PreviousWidth", "PreviousHeight",
             "Measurement", "AlwaysOnTop", "ShowMagnifier", "Color", "Transparency"]


def read_options(path):
    with open(path, "rb") as f:
        lines = f.read().decode("latin-1").split("\r\n")
    assert lines[0] == "[Options]", lines
    return [tuple(line.split("=", 1)) for line in lines[1:] if line]


def vertical_inch_scale(image, left, top):
    """Mismatches of a vertical ruler's left edge against an inch scale at 96 pixels per inch."""
    bad = []
    for k in range(1, 29):  # an eighth of an inch is 12 pixels
        length = 16 if k % 8 == 0 else 12 if k % 4 == 0 else 8
        for x in range(1, 16):
            expect(bad, image, left + x, top + 12 * k, BLACK if x < length else WHITE,
                   f"eighth {k} ")
        for y in range(12 * k - 11, 12 * k):
            expect(bad, image, left + 3, top + y, WHITE, "between eighths ")
    return bad


class Options(harness.RulerTest):

    def opacity(self):
        value = self.x.prop(self.ruler, "_NET_WM_WINDOW_OPACITY")
        return int(value.split("=")[1]) if "=" in value else None

    def has_opacity_20_percent(self):
        value = self.opacity()
        return value is not None and abs(value - OPACITY_20_PERCENT) < 0xFFFFFFFF / 1000

    def on_top(self):
        return "_NET_WM_STATE_ABOVE" in self.x.prop(self.ruler, "_NET_WM_STATE")

    def test_orientation_unit_size_place_and_transparency_survive_a_restart(self):
        self.start_program()
        self.wait_for_rect((262, 134, 500, 100))
        self.x.activate(self.ruler)
        self.park_pointer()
        self.x.key("v")
        self.wait_for_rect((262, 134, 100, 350))
        self.x.key("p", "i", "plus", "plus")
        poll(self.has_opacity_20_percent, "20% transparency",
             details=lambda: f"; opacity is {self.opacity()}")
        self.x.click(*self.at(50, 130))  # Close, at the foot of the column
        self.assertEqual(self.program.wait_for_exit(), 0)

        options = read_options(self.program.options_path)
        self.assertEqual([key for key, _ in options], KEY_ORDER)
        self.assertEqual(dict(options), {
            "Orientation": "1", "Left": "262", "Top": "134", "Width": "100", "Height": "350",
            "PreviousWidth": "500", "PreviousHeight": "350", "Measurement": "2",
            "AlwaysOnTop": "1", "ShowMagnifier": "1", "Color": "clWhite", "Transparency": "20"})

        # Without the file a vertical ruler would stand at (462, 9): the place is the saved one.
        self.start_program()
        self.wait_for_rect((262, 134, 100, 350))
        poll(self.has_opacity_20_percent, "the restored transparency",
             details=lambda: f"; opacity is {self.opacity()}")
        poll(self.on_top, "the restored on-top state")
        self.park_pointer()
        self.wait_for_picture(lambda im: vertical_inch_scale(im, 262, 134),
                              "the restored inch scale")

    def test_always_on_top_from_the_menu_keeps_the_window_mapped(self):
        self.start_program()
        self.wait_for_rect((262, 134, 500, 100))
        poll(self.on_top, "the ruler on top at start")
        events = self.x.watch_events(self.ruler)
        for wanted in (False, True):
            # Two right presses on one spot within the double-click time open no second menu;
            # the hover between them moves the pointer away and back, which ends that.
            self.hover_body(250, 50)
            self.x.xdotool("click", 3)
            menu = poll(lambda: [w for w in self.x.windows() if w != self.ruler],
                        "the popup menu to map", details=self.program.details)[0]
            self.x.key(*["Down"] * harness.MENU_DOWNS["Always on Top"], "Return")
            poll(lambda: self.on_top() == wanted, f"on top to become {wanted}",
                 details=lambda: "; " + self.x.prop(self.ruler, "_NET_WM_STATE"))
            poll(lambda: menu not in self.x.windows(), "the menu to close")
            self.assertTrue(self.rect().viewable)
            self.assertIn(self.ruler, self.x.windows())
        recorded = events()
        self.assertNotIn("UnmapNotify", recorded)
        self.assertNotIn("DestroyNotify", recorded)

    def test_unwritable_options_file_is_reported_and_the_program_still_ends(self):
        os.mkdir(self.program.options_path)  # a directory where the file should be
        self.start_program()
        self.wait_for_rect((262, 134, 500, 100))
        self.x.click(*self.at(130, 50))

        def message_box():
            for window in self.x.windows():
                if "_NET_WM_WINDOW_TYPE_DIALOG" in self.x.prop(window, "_NET_WM_WINDOW_TYPE"):
                    return window
            return None
        box = poll(message_box, "the error message box", details=self.program.details)
        self.assertFalse(self.rect().viewable)
        self.assertIsNone(self.program.process.poll())
        rect = self.rect(box)

        def message_line(image):
            # The message is one long line of text above the button, right of the icon.
            columns = [x for x in range(rect.x + 50, rect.x + rect.w)
                       if any(is_dark(image(x, y)) for y in range(rect.y, rect.y + rect.h // 2))]
            span = columns[-1] - columns[0] if columns else 0
            return [] if span > 200 else [f"text spans {span} pixels"]
        # Its words are checked where the window runs offscreen; here it must be seen.
        self.wait_for_picture(message_line, "the message text")
        self.x.activate(box)
        self.x.key("Return")
        self.assertEqual(self.program.wait_for_exit(), 0)
        self.assertTrue(os.path.isdir(self.program.options_path))

    def test_a_stop_signal_that_cannot_save_says_so_on_stderr_and_ends(self):
        # A read-only file stays read-only, also to root.
        with open(self.program.options_path, "w") as f:
            f.write("[Options]\r\nWidth=640\r\n")
        os.chmod(self.program.options_path, 0o444)
        self.start_program()
        self.wait_for_rect((192, 134, 640, 100))
        self.program.process.send_signal(signal.SIGTERM)
        self.assertEqual(self.program.wait_for_exit(), 0)
        self.assertIn(f"Unable to write to {self.program.options_path}",
                      self.x.log(self.program.log_name))
        with open(self.program.options_path, "rb") as f:
            self.assertEqual(f.read(), b"[Options]\r\nWidth=640\r\n")


if __name__ == "__main__":
    harness.main()
