"""The tree `cmake --install` makes: program and guide in a private folder, a relative link on
bin/, and desktop entry, icons, AppStream data and manual page where desktops look for them,
each accepted by the tool that desktops and Debian use to check it.

Usage: check_layout.py <build folder>
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

BUILD = None
APP_ID = "org.example.TesseryScreenRuler"
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def run(*args):
    return subprocess.run(args, capture_output=True, text=True, timeout=120)


class InstalledTree(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.prefix = tempfile.mkdtemp(prefix="tessery-install-")
        result = run("cmake", "--install", BUILD, "--prefix", cls.prefix)
        if result.returncode != 0:
            raise AssertionError("cmake --install failed: " + result.stderr)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.prefix, ignore_errors=True)

    def path(self, *parts):
        return os.path.join(self.prefix, *parts)

    def test_program_and_guide_in_a_private_folder_linked_from_bin(self):
        link = self.path("bin", "tessery-ruler")
        self.assertTrue(os.path.islink(link))
        self.assertFalse(os.path.isabs(os.readlink(link)))
        program = os.path.realpath(link)
        self.assertEqual(program, os.path.realpath(self.path("lib", "tessery-ruler",
                                                             "tessery-ruler")))
        self.assertTrue(os.access(program, os.X_OK))
        with open(self.path("lib", "tessery-ruler", "help.chm"), "rb") as f:
            self.assertEqual(f.read(4), b"ITSF")  # a compiled HTML help file
        guide = self.path("lib", "tessery-ruler", "help")
        self.assertTrue(os.path.isfile(os.path.join(guide, "index.html")))
        with open(os.path.join(guide, "index.html")) as f:
            html = f.read()
        for picture in ("ruler", "magnifier", "band", "menu", "point-to-point"):
            self.assertIn(f"images/{picture}.png", html)
            self.assertTrue(os.path.isfile(os.path.join(guide, "images", picture + ".png")))
        self.assertEqual(sorted(os.listdir(self.path("lib", "tessery-ruler"))),
                         ["help", "help.chm", "tessery-ruler"])

    def test_desktop_entry_is_valid_and_names_the_program_and_icon(self):
        entry = self.path("share", "applications", APP_ID + ".desktop")
        result = run("desktop-file-validate", entry)
        self.assertEqual((result.returncode, result.stdout + result.stderr), (0, ""))
        with open(entry) as f:
            lines = f.read().splitlines()
        self.assertIn("Exec=tessery-ruler", lines)
        self.assertIn("Icon=tessery-ruler", lines)

    def test_appstream_data_is_valid_and_has_a_screenshot(self):
        metainfo = self.path("share", "metainfo", APP_ID + ".metainfo.xml")
        result = run("appstreamcli", "validate", "--no-net", metainfo)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        with open(metainfo) as f:
            text = f.read()
        self.assertIn("<screenshot type=\"default\">", text)
        self.assertIn(f"<launchable type=\"desktop-id\">{APP_ID}.desktop</launchable>", text)

    def test_icons_in_every_size_and_scalable(self):
        for size in ICON_SIZES:
            with self.subTest(size=size):
                png = self.path("share", "icons", "hicolor", f"{size}x{size}", "apps",
                                "tessery-ruler.png")
                with open(png, "rb") as f:
                    head = f.read(24)
                self.assertEqual(head[:8], b"\x89PNG\r\n\x1a\n")
                self.assertEqual(struct.unpack(">II", head[16:24]), (size, size))
        svg = self.path("share", "icons", "hicolor", "scalable", "apps", "tessery-ruler.svg")
        with open(svg) as f:
            self.assertIn("<svg", f.read())

    def test_manual_page_formats_without_warnings(self):
        page = self.path("share", "man", "man1", "tessery-ruler.1.gz")
        env = dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8")
        result = subprocess.run(["man", "--warnings", "-l", page], capture_output=True,
                                text=True, env=env, timeout=60)
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        for section in ("NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "FILES"):
            self.assertIn(section, result.stdout)
        self.assertIn("Options.ini", result.stdout)

    def test_copyright_and_changelog_for_the_package(self):
        doc = self.path("share", "doc", "tessery-ruler")
        self.assertTrue(os.path.isfile(os.path.join(doc, "copyright")))
        with open(os.path.join(doc, "changelog.gz"), "rb") as f:
            text = subprocess.run(["gzip", "-dc"], input=f.read(), capture_output=True).stdout
        result = subprocess.run(["dpkg-parsechangelog", "-l", "-", "-S", "Version"], input=text,
                                capture_output=True, timeout=60)
        self.assertEqual(result.returncode, 0, result.stderr)
        # The package's newest entry is the version the program reports.
        version = run(os.path.realpath(self.path("bin", "tessery-ruler")), "--version").stdout
        self.assertEqual(version.splitlines()[0],
                         "tessery-ruler (Tessery Screen Ruler) " + result.stdout.decode().strip())


if __name__ == "__main__":
    BUILD = os.path.abspath(sys.argv[1])
    unittest.main(argv=[sys.argv[0]] + sys.argv[2:], verbosity=2)
