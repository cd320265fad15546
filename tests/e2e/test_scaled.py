"""Scaled desktops on X11: the ruler at the scale the desktop publishes (Xft.dpi set with xrdb,
KDE's QT_SCREEN_SCALE_FACTORS in both its forms), its labels drawn at that scale, and its
readings in device pixels (px) and desktop pixels (dp)."""

import os

import clipboard
import harness
from harness import is_dark, poll

UHD = harness.Desktop("openbox_3840x2160", ["openbox", "--sm-disable"], screen=(3840, 2160))
QHD = harness.Desktop("openbox_2560x1440", ["openbox", "--sm-disable"], screen=(2560, 1440))
FULL_HD = harness.Desktop("openbox_1920x1080", ["openbox", "--sm-disable"], screen=(1920, 1080))


def scaled(pixels, scale):
    """A 100 % measure at a scale, rounded to whole pixels with halves to the even one."""
    return round(pixels * scale)


def centred(screen, size):
    """Where the ruler first appears: centred across the screen, 200 pixels above its middle."""
    (sw, sh), (w, h) = screen, size
    return (sw - w) // 2, (sh - h) // 2 - 200, w, h


def label_height(image, position, strip, font):
    """Rows from the first to the last dark one of the top-edge label centred on `position`."""
    rows = [y for y in range(strip, strip + font + 4)
            if any(is_dark(image(x, y)) for x in range(position - 2 * font, position + 2 * font))]
    return rows[-1] - rows[0] + 1 if rows else 0


class ScaledTest(harness.RulerTest):

    def start_at(self, size, **env):
        self.program.start(**env)
        self.ruler, _ = self.program.ruler()
        self.wait_for_rect(centred(self.desktop.screen, size))
        self.x.activate(self.ruler)
        self.park_pointer()

    def park_pointer(self):
        w, h = self.desktop.screen
        self.x.move(w - 2, h - 2)

    def reading(self):
        return clipboard.copy(self.x, "ctrl+c", self.program.details)

    def label_height(self, strip, font):
        return label_height(self.x.picture(str(self.ruler)), 100, strip, font)

    def restart(self, dpi, size):
        """Ends the ruler, sets the desktop's Xft.dpi and starts afresh, without options."""
        if self.program.process:
            self.program.end()
            os.remove(self.program.options_path)
        self.x.run("xrdb", "-merge", input=f"Xft.dpi: {dpi}\n")
        self.start_at(size)

    def magnifier_text_height(self, scale):
        """Shows the magnifier from the ruler's top edge at `scale`, checks its size, and gives
        the rows of its readout's text ("301 px")."""
        size = (scaled(206, scale), scaled(300, scale))
        window, _ = self.program.magnifier(at=self.at(301, 2), size=size)
        picture = self.x.picture(str(window))
        left, top = scaled(1, scale), scaled(208, scale)
        right, bottom = scaled(205, scale), scaled(228, scale)
        rows = [y for y in range(top, bottom)
                if any(is_dark(picture(x, y)) for x in range(left, right))]
        self.park_pointer()
        return rows[-1] - rows[0] + 1 if rows else 0

    def check_magnifier_text_scales(self, dpi, size):
        """The magnifier at 100 % and at Xft.dpi `dpi`: its window and its readout's text
        `dpi` / 96 times as large."""
        self.restart(96, (500, 100))
        at100 = self.magnifier_text_height(1)
        self.assertGreater(at100, 5)
        self.restart(dpi, size)
        scale = dpi / 96
        at_scale = self.magnifier_text_height(scale)
        # Whole-pixel font heights; each of the text's two edges may round by a row.
        self.assertLessEqual(abs(at_scale - round(at100 * scale)), 2,
                             f"{at_scale} rows at {dpi} dpi, {at100} at 96")


