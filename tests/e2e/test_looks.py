"""The dialogs' window titles as the program gives them, with nothing appended."""

import harness
from harness import poll

# Items of the popup menu counted with Down from the top (separators are skipped).


class Looks(harness.RulerTest):

    def titles(self):
        names = {}
        for window in self.x.windows():
            names[window] = self.x.run("xdotool", "getwindowname", str(window),
                                       check=False).strip()
        return names

    def open_from_menu(self, item):
        self.hover_body(250, 50)
        self.x.xdotool("click", 3)
        poll(lambda: [w for w in self.x.windows() if w != self.ruler],
             "the popup menu to map", details=self.program.details)
        self.x.key(*["Down"] * harness.MENU_DOWNS[item], "Return")

    def test_about_box_and_colour_dialog_carry_their_own_titles(self):
        self.start_program()
        self.wait_for_rect((262, 134, 500, 100))
        for item, title in (("About", "About"), ("Customize Color", "Color")):
            with self.subTest(item=item):
                self.open_from_menu(item)
                window = poll(lambda: next((w for w, name in self.titles().items()
                                            if name.startswith(title)), None),
                              f"a window titled {title}", details=lambda: f"; {self.titles()}")
                self.assertEqual(self.titles()[window], title)
                self.x.key("Escape")
                poll(lambda: window not in self.x.windows(), f"{title} to close",
                     details=lambda: f"; {self.titles()}")


if __name__ == "__main__":
    harness.main()
