#!/usr/bin/env python3
# Writes menu_check.ico (105) and menu_radio.ico (106): the 16 x 16 marks an owner-drawn menu
# shows in its image column for a checked item and for a checked radio item. 32-bit pixels with
# an alpha channel and the one-bit mask older systems read.
import os, struct

SIZE = 16
INK = (0, 0, 0)

def check_mark():
    on = set()
    # A tick two pixels thick: down from (3, 7) to (6, 10), then up to (12, 4).
    for i in range(4):
        on.add((3 + i, 7 + i)); on.add((3 + i, 8 + i))
    for i in range(7):
        on.add((6 + i, 10 - i)); on.add((6 + i, 11 - i))
    return on

def radio_dot():
    on = set()
    for y in range(SIZE):
        for x in range(SIZE):
            if (x - 7.5) ** 2 + (y - 7.5) ** 2 <= 3.2 ** 2:
                on.add((x, y))
    return on

def ico(on):
    xor = bytearray()
    for y in reversed(range(SIZE)):
        for x in range(SIZE):
            if (x, y) in on:
                xor += bytes([INK[2], INK[1], INK[0], 255])
            else:
                xor += bytes([0, 0, 0, 0])
    mask = bytearray()
    for y in reversed(range(SIZE)):
        bits = 0
        for x in range(SIZE):
            if (x, y) not in on:
                bits |= 1 << (15 - x)
        mask += struct.pack(">H", bits) + b"\0\0"  # rows padded to 4 bytes
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = info + bytes(xor) + bytes(mask)
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(image), 6 + 16)
    return header + entry + image

here = os.path.dirname(os.path.abspath(__file__))
for name, shape in (("menu_check.ico", check_mark()), ("menu_radio.ico", radio_dot())):
    with open(os.path.join(here, name), "wb") as f:
        f.write(ico(shape))
