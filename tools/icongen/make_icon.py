#!/usr/bin/env python3
"""Draws the icon of one of the two programs and writes it as a multi-size .ico file.

The picture: a rounded tile with a blue gradient and a soft top highlight, carrying a white USB
trident (stem with a round foot, arrow head, a left arm ending in a dot and a right arm ending in
a square). Every size is rendered from the same vector description with 4x4 supersampling; the
small sizes get thicker strokes so they stay legible. Sizes up to 48 px are stored as 32-bit BMP
entries (readable on every Windows), 256 px as PNG. The output is the same bytes on every run.

Usage: make_icon.py install|uninstall OUTPUT.ico

The committed icons come from:
  python3 tools/icongen/make_icon.py install installer/res/Tavrix.ico
  python3 tools/icongen/make_icon.py uninstall uninstaller/res/UnInstall.ico
"""

import math
import struct
import sys
import zlib

SIZES = (16, 24, 32, 48, 256)
SUPERSAMPLE = 4

# Tile gradients, top colour and bottom colour: blue for the installer, slate grey with a red
# cast for the uninstaller, so the two are told apart at a glance.
TONES = {
    "install": ((0x2E, 0xA8, 0xF0), (0x0B, 0x3D, 0x91)),
    "uninstall": ((0xF2, 0x7A, 0x5E), (0x8E, 0x1E, 0x24)),
}
WHITE = (0xFF, 0xFF, 0xFF)


def rounded_rect(x, y, x0, y0, x1, y1, r):
    """Signed distance to a rounded rectangle (negative inside)."""
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r
    dx, dy = abs(x - cx) - hx, abs(y - cy) - hy
    outside = math.hypot(max(dx, 0.0), max(dy, 0.0))
    return outside + min(max(dx, dy), 0.0) - r


def segment(x, y, ax, ay, bx, by):
    """Distance to the segment from a to b."""
    px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
    t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
    return math.hypot(px - vx * t, py - vy * t)


def in_triangle(x, y, a, b, c):
    def side(p, q):
        return (x - q[0]) * (p[1] - q[1]) - (p[0] - q[0]) * (y - q[1])
    d1, d2, d3 = side(a, b), side(b, c), side(c, a)
    neg = d1 < 0 or d2 < 0 or d3 < 0
    pos = d1 > 0 or d2 > 0 or d3 > 0
    return not (neg and pos)


class Trident:
    """The USB symbol in unit coordinates; `stroke` is the half width of its lines."""

    def __init__(self, size):
        self.stroke = max(0.035, 0.75 / size)
        self.dot = max(0.07, 1.3 / size)
        self.stem_top, self.stem_bottom = 0.28, 0.74
        self.head = ((0.5, 0.16), (0.40, 0.31), (0.60, 0.31))
        # left arm: from the stem up-left to a dot; right arm: up-right to a square
        self.left = ((0.5, 0.60), (0.32, 0.50), (0.32, 0.40))
        self.right = ((0.5, 0.52), (0.68, 0.43), (0.68, 0.36))

    def covers(self, x, y):
        s = self.stroke
        if segment(x, y, 0.5, self.stem_top, 0.5, self.stem_bottom) <= s:
            return True
        if in_triangle(x, y, *self.head):
            return True
        if math.hypot(x - 0.5, y - 0.78) <= self.dot * 1.15:
            return True
        (ax, ay), (bx, by), (cx, cy) = self.left
        if segment(x, y, ax, ay, bx, by) <= s or segment(x, y, bx, by, cx, cy) <= s:
            return True
        if math.hypot(x - cx, y - cy) <= self.dot:
            return True
        (ax, ay), (bx, by), (cx, cy) = self.right
        if segment(x, y, ax, ay, bx, by) <= s or segment(x, y, bx, by, cx, cy) <= s:
            return True
        half = self.dot * 0.9
        return abs(x - cx) <= half and abs(y - cy) <= half


def render(size, tone):
    """RGBA rows, top row first."""
    top, bottom = TONES[tone]
    trident = Trident(size)
    margin = 0.5 / size if size < 32 else 1.0 / size
    radius = 0.2
    n = SUPERSAMPLE
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            tile = symbol = 0
            for sy in range(n):
                for sx in range(n):
                    x = (px + (sx + 0.5) / n) / size
                    y = (py + (sy + 0.5) / n) / size
                    if rounded_rect(x, y, margin, margin, 1 - margin, 1 - margin, radius) <= 0:
                        tile += 1
                        if trident.covers(x, y):
                            symbol += 1
            total = n * n
            if tile == 0:
                row.append((0, 0, 0, 0))
                continue
            yc = (py + 0.5) / size
            base = [top[i] + (bottom[i] - top[i]) * yc for i in range(3)]
            # a soft sheen over the upper half of the tile
            sheen = max(0.0, 0.45 - yc) * 0.35
            base = [c + (255 - c) * sheen for c in base]
            w = symbol / tile
            color = [base[i] * (1 - w) + WHITE[i] * w for i in range(3)]
            alpha = tile / total
            row.append(tuple(int(round(c)) for c in color) + (int(round(alpha * 255)),))
        rows.append(row)
    return rows


def bmp_entry(rows):
    """A 32-bit BMP icon image: header with doubled height, BGRA bottom-up, AND mask."""
    size = len(rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(
        bytes((b, g, r, a)) for row in reversed(rows) for (r, g, b, a) in row)
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + pixels + bytes(mask)


def png_entry(rows):
    size = len(rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    raw = b"".join(b"\0" + bytes(v for px in row for v in px) for row in rows)
    ihdr = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def write_ico(path, images):
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    directory = b""
    data = b""
    for size, blob in images:
        dim = 0 if size >= 256 else size
        directory += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
        data += blob
    with open(path, "wb") as f:
        f.write(header + directory + data)


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in TONES:
        sys.exit(__doc__)
    tone, output = sys.argv[1], sys.argv[2]
    images = []
    for size in SIZES:
        rows = render(size, tone)
        images.append((size, png_entry(rows) if size >= 256 else bmp_entry(rows)))
    write_ico(output, images)


if __name__ == "__main__":
    main()
