#!/usr/bin/python3
"""The settings dialog as a screen reader sees it, through AT-SPI.

Run inside a private session bus (dbus-run-session). Starts a private X server (Xvfb, which
picks a free display number itself), then the settings program with the toolkit's accessibility on, finds it in the AT-SPI registry, walks its
tree and checks that every control on the screen has a non-empty name, that the two faders are
sliders reporting their value and the range 0 to 256, and that OK and Cancel are push buttons
named by their captions. Ends the program with SIGTERM (which writes nothing). Exit status 0 on
success; the tree is printed either way.

Usage: atspi_names.py SETTINGS_PROGRAM
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import pyatspi

# Roles of what a user operates or reads; containers (panels, fillers, the window) are left out.
CONTROL_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_SLIDER, pyatspi.ROLE_COMBO_BOX,
    pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_LABEL, pyatspi.ROLE_STATIC,
    pyatspi.ROLE_IMAGE, pyatspi.ROLE_PAGE_TAB_LIST, pyatspi.ROLE_LIST,
}


def find_app(pid, limit=30.0):
    end = time.monotonic() + limit
    while time.monotonic() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            try:
                if app is not None and app.get_process_id() == pid and app.childCount > 0:
                    return app
            except Exception:
                pass
        time.sleep(0.25)
    return None


def walk(node, depth=0, out=None):
    out = [] if out is None else out
    out.append((depth, node))
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            walk(child, depth + 1, out)
    return out


def start_x_server():
    """A private Xvfb; its display name once it accepts connections."""
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                               "-noreset"], pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as f:
        number = f.readline().strip()
    if not number:
        server.kill()
        sys.exit("Xvfb did not start")
    return server, ":" + number


def main():
    program = sys.argv[1]
    config = tempfile.mkdtemp(prefix="sorvanta-atspi-")
    server, display = start_x_server()
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1", XDG_CONFIG_HOME=config,
               LANG="C.UTF-8", LANGUAGE="", LC_ALL="", LC_MESSAGES="", DISPLAY=display)
    env.pop("QT_QPA_PLATFORM", None)
    env.pop("XAUTHORITY", None)
    os.environ["DISPLAY"] = display
    dialog = subprocess.Popen([program], env=env)
    failures = []
    try:
        app = find_app(dialog.pid)
        if app is None:
            print("the settings program never appeared in the AT-SPI registry", file=sys.stderr)
            return 1
        time.sleep(1.0)  # the window is shown and laid out
        nodes = walk(app)
        sliders, buttons = [], {}
        for depth, node in nodes:
            role = node.getRole()
            states = node.getState()
            showing = states.contains(pyatspi.STATE_SHOWING)
            name = node.name or ""
            print("%s%s %r%s%s" % ("  " * depth, node.getRoleName(), name,
                                   " [%s]" % node.description if node.description else "",
                                   "" if showing else " (not shown)"))
            if role in CONTROL_ROLES and showing and not name.strip():
                failures.append("a %s without a name (%s)" % (node.getRoleName(), node.description))
            if role == pyatspi.ROLE_SLIDER:
                value = node.queryValue()
                sliders.append((name, value.currentValue, value.minimumValue, value.maximumValue))
            if role == pyatspi.ROLE_PUSH_BUTTON:
                buttons[name] = node
        print("sliders:", sliders)
        if sorted(s[0] for s in sliders) != ["Sound Volume", "Video Brightness"]:
            failures.append("the two faders are not sliders named by their labels: %r" % sliders)
        for name, current, low, high in sliders:
            if (low, high) != (0.0, 256.0):
                failures.append("%s reports the range %s..%s" % (name, low, high))
        # A first run: brightness 256, volume 200.
        if sorted((s[0], s[1]) for s in sliders) != [("Sound Volume", 200.0), ("Video Brightness", 256.0)]:
            failures.append("the faders' values: %r" % sliders)
        for caption in ("OK", "Cancel"):
            if caption not in buttons:
                failures.append("no push button named %r among %r" % (caption, sorted(buttons)))
    finally:
        dialog.send_signal(signal.SIGTERM)
        try:
            dialog.wait(20)
        except subprocess.TimeoutExpired:
            dialog.kill()
        server.terminate()
        server.wait(10)
        shutil.rmtree(config, ignore_errors=True)
    for f in failures:
        print("FAILED: " + f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
