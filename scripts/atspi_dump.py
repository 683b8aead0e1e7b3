#!/usr/bin/env python3
"""Prints what a screen reader receives from the running window program over AT-SPI.

Usage: atspi_dump.py [--import]

Finds the application "tevra-cromavel" on the accessibility bus and prints its tree on
both pages (role, name, description, states, actions, value, relations), choosing the
page through the page tab's own action. With --import it then presses "Importar" through
the button's action, prints the events a screen reader hears during the run (busy state,
progress values, names, focus) and the message box that ends it, dismisses the box with
its button's action and prints where the focus is. Run by scripts/atspi-dump.
"""
import subprocess
import sys
import time

import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

warnings.simplefilter("ignore", DeprecationWarning)

STATES = [("focusable", Atspi.StateType.FOCUSABLE), ("focused", Atspi.StateType.FOCUSED),
          ("selected", Atspi.StateType.SELECTED), ("checked", Atspi.StateType.CHECKED),
          ("pressed", Atspi.StateType.PRESSED), ("busy", Atspi.StateType.BUSY),
          ("editable", Atspi.StateType.EDITABLE), ("modal", Atspi.StateType.MODAL)]


def find_app(name, seconds=15):
    end = time.time() + seconds
    while time.time() < end:
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_name() == name:
                return app
        time.sleep(0.2)
    sys.exit("application %s not found on the accessibility bus" % name)


def states(acc):
    s = acc.get_state_set()
    out = [n for n, t in STATES if s.contains(t)]
    if not s.contains(Atspi.StateType.ENABLED):
        out.append("disabled")
    if not s.contains(Atspi.StateType.SHOWING):
        out.append("not showing")
    return out


def actions(acc):
    a = acc.get_action_iface()
    return [a.get_action_name(i) for i in range(a.get_n_actions())] if a else []


def describe(acc):
    parts = ["[%s]" % acc.get_role_name(), '"%s"' % (acc.get_name() or "")]
    if acc.get_description():
        parts.append('description "%s"' % acc.get_description())
    st = states(acc)
    if st:
        parts.append("{%s}" % ", ".join(st))
    act = actions(acc)
    if act:
        parts.append("actions: %s" % ", ".join(act))
    v = acc.get_value_iface()
    if v:
        parts.append("value %g (min %g, max %g)" % (v.get_current_value(), v.get_minimum_value(),
                                                    v.get_maximum_value()))
    for rel in acc.get_relation_set() or []:
        targets = [rel.get_target(i) for i in range(rel.get_n_targets())]
        parts.append("%s: %s" % (rel.get_relation_type().value_nick,
                                 ", ".join('[%s] "%s"' % (t.get_role_name(), t.get_name()) for t in targets)))
    return " ".join(parts)


def walk(acc, depth=0):
    print("  " * depth + describe(acc))
    for i in range(acc.get_child_count()):
        child = acc.get_child_at_index(i)
        if child is not None:
            walk(child, depth + 1)


def find(acc, role, name):
    if acc.get_role_name() == role and acc.get_name() == name:
        return acc
    for i in range(acc.get_child_count()):
        child = acc.get_child_at_index(i)
        found = find(child, role, name) if child is not None else None
        if found:
            return found
    return None


def focused(acc):
    if acc.get_state_set().contains(Atspi.StateType.FOCUSED):
        return acc
    for i in range(acc.get_child_count()):
        child = acc.get_child_at_index(i)
        found = focused(child) if child is not None else None
        if found:
            return found
    return None


def spin(seconds):
    """Lets the events of the bus arrive for a while."""
    loop = GLib.MainLoop()
    GLib.timeout_add(int(seconds * 1000), loop.quit)
    loop.run()


def main():
    app = find_app("tevra-cromavel")
    window = app.get_child_at_index(0)
    print("== Application and window, page Importação ==")
    walk(app)
    tab = find(window, "page tab", "Embalagem")
    tab.get_action_iface().do_action(0)
    spin(0.5)
    print("\n== After the action of the page tab Embalagem ==")
    walk(window)
    find(window, "page tab", "Importação").get_action_iface().do_action(0)
    spin(0.5)
    if "--import" not in sys.argv:
        return

    print("\n== Events while the import runs (button Importar pressed through its action) ==")
    start = time.time()
    heard = []

    # Only noted here: asking the program anything while its run holds the event loop
    # would wait for the run. The objects are described once the run has ended.
    def on_event(ev):
        heard.append((time.time() - start, ev.type, ev.source, ev.detail1))

    listener = Atspi.EventListener.new(on_event)
    for kind in ("object:state-changed:busy", "object:state-changed:focused", "object:state-changed:enabled",
                 "object:property-change:accessible-value", "object:property-change:accessible-name",
                 "object:property-change:accessible-description"):
        listener.register(kind)
    button = find(window, "push button", "Importar")
    # The user tabs from the page tab list to the button (the focus order of the page),
    # then the button's action presses it.
    heard_tab = []
    for _ in range(5):
        subprocess.run(["xdotool", "key", "Tab"], check=False)
        spin(0.3)
        f = focused(window)
        heard_tab.append('[%s] "%s"' % (f.get_role_name(), f.get_name()) if f else "(nothing)")
    print("Tab, Tab, ... visits: " + " -> ".join(heard_tab))
    del heard[:]
    button.get_action_iface().do_action(0)
    alert = None
    end = time.time() + 120
    while time.time() < end and alert is None:
        spin(0.2)
        for i in range(app.get_child_count()):
            child = app.get_child_at_index(i)
            if child is not None and child.get_role_name() in ("alert", "dialog"):
                alert = child
    values = [t for t, kind, _, _ in heard if kind.startswith("object:property-change:accessible-value")]
    lines = []
    for t, kind, src, detail in heard:
        what = "%5.2f s  %-46s [%s]" % (t, kind, src.get_role_name())
        if kind.startswith("object:state-changed"):
            what += ' "%s" -> %d' % (src.get_name(), detail)
            if kind.startswith("object:state-changed:focused") and detail and src.get_description():
                what += ' description "%s"' % src.get_description()
        elif kind.startswith("object:property-change:accessible-description"):
            what += ' (now "%s")' % src.get_description()
        elif not kind.startswith("object:property-change:accessible-value"):
            what += ' (now "%s")' % src.get_name()
        # Events that arrive together in a row are shown once, with their number.
        if lines and lines[-1][0] == what:
            lines[-1][1] += 1
        else:
            lines.append([what, 1])
    for what, n in lines:
        print(what + (" x%d" % n if n > 1 else ""))
    if values:
        gaps = [b - a for a, b in zip(values, values[1:])]
        print("%d progress values heard over %.1f s%s" % (
            len(values), values[-1] - values[0],
            ", shortest gap %.2f s" % min(gaps) if gaps else ""))
    if alert is None:
        sys.exit("no message box appeared")
    print("\n== The message box that ends the run ==")
    walk(alert)
    ok = find(alert, "push button", "OK") or find(alert, "push button", "Ok")
    if ok is not None:
        ok.get_action_iface().do_action(0)
        spin(1.0)
    # Without a window manager nobody gives the keyboard back to the window.
    subprocess.run(["xdotool", "search", "--name", "Tevra - Cromavel", "windowfocus"], check=False)
    spin(1.0)
    print("\n== Focus after the message box is dismissed ==")
    f = focused(window)
    print(describe(f) if f else "(nothing focused)")


if __name__ == "__main__":
    main()
