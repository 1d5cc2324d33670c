#!/usr/bin/python3
"""Draws the weather icon strip, assets/KMV3Weather.bmp: 49 icons of 52 x 52
stacked top to bottom (52 x 2548), 8 bits per pixel.

Icon n shows the weather service's condition n (0 tornado ... 47 isolated
thundershowers); icon 48 is marked N/A.  Night conditions (27, 29, 31, 33)
carry a moon, day ones a sun.  The strip is drawn opaque on the weather box,
so every icon stands on the box's own flat colour (BOX of gadgets.py) and
keeps a margin inside its square.  Shapes are drawn four times larger and
averaged down, so their edges are smooth at 52 px; the words (DUST, FOG, N/A)
use the program's built-in face.  No randomness: the same code gives the
same bytes.  Usage: weather.py OUTDIR
"""
import math
import os
import sys

import numpy as np
from PIL import Image, ImageDraw, ImageFont

from gadgets import BOX, FONT

N = 52
S = 4
COUNT = 49

SUN = (255, 196, 40)
SUN_CORE = (255, 228, 110)
MOON = (236, 226, 176)
STAR = (250, 240, 190)
CLOUD = (214, 220, 230)
CLOUD_EDGE = (150, 158, 172)
DARK = (118, 124, 140)
DARK_EDGE = (74, 80, 96)
RAIN = (84, 160, 255)
ICE = (170, 226, 255)
SNOW = (250, 252, 255)
BOLT = (255, 214, 40)
WIND = (196, 214, 230)
DUST = (214, 160, 84)
FOG = (178, 184, 192)
SMOKE = (150, 140, 132)
HOT = (236, 60, 40)
COLD = (80, 170, 255)
NA = (170, 170, 170)


class Icon:
    def __init__(self):
        self.img = Image.new("RGB", (N * S, N * S), BOX)
        self.d = ImageDraw.Draw(self.img)

    # coordinates in icon pixels (0..52)
    def disc(self, x, y, r, fill):
        self.d.ellipse(((x - r) * S, (y - r) * S, (x + r) * S, (y + r) * S), fill=fill)

    def line(self, pts, width, fill):
        self.d.line([(px * S, py * S) for px, py in pts], fill=fill, width=int(width * S), joint="curve")
        for px, py in (pts[0], pts[-1]):  # round caps
            self.disc(px, py, width / 2, fill)

    def poly(self, pts, fill):
        self.d.polygon([(px * S, py * S) for px, py in pts], fill=fill)

    def word(self, s, size, fill, y=26):
        font = ImageFont.truetype(FONT, size * S)
        w = self.d.textlength(s, font=font)
        self.d.text((N * S / 2 - w / 2, y * S), s, font=font, fill=fill, anchor="lm")

    def done(self):
        return np.asarray(self.img.resize((N, N), Image.BOX), np.uint8)


# --- elements ---------------------------------------------------------------------------------

def sun(ic, x, y, r, rays=True):
    if rays:
        for k in range(8):
            a = k * math.pi / 4 + math.pi / 8
            ic.line([(x + math.cos(a) * (r + 3), y + math.sin(a) * (r + 3)),
                     (x + math.cos(a) * (r + 7.5), y + math.sin(a) * (r + 7.5))], 2.4, SUN)
    ic.disc(x, y, r, SUN)
    ic.disc(x - r * 0.2, y - r * 0.2, r * 0.62, SUN_CORE)


def moon(ic, x, y, r):
    ic.disc(x, y, r, MOON)
    ic.disc(x + r * 0.55, y - r * 0.35, r * 0.85, BOX)


def star(ic, x, y, r):
    pts = []
    for k in range(8):
        a = k * math.pi / 4 - math.pi / 2
        rr = r if k % 2 == 0 else r * 0.35
        pts.append((x + math.cos(a) * rr, y + math.sin(a) * rr))
    ic.poly(pts, STAR)


def cloud(ic, x, y, s=1.0, dark=False):
    """A cloud centred at (x, y), about 34 * s wide and 20 * s high."""
    fill, edge = (DARK, DARK_EDGE) if dark else (CLOUD, CLOUD_EDGE)
    parts = [(-9, 2, 7.5), (-1, -4, 10), (9, 1, 8)]
    for pad, col in ((1.3, edge), (0, fill)):
        for dx, dy, r in parts:
            ic.disc(x + dx * s, y + dy * s, r * s + pad, col)
        ic.d.rounded_rectangle(((x - 16 * s - pad) * S, (y + 1 * s - pad) * S,
                                (x + 16 * s + pad) * S, (y + 9.5 * s + pad) * S),
                               radius=4.5 * s * S, fill=col)


def drops(ic, xs, y, length=7, fill=RAIN, width=2.4):
    for x in xs:
        ic.line([(x, y), (x - length * 0.35, y + length)], width, fill)


def flake(ic, x, y, r, fill=SNOW):
    for k in range(3):
        a = k * math.pi / 3 + math.pi / 2
        ic.line([(x - math.cos(a) * r, y - math.sin(a) * r), (x + math.cos(a) * r, y + math.sin(a) * r)], 1.5, fill)


