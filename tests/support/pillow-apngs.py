#!/usr/bin/python3
"""Animated PNG files written by Pillow, for the APNG reader's tests: pillow-apngs.py FOLDER

For each case NAME it writes NAME.png, the animation, and NAME.K.png for each frame K, the picture that
frame must show, as a still PNG. Pillow's writer stores each frame after the first only where it differs
from the canvas it expects (an fcTL region with an offset), and skips a frame equal to the one before, so
every frame here differs from the one before in its colours; it compares colours only, so pixels that are
clear are clear black. Cases and the plays and delays they ask for are those the test expects.
"""

import os
import sys

from PIL import Image
from PIL.PngImagePlugin import Blend, Disposal

W, H = 40, 30
CLEAR = (0, 0, 0, 0)


def scene(k):
    """An opaque gradient with a block that moves with k."""
    im = Image.new("RGB", (W, H))
    im.putdata([(10 + 5 * x, 20 + 7 * y, 200 - 3 * x - 2 * y) for y in range(H) for x in range(W)])
    im.paste((250, 240 - 60 * k, 30 + 70 * k), (4 + 9 * k, 3 + 6 * k, 16 + 9 * k, 12 + 6 * k))
    return im


def sprites(*blocks):
    """Opaque blocks on a clear canvas: (left, top, right, bottom, colour)."""
    im = Image.new("RGBA", (W, H), CLEAR)
    for left, top, right, bottom, colour in blocks:
        im.paste(colour + (255,), (left, top, right, bottom))
    return im


A = (2, 2, 14, 12, (200, 30, 40))
B = (20, 4, 30, 14, (30, 180, 60))
C = (6, 16, 18, 26, (40, 60, 220))
D = (24, 18, 36, 28, (230, 200, 20))


def palette_frames():
    palette = [0, 0, 0, 255, 0, 0, 0, 160, 0, 20, 40, 250, 250, 250, 20] + [0] * (3 * 251)
    frames = []
    for k in range(3):
        im = Image.new("P", (W, H), 0)
        im.putpalette(palette)
        im.putdata([(x // 5 + y // 5 + k) % 5 for y in range(H) for x in range(W)])
        im.info["transparency"] = 0  # as the file's tRNS has it, for the frames as they must show
        frames.append(im)
    return frames


def write(folder, name, frames, shown=None, **options):
    first, rest = frames[0], frames[1:]
    first.save(os.path.join(folder, name + ".png"), save_all=True, append_images=rest, **options)
    for k, im in enumerate(shown if shown is not None else frames):
        im.save(os.path.join(folder, "%s.%d.png" % (name, k)))


def main(folder):
    scenes = [scene(k) for k in range(3)]
    write(folder, "order", scenes, duration=[100, 250, 40], loop=0)
    write(folder, "twice", scenes, duration=70, loop=2)
    # The default image is no frame: Pillow writes it as IDAT without an fcTL.
    write(folder, "default-image", [Image.new("RGB", (W, H), (90, 30, 200))] + scenes[1:], shown=scenes[1:],
          default_image=True, duration=[30, 60], loop=1)
    # Each frame's disposal leaves the canvas that the next one was written against: the one before a
    # frame disposed of to what was before it, and the one with a frame's region cleared.
    f0 = sprites(A)
    f1 = sprites(A, B)
    f2 = sprites(A, C)
    f3 = sprites(A, D)
    write(folder, "disposal", [f0, f1, f2, f3], duration=50, loop=0,
          disposal=[Disposal.OP_NONE, Disposal.OP_PREVIOUS, Disposal.OP_BACKGROUND, Disposal.OP_NONE],
          blend=Blend.OP_SOURCE)
    # The first frame's disposal to what was before it clears its region, as to the background.
    write(folder, "first-previous", [sprites(A, B), sprites(C)], duration=50, loop=0,
          disposal=[Disposal.OP_PREVIOUS, Disposal.OP_NONE])
    frames = palette_frames()
    write(folder, "palette", frames, shown=[im.convert("RGBA") for im in frames], duration=20, loop=0, transparency=0)


if __name__ == "__main__":
    main(sys.argv[1])
