#!/usr/bin/env python3
"""Plays a screen reader against the program on a display started with --a11y: walks every
application's accessible tree on the AT-SPI bus every 50 ms, reading each node's name, role,
states, text and children, and reads the source of every object, focus and window event. Qt then
makes and answers its accessible interfaces while the program runs, as with a real reader.
  eval "$(../shared/tools/xdisplay start 1600x1000 --a11y)"
  /usr/bin/python3 scripts/atspi-walk.py &     # needs python3-pyatspi (apt-get)
  then the sanitizer build of the program (build/test/KSVTools) with the simulated station,
  and click through its windows: a fault ends the program with the sanitizer's report.
With --hear, it does not walk; it prints what a reader would say: the object that takes the
focus, and each change of the focused object's name, description or value, as
"role | labels, name | description". Run a walking copy beside it."""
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

HEAR = "--hear" in sys.argv[1:]

def say(prefix, node):
    try:
        label = ", ".join(t.getTarget(0).name for t in node.getRelationSet()
                          if t.getRelationType() == pyatspi.RELATION_LABELLED_BY)
        print(f"{prefix}: {node.getRoleName()} | {label + ', ' if label else ''}{node.name} | {node.description}",
              flush=True)
    except Exception:
        pass

def hear(event):
    src = event.source
    if event.type.startswith("object:state-changed:focused"):
        if event.detail1:
            say("focus", src)
    elif event.type.startswith("object:property-change:accessible-") or event.type.startswith("object:text-changed"):
        if src.getState().contains(pyatspi.STATE_FOCUSED):
            say("changed", src)
    elif event.type.startswith("window:activate"):
        say("window", src)

def on_event(event):
    if HEAR:
        try:
            hear(event)
        except Exception:
            pass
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

# A hearing listener does not walk: its events would queue behind whole-tree walks of the larger
# windows. Run a second, walking copy beside it.
if not HEAR:
    GLib.timeout_add(50, walk_once)
for kind in ("object:", "focus:", "window:"):
    pyatspi.Registry.registerEventListener(on_event, kind)
pyatspi.Registry.start()