def pellet(ic, x, y, r=2.1, fill=ICE):
    ic.disc(x, y, r, fill)


def hail(ic, x, y):
    ic.disc(x, y, 3.0, CLOUD_EDGE)
    ic.disc(x, y, 2.3, SNOW)


def bolt(ic, x, y, s=1.0):
    pts = [(3, 0), (-4, 11), (0.5, 11), (-3, 21), (7, 7), (2, 7), (6, 0)]
    ic.poly([(x + px * s, y + py * s) for px, py in pts], BOLT)


def wind(ic, y, x0, x1, curl=True, fill=WIND):
    pts = [(x0, y), (x1, y)]
    ic.line(pts, 2.2, fill)
    if curl:
        cx, cy, r = x1, y - 4, 4
        arc = [(cx + r * math.cos(a), cy + r * math.sin(a)) for a in np.linspace(math.pi / 2, -math.pi, 10)]
        ic.line(arc, 2.2, fill)


def thermometer(ic, x, y, fill):
    ic.d.rounded_rectangle(((x - 4) * S, (y - 17) * S, (x + 4) * S, (y + 8) * S), radius=4 * S, fill=SNOW)
    ic.disc(x, y + 9, 7, SNOW)
    ic.disc(x, y + 9, 5, fill)
    ic.d.rounded_rectangle(((x - 2) * S, (y - 6) * S, (x + 2) * S, (y + 9) * S), radius=2 * S, fill=fill)


def tornado(ic):
    for k, (w, y) in enumerate(((34, 9), (27, 16), (21, 23), (15, 30), (10, 37), (6, 43))):
        x = 26 + (k * 1.4 if k > 2 else 0)
        ic.line([(x - w / 2, y), (x + w / 2, y)], 3.2, CLOUD if k % 2 == 0 else CLOUD_EDGE)


def spiral(ic, x, y, r, fill):
    for arm in (0, math.pi):
        pts = [(x + (2 + t * r) * math.cos(arm + t * 4.2), y + (2 + t * r) * math.sin(arm + t * 4.2))
               for t in np.linspace(0, 1, 24)]
        ic.line(pts, 3.0, fill)
    ic.disc(x, y, 3.5, fill)


def haze_lines(ic, ys, fill=FOG):
    for k, y in enumerate(ys):
        ic.line([(8 + (k % 2) * 4, y), (44 - (k % 2) * 4, y)], 2.6, fill)


def smoke(ic):
    for k, x in enumerate((16, 26, 36)):
        pts = [(x + 4 * math.sin(t * 2.2 + k), 44 - t * 32) for t in np.linspace(0, 1, 16)]
        ic.line(pts, 3.2 - k * 0.4, SMOKE)


# --- the icons --------------------------------------------------------------------------------

def storm(ic, dark=True, bolts=1, rain=False, heavy=False):
    cloud(ic, 26, 17, 1.05, dark=dark)
    if rain:
        drops(ic, (15, 37), 31, 8)
    if bolts == 1:
        bolt(ic, 22, 27, 1.0)
    else:
        bolt(ic, 15, 28, 0.9)
        bolt(ic, 29, 27, 0.95)


def precip(ic, kinds, dark=False):
    cloud(ic, 26, 17, 1.0, dark=dark)
    xs = (15, 23, 31, 39)
    for x, kind in zip(xs, kinds):
        y = 32 if xs.index(x) % 2 == 0 else 36
        if kind == "r":
            drops(ic, (x,), y, 8)
        elif kind == "d":  # drizzle
            drops(ic, (x,), y + 2, 4, width=2.0)
        elif kind == "f":
            drops(ic, (x,), y, 7, fill=ICE)
        elif kind == "s":
            flake(ic, x - 1, y + 4, 4.2)
        elif kind == "p":
            pellet(ic, x - 1, y + 4)
        elif kind == "h":
            hail(ic, x - 1, y + 4)


def sun_behind(ic, dark=False, small=False):
    sun(ic, 17, 16, 7.5 if not small else 6.5)
    cloud(ic, 30, 27 if small else 24, 0.85 if small else 1.0, dark=dark)


def moon_behind(ic, small=False):
    moon(ic, 17, 15, 9)
    cloud(ic, 30, 27 if small else 24, 0.85 if small else 1.0)


def scattered(ic, what, dark=True):
    sun(ic, 16, 15, 5.5)
    cloud(ic, 30, 20, 0.95, dark=dark)
    if "b" in what:
        bolt(ic, 25, 28, 0.85)
    if "r" in what:
        drops(ic, (16, 40) if "b" in what else (20, 29, 38), 33, 8)
    if "s" in what:
        for x, y in ((20, 38), (30, 42), (40, 37)):
            flake(ic, x, y, 4.2)


