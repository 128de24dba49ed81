#!/usr/bin/env python3
"""Draws the site's icons: a white die showing five on the page's black, as
PNG files of 192 and 512 pixels, with room around the die for the masks of
systems that cut icons to a circle. Run it here to make them again:
    python3 make-icons.py"""

import struct
import zlib

SUPERSAMPLE = 4  # samples a pixel's side, for smooth edges


def coverage(x, y):
    """Whether the die's white covers the point, in fractions of the icon's side: 1 or 0."""
    half_die, corner = 0.30, 0.07  # the die's half-side and its corners' radius
    dx, dy = abs(x - 0.5), abs(y - 0.5)
    if dx > half_die or dy > half_die:
        return 0
    inner = half_die - corner
    if dx > inner and dy > inner and (dx - inner) ** 2 + (dy - inner) ** 2 > corner ** 2:
        return 0
    pip = 0.055
    for px, py in [(0.5, 0.5), (0.34, 0.34), (0.66, 0.34), (0.34, 0.66), (0.66, 0.66)]:
        if (x - px) ** 2 + (y - py) ** 2 < pip ** 2:
            return 0
    return 1


def icon(size):
    rows = []
    for row in range(size):
        line = bytearray([0])  # no filter
        for column in range(size):
            hits = sum(
                coverage((column + (i + 0.5) / SUPERSAMPLE) / size,
                         (row + (j + 0.5) / SUPERSAMPLE) / size)
                for i in range(SUPERSAMPLE) for j in range(SUPERSAMPLE))
            grey = round(255 * hits / SUPERSAMPLE ** 2)
            line += bytes([grey, grey, grey])
        rows.append(bytes(line))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)  # 8-bit RGB
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


for size in (192, 512):
    with open(f"icon-{size}.png", "wb") as out:
        out.write(icon(size))
