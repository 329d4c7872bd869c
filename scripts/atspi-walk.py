#!/usr/bin/env python3
"""Plays a screen reader against the program on a display started with --a11y: walks every
application's accessible tree on the AT-SPI bus every 50 ms, reading each node's name, role,
states, text and children, and reads the source of every object, focus and window event. Qt then
makes and answers its accessible interfaces while the program runs, as with a real reader.
  eval "$(../shared/tools/xdisplay start 1600x1000 --a11y)"
  /usr/bin/python3 scripts/atspi-walk.py &     # needs python3-pyatspi (apt-get)
  then the sanitizer build of the program (build/test/KSVTools) with the simulated station,
  and click through its windows: a fault ends the program with the sanitizer's report."""
import sys
import pyatspi
from gi.repository import GLib

def visit(node, depth=0):
    if node is None or depth > 60:
        return
    try:
        node.name; node.getRoleName(); node.getState().getStates(); node.description
        try:
            t = node.queryText(); t.getText(0, min(t.characterCount, 200))
        except Exception:
            pass
        count = node.childCount
    except Exception:
        return
    for i in range(min(count, 500)):
        try:
            visit(node.getChildAtIndex(i), depth + 1)
        except Exception:
            pass

def on_event(event):
    try:
        src = event.source
        src.name; src.getRoleName(); src.getState().getStates()
        if src.parent is not None: src.parent.name
        for i in range(min(src.childCount, 50)):
            c = src.getChildAtIndex(i)
            if c is not None: c.name
    except Exception:
        pass

def walk_once():
    try:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            visit(app)
    except Exception as e:
        print("walk:", e, file=sys.stderr)
    return True

GLib.timeout_add(50, walk_once)
for kind in ("object:", "focus:", "window:"):
    pyatspi.Registry.registerEventListener(on_event, kind)
pyatspi.Registry.start()
