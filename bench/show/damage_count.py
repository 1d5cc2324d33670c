#!/usr/bin/env python3
"""Counts the frames a program draws into an X window, through the X DAMAGE extension.

Usage: damage_count.py WINDOW SECONDS   (WINDOW: an id, or "root")
Prints the number of frames drawn during SECONDS: a frame is a burst of changes to the window's
contents, after at least QUIET_MS without any (a program may draw one frame with several
requests, in strips or rectangles; at 25 frames a second a frame's requests come within a few
milliseconds of each other and frames 40 ms apart). After each notification the damage is
cleared so that the next change is reported. Reached through ctypes (libX11, libXdamage), so the
benchmark needs no compiler and no development package.
"""
import ctypes
import ctypes.util
import select
import sys
import time

X_DAMAGE_REPORT_NON_EMPTY = 3
X_DAMAGE_NOTIFY = 0
QUIET_MS = 12


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("pad", ctypes.c_long * 24)]


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    damage = ctypes.CDLL(ctypes.util.find_library("Xdamage") or "libXdamage.so.1")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
    x11.XPending.argtypes = [ctypes.c_void_p]
    x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    damage.XDamageQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                             ctypes.POINTER(ctypes.c_int)]
    damage.XDamageCreate.restype = ctypes.c_ulong
    damage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
    damage.XDamageSubtract.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong]

    dpy = x11.XOpenDisplay(None)
    if not dpy:
        print("damage_count: cannot open the display", file=sys.stderr)
        return 1
    event_base, error_base = ctypes.c_int(), ctypes.c_int()
    if not damage.XDamageQueryExtension(dpy, ctypes.byref(event_base), ctypes.byref(error_base)):
        print("damage_count: the X server has no DAMAGE extension", file=sys.stderr)
        return 1
    window = x11.XDefaultRootWindow(dpy) if sys.argv[1] == "root" else int(sys.argv[1], 0)
    handle = damage.XDamageCreate(dpy, window, X_DAMAGE_REPORT_NON_EMPTY)
    x11.XFlush(dpy)
    fd = x11.XConnectionNumber(dpy)
    end = time.monotonic() + float(sys.argv[2])
    count = 0
    last = -1.0
    event = XEvent()
    while True:
        left = end - time.monotonic()
        if left <= 0:
            break
        if not x11.XPending(dpy):
            select.select([fd], [], [], left)
            continue
        x11.XNextEvent(dpy, ctypes.byref(event))
        if event.type == event_base.value + X_DAMAGE_NOTIFY:
            now = time.monotonic()
            if last < 0 or (now - last) * 1000 >= QUIET_MS:
                count += 1
            last = now
            damage.XDamageSubtract(dpy, handle, 0, 0)
            x11.XFlush(dpy)
    print(count)
    return 0


if __name__ == "__main__":
    sys.exit(main())