class XftDpi192(ScaledTest):
    desktop = UHD

    def test_labels_twice_as_high_and_readings_in_device_and_desktop_pixels(self):
        self.restart(96, (500, 100))
        self.assertEqual(self.reading(), "500 px")
        at100 = self.label_height(16, 13)
        self.assertGreater(at100, 5)

        self.restart(192, (1000, 200))
        self.assertEqual(self.reading(), "1000 px")
        self.x.key("d")
        self.assertEqual(self.reading(), "500 dp")
        self.x.key("p")
        at200 = self.label_height(32, 26)
        # The font's pixel height is exactly twice; the rasteriser may round each of the
        # glyphs' two edges by a row (9.4 rows at 13 pixels come out 9, at 26 pixels 20).
        self.assertLessEqual(abs(at200 - 2 * at100), 2, f"{at200} rows at 200 %, {at100} at 100 %")

    def test_a_stored_length_below_the_scaled_minimum_is_raised_and_saved_in_device_pixels(self):
        self.x.run("xrdb", "-merge", input="Xft.dpi: 192\n")
        with open(self.program.options_path, "w", newline="") as f:
            f.write("[Options]\r\nWidth=320\r\nLeft=100\r\nTop=100\r\nAlwaysOnTop=0\r\n")
        self.program.start()
        self.ruler, _ = self.program.ruler()
        self.wait_for_rect((100, 100, 600, 200))
        self.x.activate(self.ruler)
        self.x.key("alt+F4")
        self.program.wait_for_exit()
        with open(self.program.options_path, newline="") as f:
            self.assertIn("Width=600\r\n", f.read())


    def test_the_magnifier_twice_as_large_with_its_text_twice_as_high(self):
        self.check_magnifier_text_scales(192, (1000, 200))

    def menu_size(self, size):
        """Opens the menu on the ruler's body and gives its window's width and height."""
        self.x.move(*self.at(size[0] * 3 // 5, size[1] // 2))
        self.x.xdotool("click", 3)
        menu = poll(lambda: [w for w in self.x.windows() if w != self.ruler], "the menu",
                    details=self.program.details)[0]
        geometry = self.x.geometry(menu)
        self.x.key("Escape")
        poll(lambda: menu not in self.x.windows(), "the menu to close")
        return geometry.w, geometry.h

    def test_the_menu_twice_as_large_its_text_scaled_once(self):
        self.restart(96, (500, 100))
        at100 = self.menu_size((500, 100))
        self.restart(192, (1000, 200))
        at200 = self.menu_size((1000, 200))
        # Its width is its longest caption and shortcut: twice as wide text, not four times as
        # wide (Qt itself reads Xft.dpi for the sizes of point fonts). Its rows are twice as
        # high, the room around their text too.
        self.assertLessEqual(abs(at200[0] - 2 * at100[0]), 8,
                             f"{at200} pixels at 200 %, {at100} at 100 %")
        self.assertLessEqual(abs(at200[1] - 2 * at100[1]), 2 * at100[1] // 12,
                             f"{at200} pixels at 200 %, {at100} at 100 %")


class XftDpi144(ScaledTest):
    desktop = FULL_HD
    xft_dpi = 144

    def test_first_start_at_one_and_a_half_times_reading_device_and_desktop_pixels(self):
        self.start_at((750, 150))
        self.assertEqual(self.reading(), "750 px")
        self.x.key("d")
        self.assertEqual(self.reading(), "500 dp")
        self.x.key("p")


class XftDpi144Qhd(XftDpi144):
    desktop = QHD

    def test_first_start_at_one_and_a_half_times_reading_device_and_desktop_pixels(self):
        super().test_first_start_at_one_and_a_half_times_reading_device_and_desktop_pixels()
        self.check_magnifier_text_scales(144, (750, 150))


class KdeScreenScaleFactors(ScaledTest):
    desktop = FULL_HD

    def test_both_forms_of_the_per_screen_list(self):
        for value, size in (("screen=1.5;", (750, 150)), ("2", (1000, 200)),
                            ("other=2", (500, 100))):
            with self.subTest(value=value):
                self.start_at(size, QT_SCREEN_SCALE_FACTORS=value)
                self.x.key("d")
                self.assertEqual(self.reading(), "500 dp")
                self.program.end()
                os.remove(self.program.options_path)


if __name__ == "__main__":
    harness.main()
