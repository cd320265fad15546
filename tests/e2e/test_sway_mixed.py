"""The ruler in headless sway on two monitors side by side at different scales: HEADLESS-1 at
100 % and HEADLESS-2 at 200 %, each 1280 x 800 desktop pixels as X has them. Each monitor's scale
counts on its own: a length reads its monitor's device pixels (px) and the window's own desktop
pixels (dp), and the magnifier and a frozen screen show every device pixel of the monitor they
stand on."""

import harness
from device_pixels import DevicePixelChecks
from test_sway import RULER, SwayTest, options
from wayland import OUTPUT_H, OUTPUT_W


class MixedScales(DevicePixelChecks, SwayTest):
    beside_scale = 2

    def ruler_on(self, output, window=None):
        """The ruler's window and place once it stands at RULER's place on `output`: moved
        there by sway, as a person's drag would, when `window` is given. The checks turn to
        that output."""
        place = (output.left + RULER[0], *RULER[1:])
        if window is None:
            window, _ = self.program.ruler(RULER[2:])
        else:
            self.sway.swaymsg(f"[id={window}]", "move", "absolute", "position",
                              str(place[0]), str(place[1]))
        self.wait_for_geometry(window, place, f"the ruler at its place on {output.name}")
        self.output = output
        # The pointer rests in the output's far corner, clear of the ruler and the magnifier.
        self.sway.move(output.left + OUTPUT_W - 2, OUTPUT_H - 2)
        return window, place

    def there_and_back(self):
        """The monitors the ruler visits, with a name for each visit: the first, the scaled one
        and the first again, so that nothing of one monitor's scale stays behind on the other."""
        first, scaled = self.sway.outputs
        return ((first.name, first), (scaled.name, scaled), (f"back on {first.name}", first))

    def test_a_length_reads_the_device_pixels_of_the_monitor_under_it(self):
        self.start_program(options(RULER[0], RULER[1], False))
        window = None
        for visit, output in self.there_and_back():
            with self.subTest(visit):
                window, ruler = self.ruler_on(output, window)
                length = self.device(ruler[2])
                self.assertEqual(self.ruler_in_device_pixels(ruler), length)
                self.sway.key("p")
                self.assertEqual(self.reading(), f"{length} px")
                self.sway.key("d")
                self.assertEqual(self.reading(), f"{ruler[2]} dp")

    def test_the_magnifier_shows_every_device_pixel_of_the_monitor_under_it(self):
        self.start_program(options(RULER[0], RULER[1], True))
        # Both monitors show the pattern before the magnifier first reads the screen: sway
        # redraws every monitor's background whenever one changes, and a background changed
        # while the magnifier streams is a case of its own.
        self.sway.move(2 * OUTPUT_W - 2, OUTPUT_H - 2)
        screens = {}
        for output in self.sway.outputs:
            self.output = output
            screens[output.name] = self.show_the_pattern()
        window = None
        for visit, output in self.there_and_back():
            with self.subTest(visit):
                window, ruler = self.ruler_on(output, window)
                self.magnified_beside_the_top_edge(ruler, screens[output.name])

    def test_a_freeze_on_the_scaled_monitor_shows_its_every_device_pixel(self):
        scaled = self.sway.outputs[1]
        self.start_program(options(scaled.left + RULER[0], RULER[1], False))
        _, ruler = self.ruler_on(scaled)
        self.each_freeze_at_every_device_pixel(ruler)


if __name__ == "__main__":
    harness.main()
