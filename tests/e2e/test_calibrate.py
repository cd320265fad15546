"""A calibration stored for one monitor changes centimetres on that monitor only.

Xvfb with two RandR monitors side by side, each reporting its own millimetres: A at the left,
1024 x 768 reported as 270 mm wide, and B at the right, 1024 x 768 reported as 340 mm wide. The
options file calibrates B to 256 mm, 4 pixels a millimetre. The ruler's length, 500 pixels,
copied with Ctrl+C, reads in the centimetres of the monitor it stands on.
"""

import clipboard
import harness

WIDTH, HEIGHT = 1024, 768


class Calibrate(harness.RulerTest):

    desktop = harness.Desktop(
        "two_monitors_side_by_side", harness.OPENBOX.wm, screen=(2 * WIDTH, HEIGHT),
        monitors=[harness.Monitor("A", 0, 0, WIDTH, HEIGHT, 270, 203, primary=True),
                  harness.Monitor("B", WIDTH, 0, WIDTH, HEIGHT, 340, 255)])

    def start_in_centimetres(self, left, calibration):
        with open(self.program.options_path, "w", newline="") as f:
            f.write(f"[Options]\r\nMeasurement=1\r\nLeft={left}\r\nTop=300\r\nAlwaysOnTop=0\r\n"
                    + calibration)
        self.start_program()
        self.wait_for_rect((left, 300, 500, 100))
        self.x.activate(self.ruler)

    def length(self):
        """The ruler's length as Ctrl+C copies it."""
        return clipboard.copy(self.x, "ctrl+c", self.program.details)

    def move_to(self, left):
        self.x.xdotool("windowmove", self.ruler, left, 300)
        self.wait_for_rect((left, 300, 500, 100))

    def test_the_calibrated_monitor_reads_its_own_centimetres_and_the_other_keeps_its_own(self):
        self.start_in_centimetres(WIDTH + 200, "[Calibration]\r\nB@1024x768=256.000x192.000\r\n")
        self.assertEqual(self.length(), "12.5 cm")  # 500 pixels at 4 a millimetre
        self.move_to(200)
        self.assertEqual(self.length(), "13.2 cm")  # A as reported: 500 / (1024 / 270 mm)
        self.move_to(WIDTH + 200)
        self.assertEqual(self.length(), "12.5 cm")

    def test_without_a_calibration_each_monitor_reads_its_reported_size(self):
        self.start_in_centimetres(WIDTH + 200, "")
        self.assertEqual(self.length(), "16.6 cm")  # B as reported: 500 / (1024 / 340 mm)


if __name__ == "__main__":
    harness.main()
