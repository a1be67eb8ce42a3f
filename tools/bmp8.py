#!/usr/bin/env python3
# Writes 8-bit palette BMP files from rows of (r, g, b) tuples; shared by the picture generators
# of the resources (skin pieces, About picture), which need no imaging library this way.
import struct


def write_bmp8(path, rows):
    """rows: top-down list of equal-length lists of (r, g, b). At most 256 distinct colours."""
    height = len(rows)
    width = len(rows[0])
    colours = sorted({c for row in rows for c in row})
    if len(colours) > 256:
        raise ValueError("%s: %d colours do not fit a palette" % (path, len(colours)))
    index = {c: i for i, c in enumerate(colours)}
    palette = b"".join(bytes([b, g, r, 0]) for (r, g, b) in colours)
    palette += b"\0" * (4 * (256 - len(colours)))
    stride = (width + 3) & ~3
    pixels = b"".join(bytes(index[c] for c in row) + b"\0" * (stride - width) for row in reversed(rows))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(pixels), 2835, 2835, 256, 0)
    offset = 14 + len(info) + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    with open(path, "wb") as f:
        f.write(header + info + palette + pixels)


def quantize(value, step):
    """Rounds a channel to a multiple of step so gradients stay within the palette."""
    return max(0, min(255, int(round(value / step) * step)))
