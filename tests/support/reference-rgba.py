#!/usr/bin/python3
"""Decodes a picture file with a decoder other than the program's and writes what it shows to OUT:
"W H\\n", then W * H pixels of R G B A bytes, opacity not premultiplied.

usage: reference-rgba.py FILE OUT

Pillow decodes what it can. TIFFs that Pillow reads wrongly or not at all are read here: those with
16-bit samples (Pillow cuts 16-bit gray to 255 and drops the low byte of 16-bit RGB; here each sample
is rounded to the nearest of 0-255) and gray with alpha (Pillow has no mode for associated alpha).
Their samples come from the file as libtiff's tiffcp rewrites it, uncompressed and contiguous, which
moves bytes and interprets nothing. What neither reads (LogLuv) goes through ImageMagick."""

import struct
import subprocess
import sys
import tempfile
from pathlib import Path

from PIL import Image

TYPE_SIZES = {1: 1, 3: 2, 4: 4, 16: 8}
TYPE_CODES = {1: "B", 3: "H", 4: "I", 16: "Q"}


def first_directory(data):
    """IFD0's tags as {tag: [values]}, and the byte order's struct prefix."""
    order = {b"II": "<", b"MM": ">"}[data[:2]]
    big = struct.unpack(order + "H", data[2:4])[0] == 43
    if big:
        offset = struct.unpack(order + "Q", data[8:16])[0]
        count = struct.unpack(order + "Q", data[offset:offset + 8])[0]
        entry_size, at, inline = 20, offset + 8, 8
    else:
        offset = struct.unpack(order + "I", data[4:8])[0]
        count = struct.unpack(order + "H", data[offset:offset + 2])[0]
        entry_size, at, inline = 12, offset + 2, 4
    tags = {}
    for i in range(count):
        entry = data[at + i * entry_size:at + (i + 1) * entry_size]
        tag, kind = struct.unpack(order + "HH", entry[:4])
        number = struct.unpack(order + ("Q" if big else "I"), entry[4:4 + (8 if big else 4)])[0]
        if kind not in TYPE_SIZES:
            continue
        size = TYPE_SIZES[kind] * number
        field = entry[-inline:]
        if size > inline:
            where = struct.unpack(order + ("Q" if big else "I"), field)[0]
            field = data[where:where + size]
        tags[tag] = list(struct.unpack(order + TYPE_CODES[kind] * number, field[:size]))
    return tags, order


def own_samples(path):
    """The picture of an uncompressed, contiguous copy of PATH, from its samples."""
    with tempfile.TemporaryDirectory() as folder:
        plain = Path(folder) / "plain.tif"
        contiguous = Path(folder) / "contiguous.tif"
        subprocess.run(["tiffcp", "-c", "none", path + ",0", str(plain)], check=True)
        subprocess.run(["tiffcp", "-p", "contig", str(plain), str(contiguous)], check=True)
        data = contiguous.read_bytes()
    tags, order = first_directory(data)
    width, height = tags[256][0], tags[257][0]
    bits = tags[258][0]
    photometric = tags[262][0]
    channels = tags.get(277, [1])[0]
    associated = tags.get(338, [0])[0] == 1
    samples = b"".join(data[o:o + n] for o, n in zip(tags[273], tags[279]))
    code = {8: "B", 16: "H"}[bits]
    values = struct.unpack(order + code * (width * height * channels), samples[:width * height * channels * bits // 8])
    eight = [v if bits == 8 else (v * 255 + 32767) // 65535 for v in values]
    pixels = bytearray()
    for i in range(width * height):
        p = eight[i * channels:(i + 1) * channels]
        if photometric in (0, 1):
            gray = p[0] if photometric == 1 else 255 - p[0]
            colour, alpha = [gray] * 3, (p[1] if channels > 1 else 255)
        else:
            colour, alpha = p[:3], (p[3] if channels > 3 else 255)
        if associated and 0 < alpha < 255:
            colour = [min(255, (c * 255 + alpha // 2) // alpha) for c in colour]
        pixels += bytes(colour) + bytes([alpha])
    return width, height, bytes(pixels)


def pillow(path):
    picture = Image.open(path)
    picture.seek(0)
    picture = picture.convert("RGBA")
    return picture.width, picture.height, picture.tobytes()


def magick(path):
    size = subprocess.run(["identify", "-format", "%w %h", path + "[0]"], capture_output=True, check=True, text=True)
    width, height = map(int, size.stdout.split())
    pixels = subprocess.run(["convert", path + "[0]", "-depth", "8", "RGBA:-"], capture_output=True, check=True)
    return width, height, pixels.stdout


def decode(path):
    data = Path(path).read_bytes()
    if data[:2] in (b"II", b"MM"):
        tags, _ = first_directory(data)
        gray_alpha = tags.get(262, [2])[0] in (0, 1) and tags.get(277, [1])[0] == 2
        if tags.get(258, [1])[0] == 16 and tags.get(262, [2])[0] in (0, 1, 2) or gray_alpha:
            return own_samples(path)
    try:
        return pillow(path)
    except Exception:  # a format or variant Pillow lacks
        return magick(path)


def main():
    width, height, pixels = decode(sys.argv[1])
    Path(sys.argv[2]).write_bytes(f"{width} {height}\n".encode() + pixels)


main()
