#!/usr/bin/python3
"""Draws the settings dialog's pictures into OUTDIR/dialog/.

  DialogBanner.jpg    546 x 90   banner across the top of the window
  DialogLaptop.bmp    183 x 134  a laptop showing the hearth; pure white is the
                                 background the dialog leaves out (bottom-left pixel)
  ButtonOKUp.bmp, ButtonOKDown.bmp, ButtonCancelUp.bmp, ButtonCancelDown.bmp
                      76 x 26    rounded buttons, released and pressed; the corners
                                 are the window's colour so they blend into it
  FaderGround.bmp     199 x 24   the fader's groove on the page colour
  FaderKnob.bmp       34 x 16    the two-part fader cap; magenta (bottom-left pixel)
                                 is left out
  ButtonBlankUp.bmp, ButtonBlankDown.bmp
                      76 x 26    the buttons without a caption: the dialog writes a
                                 translated caption on them in the same face and ink

and each of them again as NAME@2x.png (the banner NAME@2x.jpg) at twice the size in each direction, drawn
anew at that size (not scaled up), for screens at a scale factor above 1.  The
2x pictures keep the same key colours, so they are left out the same way.

Everything is drawn without anti-aliased outer edges, so no pixel near a key
colour fringes.  The laptop's screen is the committed hearth picture scaled
down, so run hearth.py first.  Usage: dialog.py OUTDIR
"""
import os
import sys

import numpy as np
from PIL import Image, ImageDraw, ImageFont

import artlib as al
from artlib import smoothstep

SEED = 5390
WINDOW = (0x6B, 0x70, 0x85)   # the dialog's background
DARK = (0x59, 0x5D, 0x72)     # the dialog's text colour
LIGHT = (0xC8, 0xCA, 0xD2)    # light text on the dark background
PAGE = (0xEC, 0xED, 0xF1)     # the pages' background
INK = (0x3D, 0x41, 0x52)      # outlines and captions
KEY = (255, 0, 255)           # the knob's left-out colour
HERE = os.path.dirname(os.path.abspath(__file__))
FONT_BOLD = os.path.join(HERE, "..", "..", "assets", "fonts", "DejaVuSans-Bold.ttf")


def banner(s=1):
    rng = np.random.default_rng(SEED)
    w, h = 546, 90
    yy, xx = np.mgrid[0:h * s, 0:w * s].astype(np.float32)
    if s > 1:  # pixel centres in the 1x picture's coordinates
        yy, xx = (yy + 0.5) / s - 0.5, (xx + 0.5) / s - 0.5
    top = np.array([0x2C, 0x2E, 0x3A], np.float32)
    bottom = np.array(WINDOW, np.float32)
    t = smoothstep(0, h - 1, yy)[..., None]
    img = top * (1 - t) + bottom * t
    # a low hearth glow on the left, flickering tongues rising out of it
    noise = al.spectral_noise(rng, h, w, 1.1, sx=0.5, sy=2.5)
    if s > 1:  # the same tongues, only finer
        noise = np.asarray(Image.fromarray(noise.astype(np.float32), "F").resize((w * s, h * s), Image.BICUBIC))
    glow = np.exp(-(((xx - 120) / 150) ** 2) - (((yy - 100) / 60) ** 2))
    tongues = np.clip(glow * (1.1 + 0.6 * noise) - 0.35 * (1 - yy / h), 0, 1)
    fire = np.stack([255 * tongues, 150 * tongues ** 1.6, 40 * tongues ** 3], -1)
    img = img * (1 - 0.8 * tongues[..., None]) + fire * 0.95
    # a thin light rule near the bottom edge, fading out to the right
    rule = smoothstep(1.0, 0.0, np.abs(yy - 78)) * smoothstep(w, 60, xx)
    img = img * (1 - 0.5 * rule[..., None]) + np.array(LIGHT, np.float32) * 0.5 * rule[..., None]
    # the last rows fade into the window's colour, so the banner meets it without a seam
    fade = smoothstep(80, 88, yy)[..., None]
    img = img * (1 - fade) + np.array(WINDOW, np.float32) * fade
    return Image.fromarray(np.clip(np.rint(img), 0, 255).astype(np.uint8))


