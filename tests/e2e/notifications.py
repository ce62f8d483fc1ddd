"""Stand-ins for the desktop's notification service on the session bus, for the end-to-end tests.

  notifications.py serve   owns org.freedesktop.Notifications and answers as a notification
                           server would, recording each Notify call;
  notifications.py watch   owns nothing and only watches the bus for calls to the service,
                           answered or not (a session without any notification server).

Both print a first line "ready" once they are in place, then one JSON line per Notify call,
{"appName", "summary", "body"}; watch also prints {"method"} for any other call to the service.
Needs Debian's python3-gi.
"""

import json
import sys

from gi.repository import Gio, GLib

BUS_NAME = "org.freedesktop.Notifications"
OBJECT_PATH = "/org/freedesktop/Notifications"
INTERFACE_XML = """
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" name="app_name" direction="in"/>
      <arg type="u" name="replaces_id" direction="in"/>
      <arg type="s" name="app_icon" direction="in"/>
      <arg type="s" name="summary" direction="in"/>
      <arg type="s" name="body" direction="in"/>
      <arg type="as" name="actions" direction="in"/>
      <arg type="a{sv}" name="hints" direction="in"/>
      <arg type="i" name="expire_timeout" direction="in"/>
      <arg type="u" name="id" direction="out"/>
    </method>
    <method name="CloseNotification">
      <arg type="u" name="id" direction="in"/>
    </method>
    <method name="GetCapabilities">
      <arg type="as" name="capabilities" direction="out"/>
    </method>
    <method name="GetServerInformation">
      <arg type="s" name="name" direction="out"/>
      <arg type="s" name="vendor" direction="out"/>
      <arg type="s" name="version" direction="out"/>
      <arg type="s" name="spec_version" direction="out"/>
    </method>
  </interface>
</node>
"""


def record(notify_arguments):
    app_name, _replaces, _icon, summary, body = notify_arguments[:5]
    print(json.dumps({"appName": app_name, "summary": summary, "body": body}), flush=True)


def serve():
    loop = GLib.MainLoop()
    node = Gio.DBusNodeInfo.new_for_xml(INTERFACE_XML)
    next_id = [0]

    def on_call(_connection, _sender, _path, _interface, method, parameters, invocation):
        if method == "Notify":
            record(parameters.unpack())
            next_id[0] += 1
            invocation.return_value(GLib.Variant("(u)", (next_id[0],)))
        elif method == "GetCapabilities":
            invocation.return_value(GLib.Variant("(as)", (["body"],)))
        elif method == "GetServerInformation":
            invocation.return_value(GLib.Variant("(ssss)", ("stand-in", "tests", "1.0", "1.2")))
        else:
            invocation.return_value(None)

    def on_bus(connection, _name):
        connection.register_object(OBJECT_PATH, node.interfaces[0], on_call, None, None)

    def on_name_acquired(_connection, _name):
        print("ready", flush=True)

    def on_name_lost(_connection, _name):
        print("the notification service's name is taken", file=sys.stderr, flush=True)
        loop.quit()
        sys.exit(1)

    Gio.bus_own_name(
        Gio.BusType.SESSION, BUS_NAME, Gio.BusNameOwnerFlags.DO_NOT_QUEUE, on_bus, on_name_acquired, on_name_lost
    )
    loop.run()


def watch():
    loop = GLib.MainLoop()
    address = Gio.dbus_address_get_for_bus_sync(Gio.BusType.SESSION, None)
    connection = Gio.DBusConnection.new_for_address_sync(
        address,
        Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
        None,
        None,
    )

    # A monitor must not answer what it sees: the calls it watches are dropped here; the rest
    # (the answer to BecomeMonitor, the bus's signals) go on as usual.
    def on_message(_connection, message, incoming):
        if not incoming or message.get_message_type() != Gio.DBusMessageType.METHOD_CALL:
            return message
        if message.get_interface() == BUS_NAME:
            if message.get_member() == "Notify":
                record(message.get_body().unpack())
            else:
                print(json.dumps({"method": message.get_member()}), flush=True)
        return None

    connection.add_filter(on_message)
    rule = f"type='method_call',interface='{BUS_NAME}'"
    connection.call_sync(
        "org.freedesktop.DBus",
        "/org/freedesktop/DBus",
        "org.freedesktop.DBus.Monitoring",
        "BecomeMonitor",
        GLib.Variant("(asu)", ([rule], 0)),
        None,
        Gio.DBusCallFlags.NONE,
        -1,
        None,
    )
    print("ready", flush=True)
    loop.run()


if __name__ == "__main__":
    {"serve": serve, "watch": watch}[sys.argv[1]]()
