#!/usr/bin/python3
"""Draws the three gadget boxes of the bar: assets/KGC1.gif (clock, 117 x 69),
assets/KGW1.gif (weather, 336 x 69) and assets/KGR1.gif (news, 572 x 69).

Each is a recessed box of smoked glass in a thin brass frame that sits on the
oak bar.  Pure black (0,0,0) is the key colour the show leaves transparent:
everything outside the boxes is key, so the bar shows through around them;
nothing inside a box is pure black.  The inside is one flat dark colour, BOX,
the same colour the weather icons are drawn on, so the icons (drawn opaque)
sit in the weather box without a seam.  The texts land where the show writes
them: clock text box x 4..110 from row 28; weather icons at (94, 8) and
(206, 8), texts at (153, 29) and (265, 29); ticker title at (90, 7), scroll
window x 15..560, rows 10..49.  The weather box carries the data provider's
credit, "Weather data: Open-Meteo.com", in its left plate.
Usage: gadgets.py OUTDIR
"""
import os
import sys

import numpy as np
from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
FONT = os.path.join(HERE, "..", "..", "assets", "fonts", "LiberationSans-Bold.ttf")
S = 4  # supersampling of the shapes

BOX = (22, 17, 14)        # inside of every box: also the weather icons' ground
FRAME = (122, 84, 44)     # brass
FRAME_LIT = (196, 146, 84)
FRAME_DARK = (58, 38, 22)
CREDIT = (138, 128, 116)
LABEL = (196, 112, 44)


def rounded_mask(w, h, box, radius):
    """Anti-aliased mask (0..1) of a rounded rectangle box = (x0, y0, x1, y1), inclusive pixels."""
    img = Image.new("L", (w * S, h * S), 0)
    x0, y0, x1, y1 = box
    ImageDraw.Draw(img).rounded_rectangle(
        (x0 * S, y0 * S, (x1 + 1) * S - 1, (y1 + 1) * S - 1), radius * S, fill=255)
    return np.asarray(img.resize((w, h), Image.BOX), np.float32) / 255.0


def framed_box(img, key, box, radius):
    """Draws a box: brass frame, lit along its top, dark along its bottom, flat BOX inside."""
    h, w = key.shape
    x0, y0, x1, y1 = box
    outer = rounded_mask(w, h, box, radius)
    inner = rounded_mask(w, h, (x0 + 2, y0 + 2, x1 - 2, y1 - 2), max(radius - 2, 1))
    yy = np.arange(h, dtype=np.float32)[:, None] * np.ones((1, w), np.float32)
    t = np.clip((yy - y0) / max(y1 - y0, 1), 0, 1)[..., None]
    frame = (np.array(FRAME_LIT, np.float32) * (1 - t) * 0.6 + np.array(FRAME, np.float32) * 0.4
             + np.array(FRAME_DARK, np.float32) * t * 0.6)
    ring = np.clip(outer - inner, 0, 1)[..., None]
    # The frame is blended over the black key, then the glass goes in flat.
    img[:] = img * (1 - ring) + frame * ring
    inside = inner > 0.999
    img[inside] = BOX
    # Frame pixels blended towards black must not become key.
    covered = outer > 0.02
    key &= ~covered
    return inside


def text(img, xy, s, size, color):
    font = ImageFont.truetype(FONT, size)
    layer = Image.new("L", (img.shape[1], img.shape[0]), 0)
    ImageDraw.Draw(layer).text(xy, s, font=font, fill=255)
    a = np.asarray(layer, np.float32)[..., None] / 255.0
    img[:] = img * (1 - a) + np.array(color, np.float32) * a


def canvas(w, h):
    return np.zeros((h, w, 3), np.float32), np.ones((h, w), bool)


def clock():
    img, key = canvas(117, 69)
    framed_box(img, key, (1, 19, 115, 58), 6)
    return img, key


def weather():
    img, key = canvas(336, 69)
    # The credit's plate, then the box of the two icons and their texts.
    framed_box(img, key, (2, 18, 85, 52), 5)
    text(img, (14, 22), "Weather data:", 9, CREDIT)
    text(img, (7, 35), "Open-Meteo.com", 9, CREDIT)
    framed_box(img, key, (88, 2, 335, 66), 7)
    return img, key


def news():
    img, key = canvas(572, 69)
    framed_box(img, key, (9, 2, 566, 55), 7)
    text(img, (20, 8), "NEWS", 13, LABEL)
    return img, key


def save(img, key, path):
    """GIF with 254 picture colours, BOX kept exact, and index 255 pure black for the key."""
    rgb = np.clip(np.rint(img), 0, 255).astype(np.uint8)
    flat = np.all(rgb == np.array(BOX, np.uint8), axis=-1)
    pic = Image.fromarray(rgb).quantize(colors=254, method=Image.MEDIANCUT, dither=Image.NONE)
    pal = (list(pic.getpalette()) + [0] * 768)[:254 * 3]
    idx = np.array(pic, np.uint8)
    cols = np.array(pal, np.uint8).reshape(-1, 3)
    used = np.unique(idx[~key & ~flat])
    if len(used) and (cols[used].max(axis=1) == 0).any():
        raise SystemExit("gadgets: a box colour quantised to pure black")
    idx[flat] = 254
    idx[key] = 255
    out = Image.fromarray(idx, mode="P")
    out.putpalette(list(pal) + list(BOX) + [0, 0, 0])
    out.save(path, optimize=False)


def main():
    outdir = sys.argv[1] if len(sys.argv) > 1 else "assets"
    os.makedirs(outdir, exist_ok=True)
    for name, make in (("KGC1", clock), ("KGW1", weather), ("KGR1", news)):
        img, key = make()
        save(img, key, os.path.join(outdir, name + ".gif"))


if __name__ == "__main__":
    main()
