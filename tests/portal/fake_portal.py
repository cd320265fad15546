"""A stand-in for the desktop portal's screen cast and screenshot, on a private session bus, for
the tests.

It answers as org.freedesktop.portal.Desktop the way the portal does: every call returns a request
handle and the result comes in that request's Response signal. It answers before the call returns,
so a client that subscribes only after the call misses it. The tests steer it, and read what it was
asked, through org.tessery.FakePortal (a name of its own, kept when it lets the portal's name go).

Usage: fake_portal.py   (DBUS_SESSION_BUS_ADDRESS and XDG_RUNTIME_DIR from the environment;
PipeWire's socket is $XDG_RUNTIME_DIR/pipewire-0)
"""

import json
import os
import socket

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

PORTAL = "org.freedesktop.portal.Desktop"
DESKTOP_PATH = "/org/freedesktop/portal/desktop"
SCREENCAST = "org.freedesktop.portal.ScreenCast"
SCREENSHOT = "org.freedesktop.portal.Screenshot"
REQUEST = "org.freedesktop.portal.Request"
SESSION = "org.freedesktop.portal.Session"
PROPERTIES = "org.freedesktop.DBus.Properties"
CONTROL = "org.tessery.FakePortal"

DEFAULTS = {
    # Whether the ScreenCast interface exists at all.
    "screencast": True,
    "version": 4,
    "source_types": 7,
    "cursor_modes": 7,
    # {"method": code}: the Response code a method's request ends with (0 by default).
    "answers": {},
    # Methods whose Response waits until Release is called.
    "hold": [],
    # What Start gives: the streams ({"node", "position", "size"}) and a restore token.
    "streams": [],
    "restore_token": "",
    # Whether the Screenshot interface exists, and the picture file a screenshot gives: a copy
    # of it is made for each screenshot (beside it, or in the folder "screenshot_folder" names),
    # as the portal writes a new file each time.
    "screenshot": True,
    "screenshot_file": "",
    "screenshot_folder": "",
    # A hostile or confused portal: the uri to answer with, whatever it names; nothing is written.
    "screenshot_uri": "",
}


def plain(value):
    """A D-Bus value as JSON can hold it."""
    if isinstance(value, (dbus.Boolean,)):
        return bool(value)
    if isinstance(value, (dbus.Int16, dbus.Int32, dbus.Int64, dbus.UInt16, dbus.UInt32,
                          dbus.UInt64, dbus.Byte)):
        return int(value)
    if isinstance(value, (dbus.String, dbus.ObjectPath)):
        return str(value)
    if isinstance(value, dict):
        return {str(k): plain(v) for k, v in value.items()}
    if isinstance(value, (list, tuple)):
        return [plain(v) for v in value]
    return repr(value)


class Request(dbus.service.Object):
    @dbus.service.signal(REQUEST, signature="ua{sv}")
    def Response(self, response, results):
        pass

    @dbus.service.method(REQUEST)
    def Close(self):
        self.remove_from_connection()


class Session(dbus.service.Object):
    def __init__(self, portal, path):
        super().__init__(portal.connection, path)
        self.portal = portal
        self.path = path

    @dbus.service.signal(SESSION, signature="a{sv}")
    def Closed(self, details):
        pass

    @dbus.service.method(SESSION)
    def Close(self):
        self.portal.record("Session.Close", self.path, {})
        self.portal.sessions.pop(self.path, None)
        self.remove_from_connection()


