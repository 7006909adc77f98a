#!/usr/bin/python3
"""Writes the TIFF files of the TIFF reader's tests into the folder named, each NAME.tif beside
NAME.rgba: the picture as it is meant to show (orientation applied), "W H\n" then W * H pixels of
R G B A bytes, opacity not premultiplied. The pixels are known before any file is written: the
plain files are put together here byte by byte, the others are those re-encoded by libtiff's tiffcp
(compressions, tiles, planes) or written by Pillow; only the lossy JPEG files take their pixels from
Pillow's decode of them. Colours are multiples of 5 and opacities multiples of 51, so that a
premultiplied value is exact and its colour comes back whole."""

import struct
import subprocess
import sys
from pathlib import Path

from PIL import Image

W, H = 61, 37
folder = Path(sys.argv[1])


def colour(x, y, k):
    return (5 * ((x * 3 + y + k) % 52)) % 256


def rgb_pixel(x, y):
    return (colour(x, y, 0), colour(y, x, 7), colour(x + y, x, 13))


def alpha_pixel(x, y):
    return (0, 51, 102, 153, 204, 255, 255)[(x + 2 * y) % 7]


def tiff(samples, bits, photometric, rows, extra=None, orientation=1, colormap=None, width=W, height=H,
         rows_per_strip=5, planar=1, compression=1, declared_bits=None, sample_format=None):
    """An uncompressed little-endian TIFF of `rows` (lists of sample tuples), its samples contiguous
    (planar 1) or each in planes of its own (2)."""
    one = {8: "B", 16: "H", 32: "I"}[bits]
    strips = []
    for plane in range(samples if planar == 2 else 1):
        for top in range(0, height, rows_per_strip):
            block = [p for row in rows[top:top + rows_per_strip] for p in row]
            if planar == 2:
                strips.append(b"".join(struct.pack("<" + one, p[plane]) for p in block))
            else:
                strips.append(b"".join(struct.pack("<" + one * samples, *p) for p in block))
    entries = []  # (tag, type, values)
    entries.append((256, 4, [width]))
    entries.append((257, 4, [height]))
    entries.append((258, 3, [declared_bits or bits] * samples))
    entries.append((259, 3, [compression]))
    entries.append((262, 3, [photometric]))
    entries.append((273, 4, [0] * len(strips)))
    entries.append((274, 3, [orientation]))
    entries.append((277, 3, [samples]))
    entries.append((278, 4, [rows_per_strip]))
    entries.append((279, 4, [len(s) for s in strips]))
    entries.append((284, 3, [planar]))
    if colormap is not None:
        entries.append((320, 3, colormap))
    if extra is not None:
        entries.append((338, 3, [extra]))
    if sample_format is not None:
        entries.append((339, 3, [sample_format] * samples))
    # Layout: header, strips, then the values that do not fit in an entry, then the IFD.
    data = bytearray(b"II*\0\0\0\0\0")
    offsets = []
    for s in strips:
        offsets.append(len(data))
        data += s
    entries[5] = (273, 4, offsets)
    blobs = {}
    for tag, kind, values in entries:
        packed = struct.pack("<" + ("I" if kind == 4 else "H") * len(values), *values)
        if len(packed) > 4:
            if len(data) % 2:
                data += b"\0"
            blobs[tag] = len(data)
            data += packed
    if len(data) % 2:
        data += b"\0"
    ifd = len(data)
    struct.pack_into("<I", data, 4, ifd)
    data += struct.pack("<H", len(entries))
    for tag, kind, values in entries:
        packed = struct.pack("<" + ("I" if kind == 4 else "H") * len(values), *values)
        if tag in blobs:
            data += struct.pack("<HHII", tag, kind, len(values), blobs[tag])
        else:
            data += struct.pack("<HHI", tag, kind, len(values)) + packed.ljust(4, b"\0")
    data += b"\0\0\0\0"
    return bytes(data)


def save_expected(name, pixels, width=W, height=H):
    with open(folder / (name + ".rgba"), "wb") as out:
        out.write(b"%d %d\n" % (width, height))
        for row in pixels:
            for p in row:
                out.write(bytes(p))


def grid(f, width=W, height=H):
    return [[f(x, y) for x in range(width)] for y in range(height)]


def write(name, data, expected, width=W, height=H):
    (folder / (name + ".tif")).write_bytes(data)
    save_expected(name, expected, width, height)