def draw(n):
    ic = Icon()
    if n == 0:
        tornado(ic)
    elif n == 1:
        spiral(ic, 26, 22, 14, CLOUD)
        drops(ic, (14, 26, 38), 40, 6)
    elif n == 2:
        spiral(ic, 26, 26, 17, HOT)
    elif n == 3:
        storm(ic, bolts=2, rain=True)
    elif n == 4:
        storm(ic, bolts=1)
    elif n == 5:
        precip(ic, "rsrs")
    elif n == 6:
        precip(ic, "rprp")
    elif n == 7:
        precip(ic, "spsp")
    elif n == 8:
        precip(ic, "dfdf")
    elif n == 9:
        precip(ic, "dddd")
    elif n == 10:
        precip(ic, "fsfs")
    elif n in (11, 12):
        precip(ic, "rrrr", dark=True)
    elif n == 13:
        cloud(ic, 26, 16, 1.0)
        flake(ic, 20, 38, 3.5)
        flake(ic, 34, 41, 3.5)
    elif n == 14:
        precip(ic, "s s ")
    elif n == 15:
        wind(ic, 20, 6, 32)
        wind(ic, 30, 10, 40)
        flake(ic, 16, 41, 4.2)
        flake(ic, 30, 44, 4.2)
        flake(ic, 42, 13, 4.2)
    elif n == 16:
        precip(ic, "ssss")
    elif n == 17:
        precip(ic, "hhhh")
    elif n == 18:
        precip(ic, "pppp")
    elif n == 19:
        ic.word("DUST", 15, DUST)
    elif n == 20:
        ic.word("FOG", 18, FOG)
    elif n == 21:
        sun(ic, 26, 18, 9, rays=False)
        haze_lines(ic, (30, 36, 42), FOG)
    elif n == 22:
        smoke(ic)
    elif n == 23:
        cloud(ic, 30, 14, 0.75)
        wind(ic, 30, 5, 36)
        wind(ic, 40, 10, 42)
    elif n == 24:
        wind(ic, 17, 6, 34)
        wind(ic, 27, 10, 42)
        wind(ic, 37, 6, 30)
    elif n == 25:
        thermometer(ic, 19, 24, COLD)
        flake(ic, 37, 17, 7)
    elif n == 26:
        cloud(ic, 20, 16, 0.75, dark=True)
        cloud(ic, 28, 29, 1.05)
    elif n == 27:
        moon_behind(ic)
        cloud(ic, 24, 32, 0.9)
    elif n == 28:
        sun_behind(ic)
        cloud(ic, 24, 32, 0.9)
    elif n == 29:
        moon_behind(ic, small=True)
    elif n in (30, 44):
        sun_behind(ic, small=True)
    elif n == 31:
        moon(ic, 23, 26, 15)
        star(ic, 40, 13, 4.5)
        star(ic, 41, 33, 3)
    elif n == 32:
        sun(ic, 26, 26, 11)
    elif n == 33:
        moon(ic, 24, 26, 13)
        star(ic, 40, 16, 3.5)
    elif n == 34:
        sun(ic, 26, 24, 9.5)
        ic.line([(12, 44), (40, 44)], 2.4, CLOUD)
    elif n == 35:
        precip(ic, "rhrh")
    elif n == 36:
        thermometer(ic, 19, 24, HOT)
        sun(ic, 38, 15, 5, rays=True)
    elif n == 37:
        scattered(ic, "b")
    elif n == 38:
        storm(ic, bolts=1, rain=True)
    elif n == 39:
        scattered(ic, "br")
    elif n == 40:
        scattered(ic, "r", dark=False)
    elif n in (41, 43):
        cloud(ic, 26, 14, 1.05, dark=True)
        for x, y in ((12, 32), (22, 36), (32, 32), (42, 36), (17, 44), (37, 44), (27, 46)):
            flake(ic, x, y, 3.8)
    elif n == 42:
        scattered(ic, "s", dark=False)
    elif n == 45:
        storm(ic, bolts=1, rain=True)
    elif n == 46:
        precip(ic, "ssss", dark=True)
    elif n == 47:
        scattered(ic, "br")
    elif n == 48:
        ic.d.ellipse((5 * S, 5 * S, 47 * S, 47 * S), outline=NA, width=int(2.5 * S))
        ic.word("N/A", 15, NA)
    return ic.done()


def main():
    outdir = sys.argv[1] if len(sys.argv) > 1 else "assets"
    os.makedirs(outdir, exist_ok=True)
    strip = np.concatenate([draw(n) for n in range(COUNT)], axis=0)
    flat = np.all(strip == np.array(BOX, np.uint8), axis=-1)
    pic = Image.fromarray(strip).quantize(colors=255, method=Image.MEDIANCUT, dither=Image.NONE)
    pal = (list(pic.getpalette()) + [0] * 768)[:255 * 3]
    idx = np.array(pic, np.uint8)
    idx[flat] = 255  # the box's colour exactly, so the icons sit in the box without a seam
    out = Image.fromarray(idx, mode="P")
    out.putpalette(list(pal) + list(BOX))
    out.save(os.path.join(outdir, "KMV3Weather.bmp"))


if __name__ == "__main__":
    main()
