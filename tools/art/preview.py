#!/usr/bin/python3
"""Look at the hearth without running the show.

Composes the scene from the committed assets (KIM1.jpg plus the nine flame
strips, each frame pasted at its rectangle) exactly as the show does.

    preview.py frame N OUT.png [ASSETDIR]   one composed frame (0..55)
    preview.py anim OUT.gif [ASSETDIR]      all 56 frames, 25 frames/s, looping
    preview.py anim OUT.png [ASSETDIR]      the same as an animated PNG
    preview.py wide W N OUT.png [ASSETDIR]  frame N on a canvas W wide (1024..1856, even):
                                            the side walls of KIM1Sides.jpg beside it and
                                            the bar made from KIM2GadgetPanelWide.gif
"""
import os
import sys

import numpy as np
from PIL import Image

from hearth import RECTS, SIDE, STEPS

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_ASSETS = os.path.join(HERE, "..", "..", "assets")


def load(assets):
    bg = np.array(Image.open(os.path.join(assets, "KIM1.jpg")).convert("RGB"))
    strips = [np.array(Image.open(os.path.join(assets, f"KMV2flame{i + 1}.jpg")).convert("RGB"))
              for i in range(len(RECTS))]
    return bg, strips


def compose(bg, strips, n):
    img = bg.copy()
    for (x, y, w, h), s in zip(RECTS, strips):
        img[y:y + h, x:x + w] = s[n * h:(n + 1) * h]
    return img


PANEL_END = 100  # the wide bar's right end kept whole (scene/WideHearth.h)


def compose_wide(assets, width, n):
    """Frame n on a canvas `width` wide, as the show puts it together (bar keyed over the wall)."""
    bg, strips = load(assets)
    sides = np.array(Image.open(os.path.join(assets, "KIM1Sides.jpg")).convert("RGB"))
    bar = np.array(Image.open(os.path.join(assets, "KIM2GadgetPanelWide.gif")).convert("RGB"))
    s = (width - 1024) // 2
    img = np.concatenate([sides[:, SIDE - s:SIDE], compose(bg, strips, n), sides[:, SIDE:SIDE + s]], axis=1)
    panel = np.concatenate([bar[:, :width - PANEL_END], bar[:, bar.shape[1] - PANEL_END:]], axis=1)
    key = panel.sum(axis=2) == 0
    band = img[698:768]
    band[~key] = panel[~key]
    return img


def main(argv):
    if len(argv) >= 3 and argv[0] == "frame":
        n = int(argv[1]) % STEPS
        bg, strips = load(argv[3] if len(argv) > 3 else DEFAULT_ASSETS)
        Image.fromarray(compose(bg, strips, n)).save(argv[2])
    elif len(argv) >= 2 and argv[0] == "anim":
        bg, strips = load(argv[2] if len(argv) > 2 else DEFAULT_ASSETS)
        frames = [Image.fromarray(compose(bg, strips, n)) for n in range(STEPS)]
        out = argv[1]
        if out.lower().endswith(".gif"):
            # one shared palette keeps the still parts from shimmering
            pal = frames[0].quantize(colors=255, method=Image.MEDIANCUT)
            frames = [f.quantize(palette=pal, dither=Image.FLOYDSTEINBERG) for f in frames]
        frames[0].save(out, save_all=True, append_images=frames[1:], duration=40, loop=0)
    elif len(argv) >= 4 and argv[0] == "wide":
        width = int(argv[1])
        if width < 1024 or width > 1024 + 2 * SIDE or width % 2:
            sys.stderr.write("preview.py: the canvas width is an even number from 1024 to 1856\n")
            return 2
        img = compose_wide(argv[4] if len(argv) > 4 else DEFAULT_ASSETS, width, int(argv[2]) % STEPS)
        Image.fromarray(img).save(argv[3])
    else:
        sys.stderr.write(__doc__)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
