#!/usr/bin/env python3
# Writes the twelve skin pieces of the button (skin0_left.bmp ... skin3_right.bmp): four sets of
# a 24 x 24 left end, a 1 x 24 middle slice and a 24 x 24 right end, 8-bit, grey and lit from the
# top, with magenta (0xFF00FF) outside the rounded corners so the button can cut its region.
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from bmp8 import write_bmp8, quantize  # noqa: E402

SIZE = 24
RADIUS = 6
MAGENTA = (255, 0, 255)

# Dark enough that both the white caption and the grey one of a disabled button read on it.
# Per set: body grey at the top and at the bottom, the outline, the line under the outline at
# the top (light for a raised body, dark for a pressed one) and an inner ring (default button).
SETS = [
    dict(top=0x88, bottom=0x38, outline=0x202020, lip=0xC0, ring=None),   # normal
    dict(top=0x30, bottom=0x60, outline=0x181818, lip=0x20, ring=None),   # pressed
    dict(top=0x88, bottom=0x38, outline=0x181818, lip=0xC0, ring=0xD8),   # default button
    dict(top=0xC8, bottom=0x98, outline=0x707070, lip=0xF0, ring=None),   # spare
]


def inside(x, y):
    """The left end of the shape: a rounded rectangle open to the right."""
    if y < 0 or y >= SIZE or x < 0:
        return False
    if x >= RADIUS:
        return True
    for cy in (RADIUS, SIZE - RADIUS):
        if (y < RADIUS and cy == RADIUS) or (y >= SIZE - RADIUS and cy == SIZE - RADIUS):
            dx, dy = x + 0.5 - RADIUS, y + 0.5 - cy
            return dx * dx + dy * dy <= RADIUS * RADIUS
    return True


def edge(x, y):
    return inside(x, y) and not all(inside(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))


def left_piece(s):
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            if not inside(x, y):
                row.append(MAGENTA)
                continue
            if edge(x, y):
                v = s["outline"]
                row.append(((v >> 16) & 255, (v >> 8) & 255, v & 255))
                continue
            near_edge = any(edge(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            if s["ring"] is not None and near_edge:
                g = s["ring"]
            elif y == 1:
                g = s["lip"]
            else:
                g = quantize(s["top"] + (s["bottom"] - s["top"]) * (y - 1) / (SIZE - 3), 2)
            row.append((g, g, g))
        rows.append(row)
    return rows


def main():
    out = os.path.dirname(os.path.abspath(__file__))
    for n, s in enumerate(SETS):
        left = left_piece(s)
        write_bmp8(os.path.join(out, "skin%d_left.bmp" % n), left)
        write_bmp8(os.path.join(out, "skin%d_middle.bmp" % n), [[row[SIZE - 1]] for row in left])
        write_bmp8(os.path.join(out, "skin%d_right.bmp" % n), [list(reversed(row)) for row in left])


if __name__ == "__main__":
    main()
