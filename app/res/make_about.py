#!/usr/bin/env python3
# Writes about.bmp, the 384 x 256 picture at the top of the About box: a document whose type
# badge is linked by an arrow to a program window, on a dusk gradient that matches the box.
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from bmp8 import write_bmp8, quantize  # noqa: E402

W, H = 384, 256


def mix(a, b, t):
    return tuple(quantize(a[i] + (b[i] - a[i]) * t, 4) for i in range(3))


def background(x, y):
    top, bottom = (0x20, 0x20, 0x3E), (0x60, 0x60, 0x7E)
    c = mix(top, bottom, y / (H - 1))
    d = math.hypot(x - W / 2, (y - H / 2) * 1.4) / (W / 2)
    glow = max(0.0, 1.0 - d) * 0.35
    return mix(c, (0xB0, 0xA0, 0xFF), glow)


def in_round_rect(x, y, left, top, right, bottom, r):
    if not (left <= x < right and top <= y < bottom):
        return False
    cx = min(max(x + 0.5, left + r), right - r)
    cy = min(max(y + 0.5, top + r), bottom - r)
    return (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r


def document(x, y):
    """A page with a folded corner at (60, 48)-(156, 176) and a coloured type badge."""
    left, top, right, bottom, fold = 60, 48, 156, 176, 24
    if not (left <= x < right and top <= y < bottom):
        return None
    if x - (right - fold) > y - top:
        return None  # cut corner
    if x >= right - fold and y < top + fold:
        return (0xC0, 0xC0, 0xD8) if x - (right - fold) >= y - top - 1 else (0xE0, 0xE0, 0xF0)
    if x in (left, right - 1) or y in (top, bottom - 1):
        return (0x90, 0x90, 0xB0)
    if left + 14 <= x < right - 14 and (y - top - 40) % 14 < 3 and top + 40 <= y < top + 96:
        return (0xB8, 0xB8, 0xD0)
    if in_round_rect(x, y, left + 12, bottom - 40, left + 64, bottom - 12, 5):
        return (0x50, 0xC0, 0x60)
    return (0xF4, 0xF4, 0xFC)


def program_window(x, y):
    """A program window at (236, 64)-(336, 164) with a gear-like wheel inside."""
    left, top, right, bottom = 236, 64, 336, 164
    if not in_round_rect(x, y, left, top, right, bottom, 6):
        return None
    if y < top + 16:
        return (0x70, 0x60, 0xD0)
    cx, cy = (left + right) / 2, (top + 16 + bottom) / 2
    r = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
    a = math.atan2(y + 0.5 - cy, x + 0.5 - cx)
    outer = 30 + (6 if math.cos(8 * a) > 0.3 else 0)
    if 12 < r <= outer:
        return (0x80, 0xFF, 0x80) if r > 26 else (0x60, 0xD8, 0x70)
    return (0xE8, 0xE8, 0xF8)


def arrow(x, y):
    """A curved arrow from the document's badge to the window."""
    cx, cy, radius = 196, 214, 96
    d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
    ang = math.degrees(math.atan2(cy - (y + 0.5), x + 0.5 - cx))
    if abs(d - radius) <= 3 and 60 <= ang <= 128:
        return (0xFF, 0xE0, 0x80)
    # head at the right end of the arc, pointing down-right
    hx, hy = cx + radius * math.cos(math.radians(56)), cy - radius * math.sin(math.radians(56))
    u, v = x + 0.5 - hx, y + 0.5 - hy
    along = u * 0.83 + v * 0.56  # direction of travel
    across = -u * 0.56 + v * 0.83
    if -2 <= along <= 14 and abs(across) <= (14 - along) * 0.7:
        return (0xFF, 0xE0, 0x80)
    return None


def pixel(x, y):
    for part in (arrow, document, program_window):
        c = part(x, y)
        if c is not None:
            return c
    return background(x, y)


def main():
    rows = [[pixel(x, y) for x in range(W)] for y in range(H)]
    write_bmp8(os.path.join(os.path.dirname(os.path.abspath(__file__)), "about.bmp"), rows)


if __name__ == "__main__":
    main()