def box(s, x0, y0, x1, y1):
    """The pixels x0..x1, y0..y1 of the 1x picture, in a picture s times as large."""
    return [x0 * s, y0 * s, x1 * s + s - 1, y1 * s + s - 1]


def laptop(hearth_path, s=1):
    w, h = 183 * s, 134 * s
    pic = Image.new("RGB", (w, h), KEY)  # white comes in at the end
    d = ImageDraw.Draw(pic)
    # lid: bezel, screen
    d.rectangle(box(s, 24, 4, 158, 104), fill=(0x2A, 0x2C, 0x34), outline=(0x1A, 0x1B, 0x20), width=s)
    d.rectangle(box(s, 26, 6, 156, 102), fill=(0x34, 0x37, 0x41))
    screen = Image.open(hearth_path).convert("RGB").resize((120 * s, 90 * s), Image.LANCZOS)
    pic.paste(screen, (31 * s, 9 * s))
    d.rectangle(box(s, 30, 8, 151, 99), outline=(0x12, 0x12, 0x16), width=s)
    # base: the keyboard deck seen from the front, a wedge below the lid
    deck = [(24, 105), (158, 105), (176, 124), (6, 124)]
    if s > 1:
        deck = [(x * s + (s - 1) * (x > 90), y * s + (s - 1) * (y > 110)) for x, y in deck]
        d.polygon(deck, fill=(0x9A, 0x9E, 0xAE), outline=(0x4A, 0x4E, 0x5E), width=s)
    else:
        d.polygon(deck, fill=(0x9A, 0x9E, 0xAE), outline=(0x4A, 0x4E, 0x5E))
    for row in range(3):
        y0 = 108 + row * 5
        inset = 18 - row * 5
        for k in range(14):
            x0 = 24 + inset - 4 + k * (134 - 2 * inset + 8) // 14
            d.rectangle(box(s, x0 + 1, y0, x0 + 7 - (row == 2), y0 + 2), fill=(0x3A, 0x3D, 0x4A))
    d.rectangle(box(s, 80, 123 - 1, 102, 123), fill=(0x7C, 0x80, 0x92))
    d.rectangle(box(s, 4, 125, 178, 128), fill=(0x5A, 0x5E, 0x70))
    d.rectangle(box(s, 8, 129, 174, 129), fill=(0xB8, 0xBA, 0xC4))
    a = np.array(pic)
    # only the background may be pure white: white inside the laptop steps down one
    a[(a == 255).all(-1)] = (254, 254, 254)
    a[(a == KEY).all(-1)] = (255, 255, 255)
    return Image.fromarray(a)


def rounded_mask(w, h, r):
    m = Image.new("1", (w, h), 0)
    ImageDraw.Draw(m).rounded_rectangle([0, 0, w - 1, h - 1], radius=r, fill=1)
    return np.array(m, bool)


def button(caption, pressed, s=1):
    w, h = 76 * s, 26 * s
    yy = np.mgrid[0:h, 0:w][0].astype(np.float32)
    hi = np.array([0xE4, 0xE6, 0xEC], np.float32)
    lo = np.array([0x9C, 0xA0, 0xB2], np.float32)
    t = (yy / (h - 1))[..., None]
    if pressed:  # sunk in: darker, lit from below
        hi, lo = np.array([0x80, 0x85, 0x99], np.float32), np.array([0xB4, 0xB7, 0xC5], np.float32)
    face = hi * (1 - t) + lo * t
    a = np.clip(np.rint(face), 0, 255).astype(np.uint8)
    outer = rounded_mask(w, h, 7 * s)
    inner = np.zeros_like(outer)
    inner[s:-s, s:-s] = rounded_mask(w - 2 * s, h - 2 * s, 6 * s)
    a[outer & ~inner] = INK
    a[~outer] = WINDOW
    pic = Image.fromarray(a)
    if not caption:
        return pic
    d = ImageDraw.Draw(pic)
    font = ImageFont.truetype(FONT_BOLD, 12 * s)
    bb = d.textbbox((0, 0), caption, font=font)
    tx = (w - (bb[2] - bb[0])) // 2 - bb[0] + (s if pressed else 0)
    ty = (h - (bb[3] - bb[1])) // 2 - bb[1] + (s if pressed else 0)
    d.text((tx, ty), caption, font=font, fill=INK)
    return pic


