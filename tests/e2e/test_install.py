"""The ruler as a Linux program: installed or portable, run by an ordinary user.

Where the settings go (the user's ~/.config for an installed program, beside a portable copy),
how the save treats links, read-only files and folders, odd folder names and very long paths,
the signals of a logout or Ctrl+C, a lost X server, no display at all, and F1.

The installed program is TESSERY_INSTALLED_PROGRAM when set (CI sets /usr/bin/tessery-ruler
after installing the package); otherwise `cmake --install` puts the build into a fresh prefix
that the user cannot write, as a system folder is.
"""

import os
import signal
import stat
import subprocess
import tempfile
import urllib.parse
import urllib.request

import harness
from harness import poll

INSTALLED = os.environ.get("TESSERY_INSTALLED_PROGRAM")
KEYS = {"Orientation", "Left", "Top", "Width", "Height", "PreviousWidth", "PreviousHeight",
        "Measurement", "AlwaysOnTop", "ShowMagnifier", "Color", "Transparency"}
# Records what the program asks the desktop to open, one argument a line.
STAND_IN_XDG_OPEN = """#!/bin/sh
printf '%s\\n' "$1" >> "$TESSERY_OPENED"
"""


def read_options(path):
    with open(path, "rb") as f:
        lines = f.read().decode("latin-1").split("\r\n")
    assert lines[0] == "[Options]", lines
    return dict(line.split("=", 1) for line in lines[1:] if line)


