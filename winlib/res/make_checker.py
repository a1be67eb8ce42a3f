#!/usr/bin/env python3
# Writes checker.bmp: the 8x8 one-bit checkerboard behind CDc::FillEx (alternate pixels set,
# each row shifted by one, top-left pixel set).
import struct, os

rows_top_down = [0xAA if y % 2 == 0 else 0x55 for y in range(8)]
# Palette index 0 black, 1 white, so a loaded bitmap keeps set bits as 1 (background colour).
palette = bytes([0, 0, 0, 0, 255, 255, 255, 0])
pixels = b"".join(bytes([r, 0, 0, 0]) for r in reversed(rows_top_down))  # bottom-up, 4-byte rows
info = struct.pack("<IiiHHIIiiII", 40, 8, 8, 1, 1, 0, len(pixels), 2835, 2835, 2, 2)
offset = 14 + len(info) + len(palette)
header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "checker.bmp")
with open(out, "wb") as f:
    f.write(header + info + palette + pixels)