def tiffcp(source, name, *options):
    subprocess.run(["tiffcp", *options, str(folder / (source + ".tif")), str(folder / (name + ".tif"))], check=True)
    (folder / (name + ".rgba")).write_bytes((folder / (source + ".rgba")).read_bytes())


def premultiplied(p, a):
    return tuple(c * a // 255 for c in p)


opaque_rgb = grid(lambda x, y: rgb_pixel(x, y) + (255,))
gray = grid(lambda x, y: (colour(x, y, 3),) * 3 + (255,))

write("gray8", tiff(1, 8, 1, grid(lambda x, y: (colour(x, y, 3),))), gray)
write("gray16", tiff(1, 16, 1, grid(lambda x, y: (colour(x, y, 3) * 257,))), gray)
write("miniswhite8", tiff(1, 8, 0, grid(lambda x, y: (255 - colour(x, y, 3),))), gray)
write("gray8-alpha", tiff(2, 8, 1, grid(lambda x, y: (colour(x, y, 3), alpha_pixel(x, y))), extra=2),
      grid(lambda x, y: (colour(x, y, 3),) * 3 + (alpha_pixel(x, y),)))
write("gray16-alpha", tiff(2, 16, 1, grid(lambda x, y: (colour(x, y, 3) * 257, alpha_pixel(x, y) * 257)), extra=2),
      grid(lambda x, y: (colour(x, y, 3),) * 3 + (alpha_pixel(x, y),)))
write("rgb8", tiff(3, 8, 2, grid(rgb_pixel)), opaque_rgb)
write("rgb16", tiff(3, 16, 2, grid(lambda x, y: tuple(c * 257 for c in rgb_pixel(x, y)))), opaque_rgb)
unassociated = grid(lambda x, y: rgb_pixel(x, y) + (alpha_pixel(x, y),))
# libtiff premultiplies RGB, so that the colour of a transparent pixel is lost: it shows black.
shown_unassociated = [[p if p[3] else (0, 0, 0, 0) for p in row] for row in unassociated]
write("rgba8-unassociated", tiff(4, 8, 2, unassociated, extra=2), shown_unassociated)
write("rgba8-associated",
      tiff(4, 8, 2, grid(lambda x, y: premultiplied(rgb_pixel(x, y), alpha_pixel(x, y)) + (alpha_pixel(x, y),)), extra=1),
      shown_unassociated)
write("rgba16-unassociated",
      tiff(4, 16, 2, grid(lambda x, y: tuple(c * 257 for c in rgb_pixel(x, y) + (alpha_pixel(x, y),))), extra=2),
      shown_unassociated)

palette = [rgb_pixel(i, 3 * i) for i in range(16)]
colormap = [(palette[i][k] if i < 16 else 0) * 257 for k in range(3) for i in range(256)]
write("palette8", tiff(1, 8, 3, grid(lambda x, y: ((x + y) % 16,)), colormap=colormap),
      grid(lambda x, y: palette[(x + y) % 16] + (255,)))

tiffcp("rgb8", "rgb8-lzw", "-c", "lzw")
tiffcp("rgb8", "rgb8-deflate", "-c", "zip")
tiffcp("rgb8", "rgb8-packbits", "-c", "packbits")
tiffcp("rgb8", "rgb8-tiles", "-t", "-w", "16", "-l", "16")
tiffcp("rgb8", "rgb8-planar", "-p", "separate")
write("rgb16-planar", tiff(3, 16, 2, grid(lambda x, y: tuple(c * 257 for c in rgb_pixel(x, y))), planar=2), opaque_rgb)
tiffcp("rgb16-planar", "rgb16-planar-lzw", "-c", "lzw")
tiffcp("rgb16", "rgb16-tiles-lzw", "-t", "-w", "32", "-l", "16", "-c", "lzw")
tiffcp("gray16-alpha", "gray16-alpha-tiles", "-t", "-w", "16", "-l", "16")
write("gray16-alpha-planar",
      tiff(2, 16, 1, grid(lambda x, y: (colour(x, y, 3) * 257, alpha_pixel(x, y) * 257)), extra=2, planar=2),
      grid(lambda x, y: (colour(x, y, 3),) * 3 + (alpha_pixel(x, y),)))
tiffcp("gray8-alpha", "gray8-alpha-planar", "-p", "separate")
tiffcp("rgba8-unassociated", "rgba8-unassociated-tiles-deflate", "-t", "-w", "16", "-l", "32", "-c", "zip")
tiffcp("gray16", "gray16-single-strip-lzw", "-r", str(H), "-c", "lzw")

# Orientations, shown as Pillow's exif_transpose turns them.
turns = {2: Image.Transpose.FLIP_LEFT_RIGHT, 3: Image.Transpose.ROTATE_180, 4: Image.Transpose.FLIP_TOP_BOTTOM,
         5: Image.Transpose.TRANSPOSE, 6: Image.Transpose.ROTATE_270, 7: Image.Transpose.TRANSVERSE,
         8: Image.Transpose.ROTATE_90}
coded = Image.new("RGBA", (W, H))
coded.putdata([p for row in opaque_rgb for p in row])
for orientation, turn in turns.items():
    shown = coded.transpose(turn)
    name = "rgb8-orientation%d" % orientation
    (folder / (name + ".tif")).write_bytes(tiff(3, 8, 2, grid(rgb_pixel), orientation=orientation))
    data = list(shown.getdata())
    save_expected(name, [data[r * shown.width:(r + 1) * shown.width] for r in range(shown.height)], shown.width,
                  shown.height)
tiffcp("rgb8-orientation6", "rgb8-orientation6-tiles", "-t", "-w", "16", "-l", "16")

# Pillow's own files: CMYK, palette, multi-page (the first page shows).
cmyk = Image.new("CMYK", (W, H))
cmyk.putdata([(colour(x, y, 0), colour(y, x, 1), colour(x, x, 2), colour(y, y, 4)) for y in range(H) for x in range(W)])
cmyk.save(folder / "cmyk8.tif")
# libtiff's CMYK, each channel (255 - ink) * (255 - black) / 255 cut down to a whole number.
save_expected("cmyk8", grid(lambda x, y: tuple((255 - c) * (255 - cmyk.getpixel((x, y))[3]) // 255
                                               for c in cmyk.getpixel((x, y))[:3]) + (255,)))
indexed = Image.new("P", (W, H))
indexed.putpalette([c for p in palette for c in p])
indexed.putdata([(x * y) % 16 for y in range(H) for x in range(W)])
indexed.save(folder / "pillow-palette.tif", compression="tiff_lzw")
save_expected("pillow-palette", grid(lambda x, y: palette[(x * y) % 16] + (255,)))
first = Image.new("RGB", (W, H))
first.putdata([rgb_pixel(x, y) for y in range(H) for x in range(W)])
second = Image.new("RGB", (H, W), (255, 0, 0))
first.save(folder / "multipage.tif", save_all=True, append_images=[second], compression="tiff_adobe_deflate")
save_expected("multipage", opaque_rgb)
la = Image.new("LA", (W, H))
la.putdata([(colour(x, y, 3), alpha_pixel(x, y)) for y in range(H) for x in range(W)])
la.save(folder / "pillow-gray-alpha.tif")
save_expected("pillow-gray-alpha", grid(lambda x, y: (colour(x, y, 3),) * 3 + (alpha_pixel(x, y),)))

# JPEG in TIFF, YCbCr subsampled: lossy, so its pixels are Pillow's decode of the file.
tiffcp("rgb8", "rgb8-jpeg", "-c", "jpeg:90", "-r", "16")
decoded = Image.open(folder / "rgb8-jpeg.tif").convert("RGBA")
data = list(decoded.getdata())
save_expected("rgb8-jpeg", [data[r * W:(r + 1) * W] for r in range(H)])

# Valid files of variants that libtiff does not decode: no pixels to show.
(folder / "gray12.tif").write_bytes(tiff(1, 16, 1, grid(lambda x, y: (x,)), declared_bits=12))
(folder / "gray-float.tif").write_bytes(tiff(1, 32, 1, grid(lambda x, y: (x,)), sample_format=3))
(folder / "jpeg2000.tif").write_bytes(tiff(3, 8, 2, grid(rgb_pixel), compression=34712))

# A picture of 10000 x 10000 pixels, for the memory it takes: a gradient, LZW in strips of a few rows.
if len(sys.argv) > 2 and sys.argv[2] == "--large":
    large = Image.linear_gradient("L").resize((10000, 10000))
    large.save(folder / "large.tif", compression="tiff_lzw")

# 10000 x 10000 in one LZW strip, which would be decoded whole: its header alone, for the refusal.
(folder / "one-strip-10000.tif").write_bytes(tiff(1, 8, 1, [], width=10000, height=10000, rows_per_strip=10000,
                                                         compression=5))