class InstallTest(harness.RulerTest):

    def setUp(self):
        super().setUp()
        self.user = harness.account()
        os.chmod(self.workdir, 0o755)
        self.home = os.path.join(self.workdir, "home")
        os.mkdir(self.home)
        harness.give_to(self.user, self.home, self.programdir)
        self.opened = os.path.join(self.home, "opened")
        bin_dir = os.path.join(self.workdir, "stand-in-bin")
        os.mkdir(bin_dir)
        with open(os.path.join(bin_dir, "xdg-open"), "w") as f:
            f.write(STAND_IN_XDG_OPEN)
        os.chmod(os.path.join(bin_dir, "xdg-open"), 0o755)
        # No desktop applications but a web browser: F1 has no CHM viewer to hand the file to,
        # and the HTML guide has something to show it.
        applications = os.path.join(self.home, "data", "applications")
        os.makedirs(applications)
        with open(os.path.join(applications, "browser.desktop"), "w") as f:
            f.write("[Desktop Entry]\nType=Application\nName=Browser\nExec=true %u\n"
                    "MimeType=text/html;\n")
        self.env = {"HOME": self.home, "XDG_CONFIG_HOME": None, "TESSERY_OPENED": self.opened,
                    "PATH": bin_dir + os.pathsep + os.environ.get("PATH", "/usr/bin:/bin"),
                    "XDG_DATA_HOME": os.path.join(self.home, "data"),
                    "XDG_DATA_DIRS": os.path.join(self.home, "data-dirs"),
                    "XDG_RUNTIME_DIR": None}

    def portable(self, directory=None):
        """A copy of the program in a folder of the user's."""
        self.program = harness.Program(self.x, directory or self.programdir, user=self.user,
                                       env=self.env)
        return self.program

    def installed(self):
        if INSTALLED:
            path = INSTALLED
        else:
            prefix = os.path.join(self.workdir, "prefix")
            build = os.path.dirname(harness.PROGRAM)
            subprocess.run(["cmake", "--install", build, "--prefix", prefix], check=True,
                           capture_output=True, timeout=120)
            # The user may not write a system folder; nor here, whoever runs the tests.
            os.chmod(os.path.join(prefix, "lib", "tessery-ruler"), 0o555)
            self.addCleanup(os.chmod, os.path.join(prefix, "lib", "tessery-ruler"), 0o755)
            path = os.path.join(prefix, "bin", "tessery-ruler")
        self.program = harness.Program(self.x, self.home, installed=path, user=self.user,
                                       env=self.env)
        return self.program

    def close_with_button(self):
        self.x.click(*self.at(130, 50))  # Close, on a horizontal ruler

    def message_box(self):
        for window in self.x.windows():
            if "_NET_WM_WINDOW_TYPE_DIALOG" in self.x.prop(window, "_NET_WM_WINDOW_TYPE"):
                return window
        return None

    def move_ruler_and_close(self):
        """Nudges the ruler 10 pixels right and closes it; returns the saved Left it expects."""
        self.start_program()
        self.wait_for_rect((262, 134, 500, 100))
        self.x.activate(self.ruler)
        self.x.move(*self.at(250, 50))
        self.x.key("ctrl+Right")
        self.wait_for_rect((272, 134, 500, 100))
        self.close_with_button()
        self.assertEqual(self.program.wait_for_exit(), 0, self.program.details())
        self.assertIsNone(self.message_box())
        return "272"

    # --- where the settings go -----------------------------------------------------------

    def test_installed_program_keeps_its_settings_in_the_users_config_folder(self):
        program = self.installed()
        private = os.path.dirname(os.path.realpath(program.path))
        for empty_or_unset in (None, ""):
            with self.subTest(XDG_CONFIG_HOME=empty_or_unset):
                self.env["XDG_CONFIG_HOME"] = empty_or_unset
                config = os.path.join(self.home, ".config")
                subprocess.run(["rm", "-rf", config], check=True)
                left = self.move_ruler_and_close()
                options = os.path.join(config, "tessery-ruler", "Options.ini")
                self.assertEqual(read_options(options)["Left"], left)
                self.assertEqual(set(read_options(options)), KEYS)
                self.assertEqual(os.stat(options).st_uid, self.user.pw_uid)
                self.assertFalse(os.path.exists(os.path.join(private, "Options.ini")))
                # The next start reads them back.
                self.start_program()
                self.wait_for_rect((272, 134, 500, 100))
                self.close_with_button()
                self.assertEqual(self.program.wait_for_exit(), 0)

    def test_portable_copy_keeps_its_settings_beside_itself(self):
        self.portable()
        left = self.move_ruler_and_close()
        self.assertEqual(read_options(self.program.options_path)["Left"], left)
        self.assertFalse(os.path.exists(os.path.join(self.home, ".config")))

    def test_folder_names_that_are_not_utf8_and_paths_beyond_4095_bytes(self):
        # Latin-1 "café", which is no UTF-8.
        latin1 = os.path.join(self.home, os.fsdecode(b"caf\xe9"))
        os.mkdir(latin1)
        harness.give_to(self.user, latin1)
        self.portable(latin1)
        left = self.move_ruler_and_close()
        self.assertEqual(read_options(os.path.join(latin1, "Options.ini"))["Left"], left)

        # A folder deeper than the kernel will name in one path: reached step by step.
        fd = os.open(self.home, os.O_RDONLY)
        depth = 0
        while depth < 4200:
            os.mkdir("d" * 200, dir_fd=fd)
            inner = os.open("d" * 200, os.O_RDONLY, dir_fd=fd)
            os.close(fd)
            fd = inner
            depth += 201
        self.addCleanup(os.close, fd)
        with open(harness.PROGRAM if not INSTALLED else os.path.realpath(INSTALLED), "rb") as f:
            executable = f.read()
        out = os.open("tessery-ruler", os.O_WRONLY | os.O_CREAT, 0o755, dir_fd=fd)
        os.write(out, executable)
        os.close(out)
        deep = f"/proc/{os.getpid()}/fd/{fd}"
        harness.give_to(self.user, deep, os.path.join(deep, "tessery-ruler"))
        self.program = harness.Program(self.x, deep, installed="./tessery-ruler", user=self.user,
                                       env=self.env)
        self.start_program()
        self.wait_for_rect((262, 134, 500, 100))
        process = self.program.process
        os.kill(process.pid, signal.SIGTERM)
        self.assertEqual(process.wait(timeout=harness.TIMEOUT), 0)
        self.assertIn("Options.ini", os.listdir(deep))
        self.assertFalse(os.path.exists(os.path.join(self.home, ".config")))
        self.assertNotIn("Options.ini", os.listdir(self.home))

    # --- how the file is written ---------------------------------------------------------

    def test_a_link_is_written_through_and_stays(self):
        self.portable()
        target = os.path.join(self.home, "kept", "real.ini")
        os.mkdir(os.path.dirname(target))
        harness.give_to(self.user, os.path.dirname(target))
        os.symlink("../home/kept/real.ini", self.program.options_path)
        left = self.move_ruler_and_close()
        self.assertTrue(os.path.islink(self.program.options_path))
        self.assertEqual(read_options(target)["Left"], left)

    def test_a_read_only_file_is_refused_with_a_message_and_kept(self):
        self.portable()
        with open(self.program.options_path, "wb") as f:
            f.write(b"[Options]\r\nLeft=300\r\n")
        os.chmod(self.program.options_path, 0o444)
        self.start_program()
        self.wait_for_rect((300, 134, 500, 100))
        self.close_with_button()
        box = poll(self.message_box, "the message box", details=self.program.details)
        self.x.activate(box)
        self.x.key("Return")
        self.assertEqual(self.program.wait_for_exit(), 0)
        with open(self.program.options_path, "rb") as f:
            self.assertEqual(f.read(), b"[Options]\r\nLeft=300\r\n")
        self.assertEqual(stat.S_IMODE(os.stat(self.program.options_path).st_mode), 0o444)
        self.assertEqual(sorted(os.listdir(self.programdir)), ["Options.ini", "tessery-ruler"])

    def test_a_writable_file_in_a_read_only_folder_is_written_in_place(self):
        self.portable()
        with open(self.program.options_path, "wb") as f:
            f.write(b"[Options]\r\nLeft=300\r\n")
        harness.give_to(self.user, self.program.options_path)
        os.chmod(self.program.options_path, 0o640)
        inode = os.stat(self.program.options_path).st_ino
        os.chmod(self.programdir, 0o555)
        self.addCleanup(os.chmod, self.programdir, 0o755)
        self.start_program()
        self.wait_for_rect((300, 134, 500, 100))
        self.close_with_button()
        self.assertEqual(self.program.wait_for_exit(), 0)
        self.assertIsNone(self.message_box())
        self.assertEqual(set(read_options(self.program.options_path)), KEYS)
        info = os.stat(self.program.options_path)
        self.assertEqual((info.st_ino, stat.S_IMODE(info.st_mode)), (inode, 0o640))
        self.assertFalse(os.path.exists(os.path.join(self.home, ".config")))

    # --- stopping ------------------------------------------------------------------------

    def test_logout_and_ctrl_c_signals_close_and_save_like_the_close_button(self):
        self.portable()
        for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            with self.subTest(signal=number.name):
                if os.path.exists(self.program.options_path):
                    os.unlink(self.program.options_path)
                self.start_program()
                self.wait_for_rect((262, 134, 500, 100))
                self.x.activate(self.ruler)
                self.x.move(*self.at(250, 50))
                self.x.key("v")
                self.wait_for_rect((262, 134, 100, 350))
                self.program.process.send_signal(number)
                self.assertEqual(self.program.wait_for_exit(), 0, self.program.details())
                self.assertEqual(read_options(self.program.options_path)["Orientation"], "1")

    def test_a_lost_x_server_ends_the_program_without_a_crash(self):
        self.portable()
        self.start_program()
        self.wait_for_rect((262, 134, 500, 100))
        self.x.processes[0].kill()  # Xvfb, started first
        # A negative status would be a signal: an abort or a crash.
        self.assertGreaterEqual(self.program.wait_for_exit(), 0, self.program.details())

    def test_no_display_gives_one_line_and_status_1(self):
        program = self.installed()
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY",
                                                                  "QT_QPA_PLATFORM")}
        # The last: a Wayland display that is not there, which the toolkit finds out (in a
        # session's private folder, as Wayland has one).
        runtime = tempfile.mkdtemp(dir=self.workdir)
        for display, more in ((None, {}), ("", {}), (":999999", {}),
                              (None, {"QT_QPA_PLATFORM": "wayland", "XDG_RUNTIME_DIR": runtime,
                                      "WAYLAND_DISPLAY": "wayland-999999"})):
            with self.subTest(DISPLAY=display, **more):
                if display is not None:
                    env["DISPLAY"] = display
                result = subprocess.run([program.path], env={**env, **more}, capture_output=True,
                                        text=True, timeout=harness.TIMEOUT)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)
                self.assertTrue(result.stderr.startswith("tessery-ruler: "), result.stderr)

    # --- help ----------------------------------------------------------------------------

    def test_f1_opens_a_guide_that_exists(self):
        self.installed()
        self.start_program()
        self.wait_for_rect((262, 134, 500, 100))
        self.x.activate(self.ruler)
        self.x.key("F1")
        def recorded():
            if not os.path.exists(self.opened):
                return None
            with open(self.opened) as f:
                return f.read()
        opened = poll(recorded, "the guide to be opened", details=self.program.details)
        target = opened.splitlines()[0]
        path = urllib.request.url2pathname(urllib.parse.urlparse(target).path)
        self.assertTrue(os.path.isfile(path), target)
        # No CHM viewer here: the HTML guide, whose pictures are there too.
        self.assertTrue(path.endswith("/help/index.html"), target)
        self.assertTrue(os.path.isfile(os.path.join(os.path.dirname(path), "images",
                                                    "ruler.png")))
        self.assertTrue(os.path.isfile(os.path.join(os.path.dirname(path), "..", "help.chm")))
        self.close_with_button()
        self.assertEqual(self.program.wait_for_exit(), 0)

    def test_help_and_version_follow_the_gnu_conventions(self):
        program = self.installed()
        for option, first in (("--help", "Usage: tessery-ruler [OPTION]..."),
                              ("--version", "tessery-ruler (Tessery Screen Ruler) ")):
            with self.subTest(option=option):
                result = subprocess.run([program.path, option], env={}, capture_output=True,
                                        text=True, timeout=harness.TIMEOUT)
                self.assertEqual((result.returncode, result.stderr), (0, ""))
                self.assertTrue(result.stdout.startswith(first), result.stdout)


if __name__ == "__main__":
    harness.main()