class Portal(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, DESKTOP_PATH)
        self.bus = bus
        self.config = dict(DEFAULTS)
        self.calls = []
        self.held = []
        self.sessions = {}
        self.owned = None

    def record(self, method, sender, options):
        self.calls.append({"method": method, "sender": str(sender), "options": plain(options)})

    def check_interface(self):
        if not self.config["screencast"]:
            raise dbus.exceptions.DBusException(
                "no such interface", name="org.freedesktop.DBus.Error.UnknownInterface")

    def request(self, method, sender, options, results, reply):
        """Replies with the request's handle and sends its Response, first or held back."""
        token = str(options.get("handle_token", "t%d" % len(self.calls)))
        path = "%s/request/%s/%s" % (DESKTOP_PATH, sender[1:].replace(".", "_"), token)
        request = Request(self.connection, path)
        code = int(self.config["answers"].get(method, 0))
        answer = dbus.Dictionary(results if code == 0 else {}, signature="sv")

        def respond():
            request.Response(dbus.UInt32(code), answer)
            request.remove_from_connection()
        if method in self.config["hold"]:
            reply(dbus.ObjectPath(path))
            self.held.append(respond)
        else:
            # Before the reply: the client must listen before it calls.
            respond()
            reply(dbus.ObjectPath(path))

    # --- org.freedesktop.DBus.Properties ------------------------------------------------

    def properties(self):
        return dbus.Dictionary({
            "version": dbus.UInt32(self.config["version"]),
            "AvailableSourceTypes": dbus.UInt32(self.config["source_types"]),
            "AvailableCursorModes": dbus.UInt32(self.config["cursor_modes"]),
        }, signature="sv")

    @dbus.service.method(PROPERTIES, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        if interface == SCREENSHOT and self.config["screenshot"]:
            return dbus.Dictionary({"version": dbus.UInt32(2)}, signature="sv")
        if interface != SCREENCAST:
            raise dbus.exceptions.DBusException(
                "no such interface", name="org.freedesktop.DBus.Error.UnknownInterface")
        self.check_interface()
        return self.properties()

    @dbus.service.method(PROPERTIES, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return self.GetAll(interface)[name]

    # --- org.freedesktop.portal.ScreenCast ----------------------------------------------

    @dbus.service.method(SCREENCAST, in_signature="a{sv}", out_signature="o", sender_keyword="sender",
                         async_callbacks=("reply", "error"))
    def CreateSession(self, options, sender, reply, error):
        self.check_interface()
        self.record("CreateSession", sender, options)
        token = str(options.get("session_handle_token", "s"))
        path = "%s/session/%s/%s" % (DESKTOP_PATH, sender[1:].replace(".", "_"), token)
        self.sessions[path] = Session(self, path)
        # A string, as the portal sends it.
        self.request("CreateSession", sender, options, {"session_handle": dbus.String(path)},
                     reply)

    @dbus.service.method(SCREENCAST, in_signature="oa{sv}", out_signature="o",
                         sender_keyword="sender", async_callbacks=("reply", "error"))
    def SelectSources(self, session, options, sender, reply, error):
        self.record("SelectSources", sender, options)
        if str(session) not in self.sessions:
            return error(dbus.exceptions.DBusException("no session"))
        self.request("SelectSources", sender, options, {}, reply)

    @dbus.service.method(SCREENCAST, in_signature="osa{sv}", out_signature="o",
                         sender_keyword="sender", async_callbacks=("reply", "error"))
    def Start(self, session, parent, options, sender, reply, error):
        self.record("Start", sender, options)
        if str(session) not in self.sessions:
            return error(dbus.exceptions.DBusException("no session"))
        streams = dbus.Array([
            dbus.Struct((dbus.UInt32(s["node"]), dbus.Dictionary({
                "position": dbus.Struct((dbus.Int32(s["position"][0]),
                                         dbus.Int32(s["position"][1])), signature="ii"),
                "size": dbus.Struct((dbus.Int32(s["size"][0]), dbus.Int32(s["size"][1])),
                                    signature="ii"),
                "source_type": dbus.UInt32(1),
            }, signature="sv")), signature="ua{sv}") for s in self.config["streams"]
        ], signature="(ua{sv})")
        results = {"streams": streams}
        if self.config["restore_token"]:
            results["restore_token"] = dbus.String(self.config["restore_token"])
        self.request("Start", sender, options, results, reply)

    @dbus.service.method(SCREENCAST, in_signature="oa{sv}", out_signature="h",
                         sender_keyword="sender")
    def OpenPipeWireRemote(self, session, options, sender):
        self.record("OpenPipeWireRemote", sender, options)
        if str(session) not in self.sessions:
            raise dbus.exceptions.DBusException("no session")
        connection = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        connection.connect(os.path.join(os.environ["XDG_RUNTIME_DIR"], "pipewire-0"))
        fd = dbus.types.UnixFd(connection)
        connection.close()
        return fd


    # --- org.freedesktop.portal.Screenshot ----------------------------------------------

    @dbus.service.method(SCREENSHOT, in_signature="sa{sv}", out_signature="o",
                         sender_keyword="sender", async_callbacks=("reply", "error"))
    def Screenshot(self, parent, options, sender, reply, error):
        if not self.config["screenshot"]:
            return error(dbus.exceptions.DBusException(
                "no such interface", name="org.freedesktop.DBus.Error.UnknownInterface"))
        self.record("Screenshot", sender, options)
        uri = self.config["screenshot_uri"]
        if not uri:
            source = self.config["screenshot_file"]
            folder = self.config["screenshot_folder"] or os.path.dirname(source)
            target = os.path.join(folder, "%s.%d.png" % (os.path.basename(source),
                                                         len(self.calls)))
            with open(source, "rb") as f, open(target, "wb") as g:
                g.write(f.read())
            uri = "file://" + target
        self.request("Screenshot", sender, options, {"uri": dbus.String(uri)}, reply)


class Control(dbus.service.Object):
    def __init__(self, bus, portal):
        super().__init__(bus, "/org/tessery/FakePortal")
        self.portal = portal

    @dbus.service.method(CONTROL, in_signature="s")
    def Configure(self, config):
        """Back to the defaults, then the given changes; forgets the calls recorded."""
        self.portal.config = dict(DEFAULTS)
        self.portal.config.update(json.loads(config))
        self.portal.calls = []
        self.portal.held = []

    @dbus.service.method(CONTROL, out_signature="s")
    def Calls(self):
        return json.dumps(self.portal.calls)

    @dbus.service.method(CONTROL, out_signature="u")
    def Held(self):
        return len(self.portal.held)

    @dbus.service.method(CONTROL)
    def Release(self):
        held, self.portal.held = self.portal.held, []
        for respond in held:
            respond()

    @dbus.service.method(CONTROL)
    def CloseSessions(self):
        """As when the user stops sharing: every session says it is closed."""
        for path, session in list(self.portal.sessions.items()):
            session.Closed(dbus.Dictionary({}, signature="sv"))
            session.remove_from_connection()
        self.portal.sessions = {}

    @dbus.service.method(CONTROL, in_signature="b")
    def SetPresent(self, present):
        """Takes the portal's name, or lets it go as when no portal runs."""
        if present and self.portal.owned is None:
            self.portal.owned = dbus.service.BusName(PORTAL, self.portal.bus)
        elif not present:
            # The last reference: the name goes with it.
            self.portal.owned = None


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    portal = Portal(bus)
    control = Control(bus, portal)
    control_name = dbus.service.BusName(CONTROL, bus)
    control.SetPresent(True)
    GLib.MainLoop().run()
    del control_name


if __name__ == "__main__":
    main()