def ground(s=1):
    w, h = 199 * s, 24 * s
    a = np.zeros((h, w, 3), np.uint8)
    a[:] = PAGE

    def px(y0, y1, x0, x1):  # rows y0..y1-1 and columns x0..x1-1 of the 1x picture
        return (slice(y0 * s, y1 * s), slice(x0 * s, x1 * s))
    # the slot the cap runs in, from the cap's centre at 0 to its centre at 256
    a[px(10, 14, 15, 184)] = INK
    a[px(10, 11, 15, 184)] = (0x2A, 0x2C, 0x36)
    a[px(14, 15, 15, 184)] = (0xFF, 0xFF, 0xFF)
    a[px(10, 15, 14, 15)] = (0x9A, 0x9E, 0xAE)
    a[px(10, 15, 184, 185)] = (0xFF, 0xFF, 0xFF)
    # scale marks below and above, every eighth of the range
    for i in range(9):
        x = 17 + (165 * i) // 8
        tall = 4 if i in (0, 4, 8) else 2
        a[px(20 - tall + 1, 21, x, x + 1)] = DARK
        a[px(3, 3 + tall, x, x + 1)] = DARK
    return Image.fromarray(a)


def knob(s=1):
    w, h = 34 * s, 16 * s
    yy = np.mgrid[0:h, 0:w][0].astype(np.float32)
    t = (yy / (h - 1))[..., None]
    face = np.array(LIGHT, np.float32) * (1 - t) + np.array([0x7E, 0x83, 0x98], np.float32) * t
    a = np.clip(np.rint(face), 0, 255).astype(np.uint8)
    outer = rounded_mask(w, h, 3 * s)
    inner = np.zeros_like(outer)
    inner[s:-s, s:-s] = rounded_mask(w - 2 * s, h - 2 * s, 2 * s)
    a[outer & ~inner] = (0x2E, 0x31, 0x40)
    # the two parts of the cap and the line between them that marks the value
    a[2 * s:-2 * s, 16 * s:17 * s] = (0x2E, 0x31, 0x40)
    a[2 * s:-2 * s, 17 * s:18 * s] = (0xF2, 0xF3, 0xF6)
    a[s:2 * s, 2 * s:-2 * s] = (0xF2, 0xF3, 0xF6)
    a[~outer] = KEY
    return Image.fromarray(a)


def main():
    outdir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "assets")
    target = os.path.join(outdir, "dialog")
    os.makedirs(target, exist_ok=True)
    banner().save(os.path.join(target, "DialogBanner.jpg"), quality=92, subsampling=0, optimize=False, progressive=False)
    laptop(os.path.join(outdir, "KIM1.jpg")).save(os.path.join(target, "DialogLaptop.bmp"))
    for caption, name in (("OK", "ButtonOK"), ("Cancel", "ButtonCancel")):
        button(caption, False).save(os.path.join(target, name + "Up.bmp"))
        button(caption, True).save(os.path.join(target, name + "Down.bmp"))
    ground().save(os.path.join(target, "FaderGround.bmp"))
    knob().save(os.path.join(target, "FaderKnob.bmp"))
    button("", False).save(os.path.join(target, "ButtonBlankUp.bmp"))
    button("", True).save(os.path.join(target, "ButtonBlankDown.bmp"))
    # twice the pixels, drawn at that size
    two = lambda name: os.path.join(target, name + "@2x.png")
    banner(2).save(os.path.join(target, "DialogBanner@2x.jpg"), quality=92, subsampling=0, optimize=False,
                   progressive=False)
    laptop(os.path.join(outdir, "KIM1.jpg"), 2).save(two("DialogLaptop"), optimize=False)
    for caption, name in (("OK", "ButtonOK"), ("Cancel", "ButtonCancel"), ("", "ButtonBlank")):
        button(caption, False, 2).save(two(name + "Up"), optimize=False)
        button(caption, True, 2).save(two(name + "Down"), optimize=False)
    ground(2).save(two("FaderGround"), optimize=False)
    knob(2).save(two("FaderKnob"), optimize=False)


if __name__ == "__main__":
    main()
