#!/usr/bin/env python3
# Draws the program's icons and button/menu image strips and writes them as .ico and .bmp files
# next to this script. Run it again after changing a picture; the outputs are committed.
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
MAGENTA = (255, 0, 255, 255)
CLEAR = (0, 0, 0, 0)


class Canvas:
    def __init__(self, w, h, bg=CLEAR):
        self.w, self.h = w, h
        self.px = [[bg for _ in range(w)] for _ in range(h)]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c if len(c) == 4 else c + (255,)

    def rect(self, x, y, w, h, c):
        for j in range(y, y + h):
            for i in range(x, x + w):
                self.put(i, j, c)

    def frame(self, x, y, w, h, c):
        for i in range(x, x + w):
            self.put(i, y, c)
            self.put(i, y + h - 1, c)
        for j in range(y, y + h):
            self.put(x, j, c)
            self.put(x + w - 1, j, c)

    def disc(self, cx, cy, r, c):
        for j in range(int(cy - r - 1), int(cy + r + 2)):
            for i in range(int(cx - r - 1), int(cx + r + 2)):
                if (i + 0.5 - cx) ** 2 + (j + 0.5 - cy) ** 2 <= r * r:
                    self.put(i, j, c)

    def line(self, x0, y0, x1, y1, c, width=1):
        n = max(abs(x1 - x0), abs(y1 - y0), 1) * 2
        for k in range(n + 1):
            x = x0 + (x1 - x0) * k / n
            y = y0 + (y1 - y0) * k / n
            for dy in range(width):
                for dx in range(width):
                    self.put(int(round(x)) + dx - width // 2, int(round(y)) + dy - width // 2, c)

    def vgrad(self, x, y, w, h, top, bottom):
        for j in range(h):
            t = j / max(h - 1, 1)
            c = tuple(int(top[k] * (1 - t) + bottom[k] * t) for k in range(3)) + (255,)
            for i in range(w):
                self.put(x + i, y + j, c)

    def blit(self, other, ox, oy):
        for j in range(other.h):
            for i in range(other.w):
                if other.px[j][i][3]:
                    self.put(ox + i, oy + j, other.px[j][i])


# --- pictograms on a 16 x 16 grid, scaled for 32 x 32 ------------------------------------------

def page(c, x=3, y=1, w=10, h=14):
    c.rect(x, y, w, h, (250, 250, 250))
    c.frame(x, y, w, h, (90, 90, 110))
    # folded corner
    for k in range(4):
        for i in range(k + 1):
            c.put(x + w - 4 + i + (3 - k), y + k, CLEAR if c is None else (200, 200, 210))
    c.line(x + w - 4, y, x + w - 1, y + 3, (90, 90, 110))


def app_window(c, x=1, y=2, w=14, h=12):
    c.rect(x, y, w, h, (240, 240, 240))
    c.frame(x, y, w, h, (60, 60, 80))
    c.vgrad(x + 1, y + 1, w - 2, 3, (70, 120, 210), (30, 70, 160))


def plus(c, cx, cy, col=(30, 160, 40)):
    c.rect(cx - 3, cy - 1, 7, 3, col)
    c.rect(cx - 1, cy - 3, 3, 7, col)


def minus(c, cx, cy, col=(200, 40, 40)):
    c.rect(cx - 3, cy - 1, 7, 3, col)


def cross(c, cx, cy, col=(200, 40, 40), r=3):
    c.line(cx - r, cy - r, cx + r, cy + r, col, 2)
    c.line(cx - r, cy + r, cx + r, cy - r, col, 2)


def check(c, x, y, col=(30, 150, 40)):
    c.line(x, y + 3, x + 2, y + 5, col, 2)
    c.line(x + 2, y + 5, x + 7, y, col, 2)


def link(c, x, y, col=(40, 90, 190), broken=False):
    c.frame(x, y + 2, 7, 4, col)
    c.frame(x + 5 + (2 if broken else 0), y + 5, 7, 4, col)


def arrow(c, x0, y, x1, col):
    c.line(x0, y, x1, y, col, 2)
    d = 1 if x1 > x0 else -1
    c.line(x1, y, x1 - 3 * d, y - 3, col, 2)
    c.line(x1, y, x1 - 3 * d, y + 3, col, 2)


def info(c, cx=8, cy=8, r=7):
    c.disc(cx, cy, r, (40, 100, 200))
    c.rect(cx - 1, cy - 1, 2, 5, (255, 255, 255))
    c.rect(cx - 1, cy - 4, 2, 2, (255, 255, 255))


def strip_image(kind):
    c = Canvas(16, 16, MAGENTA)
    if kind == 'add_exe':
        app_window(c, 0, 1, 13, 11); plus(c, 12, 12)
    elif kind == 'remove_exe':
        app_window(c, 0, 1, 13, 11); minus(c, 12, 12)
    elif kind == 'add_ext':
        page(c, 1, 1, 10, 14); plus(c, 12, 12)
    elif kind == 'delete_ext':
        page(c, 1, 1, 10, 14); cross(c, 12, 12)
    elif kind == 'associate':
        link(c, 1, 2); check(c, 7, 9)
    elif kind == 'remove_assoc':
        link(c, 1, 2, broken=True); cross(c, 12, 12)
    elif kind == 'associate_all':
        link(c, 1, 1); check(c, 2, 9); check(c, 8, 9)
    elif kind == 'copy_ext':
        page(c, 0, 0, 9, 12); page(c, 5, 3, 9, 12)
    elif kind == 'remove_all':
        link(c, 1, 1, broken=True); cross(c, 5, 12, r=2); cross(c, 12, 12, r=2)
    elif kind == 'export':
        c.rect(1, 3, 7, 11, (230, 200, 120)); c.frame(1, 3, 7, 11, (120, 90, 30)); arrow(c, 5, 8, 14, (30, 140, 40))
    elif kind == 'import':
        c.rect(8, 3, 7, 11, (230, 200, 120)); c.frame(8, 3, 7, 11, (120, 90, 30)); arrow(c, 1, 8, 10, (40, 90, 190))
    elif kind == 'about':
        info(c)
    elif kind == 'exit':
        c.rect(3, 1, 9, 14, (150, 100, 60)); c.frame(3, 1, 9, 14, (80, 50, 20)); c.rect(9, 8, 2, 2, (250, 220, 80))
        arrow(c, 6, 8, 15, (200, 40, 40))
    return c


BUTTON_STRIP = ['add_exe', 'remove_exe', 'add_ext', 'delete_ext', 'associate', 'remove_assoc',
                'associate_all', 'copy_ext', 'remove_all', 'export', 'import', 'about']
MENU_STRIP = ['about', 'exit']


def program_icon(size):
    s = size / 16.0
    c = Canvas(size, size)
    big = Canvas(16, 16)
    # a blue tile with a document and a link: "this file opens with that program"
    big.rect(0, 0, 16, 16, CLEAR)
    big.vgrad(0, 0, 16, 16, (80, 140, 230), (20, 60, 150))
    for (x, y) in [(0, 0), (15, 0), (0, 15), (15, 15)]:
        big.put(x, y, CLEAR)
    page(big, 2, 2, 8, 11)
    big.line(4, 7, 7, 7, (120, 120, 140)); big.line(4, 9, 7, 9, (120, 120, 140))
    big.rect(9, 8, 6, 6, (250, 200, 60)); big.frame(9, 8, 6, 6, (150, 100, 20))
    big.line(10, 12, 13, 9, (150, 60, 20))
    for j in range(size):
        for i in range(size):
            c.px[j][i] = big.px[int(j / s)][int(i / s)]
    return c


def generic_exe_icon(size):
    s = size / 16.0
    small = Canvas(16, 16)
    app_window(small, 0, 1, 16, 14)
    c = Canvas(size, size)
    for j in range(size):
        for i in range(size):
            c.px[j][i] = small.px[int(j / s)][int(i / s)]
    return c


def caption_button(kind):
    c = Canvas(16, 16)
    col = (200, 60, 50) if kind == 'close' else (90, 110, 150)
    c.vgrad(1, 1, 14, 14, tuple(min(255, v + 60) for v in col), col)
    c.frame(1, 1, 14, 14, (70, 70, 70))
    for (x, y) in [(1, 1), (14, 1), (1, 14), (14, 14)]:
        c.put(x, y, CLEAR)
    if kind == 'close':
        cross(c, 8, 8, (255, 255, 255))
    else:
        c.rect(4, 10, 8, 2, (255, 255, 255))
    return c


# --- writers ------------------------------------------------------------------------------------

def bmp24(canvas):
    row = (canvas.w * 3 + 3) & ~3
    data = bytearray()
    for y in range(canvas.h - 1, -1, -1):
        line = bytearray()
        for x in range(canvas.w):
            r, g, b, a = canvas.px[y][x]
            if a == 0:
                r, g, b = MAGENTA[:3]
            line += bytes((b, g, r))
        line += b'\0' * (row - len(line))
        data += line
    header = struct.pack('<IiiHHIIiiII', 40, canvas.w, canvas.h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return struct.pack('<2sIHHI', b'BM', 14 + 40 + len(data), 0, 0, 54) + header + bytes(data)


def ico(canvases):
    images = []
    for c in canvases:
        xor = bytearray()
        for y in range(c.h - 1, -1, -1):
            for x in range(c.w):
                r, g, b, a = c.px[y][x]
                xor += bytes((b, g, r, a))
        mask_row = ((c.w + 31) // 32) * 4
        mask = bytearray()
        for y in range(c.h - 1, -1, -1):
            bits = bytearray(mask_row)
            for x in range(c.w):
                if c.px[y][x][3] == 0:
                    bits[x // 8] |= 0x80 >> (x % 8)
            mask += bits
        header = struct.pack('<IiiHHIIiiII', 40, c.w, c.h * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
        images.append((c.w, c.h, header + bytes(xor) + bytes(mask)))
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for w, h, blob in images:
        out += struct.pack('<BBBBHHII', w % 256, h % 256, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
    for _, _, blob in images:
        out += blob
    return out


def write(name, data):
    with open(os.path.join(HERE, name), 'wb') as f:
        f.write(data)


def strip(kinds):
    c = Canvas(16 * len(kinds), 16, MAGENTA)
    for i, k in enumerate(kinds):
        c.blit(strip_image(k), 16 * i, 0)
    return c


def main():
    write('program.ico', ico([program_icon(32), program_icon(16)]))        # 104
    write('executable.ico', ico([generic_exe_icon(32), generic_exe_icon(16)]))  # 110
    write('close.ico', ico([caption_button('close')]))                    # 111
    write('minimize.ico', ico([caption_button('minimize')]))              # 112
    write('caption.ico', ico([program_icon(16)]))                         # 114
    write('buttons.bmp', bmp24(strip(BUTTON_STRIP)))                      # 113, 192 x 16
    write('menu.bmp', bmp24(strip(MENU_STRIP)))                           # 119, 32 x 16


if __name__ == '__main__':
    main()
