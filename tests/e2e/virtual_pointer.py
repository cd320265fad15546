"""A pointer for a wlroots compositor, made through its virtual pointer protocol
(zwlr_virtual_pointer_manager_v1), spoken on the Wayland socket directly: unlike XTEST, whose
input stays inside XWayland, its moves and buttons go through the compositor's own seat, so
that they can drive what the compositor does itself, such as an interactive move.
"""

import socket
import struct
import time

BTN_LEFT = 0x110
MANAGER = "zwlr_virtual_pointer_manager_v1"


class VirtualPointer:
    """One pointer device, there while the object lives; coordinates are the output's pixels."""

    def __init__(self, socket_path, width, height):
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
        if MANAGER not in globals_:
            raise AssertionError(f"the compositor offers no {MANAGER}")
        name, _ = globals_[MANAGER]
        self.manager = self.new_id()
        self.send(registry, 0, struct.pack("<I", name) + self.string(MANAGER) +
                  struct.pack("<II", 1, self.manager))  # wl_registry.bind, version 1
        self.pointer = self.new_id()
        # create_virtual_pointer(seat: none, the default seat; id)
        self.send(self.manager, 0, struct.pack("<II", 0, self.pointer))
        self.roundtrip()

    def close(self):
        self.send(self.pointer, 8, b"")  # destroy
        self.roundtrip()
        self.sock.close()

    # --- what the pointer does ----------------------------------------------------------

    def move_to(self, x, y):
        self.send(self.pointer, 1, struct.pack("<IIIII", self.now(), x, y, self.width,
                                               self.height))  # motion_absolute
        self.frame()

    def button(self, pressed, button=BTN_LEFT):
        self.send(self.pointer, 2, struct.pack("<III", self.now(), button, int(pressed)))
        self.frame()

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

    # --- the wire -----------------------------------------------------------------------

    def frame(self):
        self.send(self.pointer, 4, b"")
        self.roundtrip()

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
