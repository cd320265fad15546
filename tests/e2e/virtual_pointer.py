"""Pointers made on the compositor's Wayland socket, spoken directly: unlike XTEST, whose input
stays inside XWayland, their moves and buttons go through the compositor's own seat, so that they
can drive what the compositor does itself (an interactive move) and reach Wayland windows (the
portal's dialogs). wlroots offers zwlr_virtual_pointer_manager_v1, KWin org_kde_kwin_fake_input.
"""

import socket
import struct
import time

BTN_LEFT = 0x110


class WaylandPointer:
    """One pointer device, there while the object lives; coordinates are the output's pixels.
    A kind of pointer binds its manager's global and says how it moves and presses."""

    MANAGER = None

    def __init__(self, socket_path, width=None, height=None):
        self.width, self.height = width, height
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(socket_path)
        self.buffer = b""
        self.next_id = 2
        registry = self.new_id()
        self.send(1, 1, struct.pack("<I", registry))  # wl_display.get_registry
        globals_ = {}
        for obj, opcode, body in self.roundtrip():
            if obj == registry and opcode == 0:  # wl_registry.global
                name, length = struct.unpack_from("<II", body)
                interface = body[8:8 + length - 1].decode()
                version = struct.unpack_from("<I", body, 8 + (length + 3) // 4 * 4)[0]
                globals_[interface] = (name, version)
        if self.MANAGER not in globals_:
            raise AssertionError(f"the compositor offers no {self.MANAGER}")
        name, version = globals_[self.MANAGER]
        self.manager = self.new_id()
        self.version = min(version, self.VERSION)
        self.send(registry, 0, struct.pack("<I", name) + self.string(self.MANAGER) +
                  struct.pack("<II", self.version, self.manager))  # wl_registry.bind
        self.made()
        self.roundtrip()

    def drag(self, start, end, steps=8, pause=0.05):
        self.move_to(*start)
        time.sleep(pause)
        self.button(True)
        for i in range(1, steps + 1):
            time.sleep(pause)
            self.move_to(start[0] + (end[0] - start[0]) * i // steps,
                         start[1] + (end[1] - start[1]) * i // steps)
        time.sleep(pause)
        self.button(False)

    def click(self, x, y, pause=0.2):
        self.move_to(x, y)
        for pressed in (True, False):
            time.sleep(pause)
            self.button(pressed)

    # --- the wire -----------------------------------------------------------------------

    @staticmethod
    def now():
        return int(time.monotonic() * 1000) & 0xFFFFFFFF

    @staticmethod
    def string(text):
        data = text.encode() + b"\0"
        return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)

    def new_id(self):
        self.next_id += 1
        return self.next_id - 1

    def send(self, obj, opcode, body):
        self.sock.sendall(struct.pack("<II", obj, (8 + len(body)) << 16 | opcode) + body)

    def roundtrip(self):
        """Every event until the compositor has handled all that was sent."""
        callback = self.new_id()
        self.send(1, 0, struct.pack("<I", callback))  # wl_display.sync
        events = []
        while True:
            while len(self.buffer) < 8 or len(self.buffer) < struct.unpack_from(
                    "<I", self.buffer, 4)[0] >> 16:
                chunk = self.sock.recv(65536)
                if not chunk:
                    raise AssertionError("the compositor closed the connection")
                self.buffer += chunk
            obj, word = struct.unpack_from("<II", self.buffer)
            size, opcode = word >> 16, word & 0xFFFF
            body, self.buffer = self.buffer[8:size], self.buffer[size:]
            if obj == 1 and opcode == 0:  # wl_display.error
                raise AssertionError(f"Wayland protocol error: {body!r}")
            if obj == callback:
                return events
            events.append((obj, opcode, body))


class VirtualPointer(WaylandPointer):
    """A wlroots virtual pointer on the default seat."""

    MANAGER = "zwlr_virtual_pointer_manager_v1"
    VERSION = 1

    def made(self):
        self.pointer = self.new_id()
        # create_virtual_pointer(seat: none, the default seat; id)
        self.send(self.manager, 0, struct.pack("<II", 0, self.pointer))

    def close(self):
        self.send(self.pointer, 8, b"")  # destroy
        self.roundtrip()
        self.sock.close()

    def move_to(self, x, y):
        self.send(self.pointer, 1, struct.pack("<IIIII", self.now(), x, y, self.width,
                                               self.height))  # motion_absolute
        self.frame()

    def button(self, pressed, button=BTN_LEFT):
        self.send(self.pointer, 2, struct.pack("<III", self.now(), button, int(pressed)))
        self.frame()

    def frame(self):
        self.send(self.pointer, 4, b"")
        self.roundtrip()


class FakeInput(WaylandPointer):
    """KWin's fake input device. KWin lists it only to programs whose desktop entry names it in
    X-KDE-Wayland-Interfaces."""

    MANAGER = "org_kde_kwin_fake_input"
    VERSION = 4  # absolute motion came with 3

    def made(self):
        if self.version < 3:
            raise AssertionError(f"{self.MANAGER} {self.version} has no absolute motion")
        self.send(self.manager, 0, self.string("tessery-e2e") +
                  self.string("end-to-end tests"))  # authenticate(application, reason)

    def close(self):
        self.sock.close()

    def move_to(self, x, y):
        # pointer_motion_absolute(x, y), in 24.8 fixed point
        self.send(self.manager, 9, struct.pack("<ii", int(x * 256), int(y * 256)))
        self.roundtrip()

    def button(self, pressed, button=BTN_LEFT):
        self.send(self.manager, 2, struct.pack("<II", button, int(pressed)))
        self.roundtrip()
