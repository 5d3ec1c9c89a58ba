#!/usr/bin/env python3
"""Draws the program's cursors, bitmaps and icon and writes them as .cur,
.bmp and .ico files into resources/images/.

The pictures are simple line drawings made from a few primitives, so each
one can be read and changed here; the generated files are kept in the
repository beside this script and the resource script includes them.
Run it again after changing a picture:  python3 resources/make_images.py
"""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "images")

# ---- colours ------------------------------------------------------------

CLEAR = None                  # transparent (cursors and icons only)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
FACE = (192, 192, 192)        # becomes the 3D face colour when loaded mapped
SHADOW = (128, 128, 128)      # becomes the 3D shadow colour
LIGHT = (223, 223, 223)       # becomes the 3D light colour
BLUE = (0, 64, 160)
GREEN = (0, 128, 0)
PAPER = (250, 250, 240)
WOOD = (176, 124, 30)
GLASS = (200, 225, 245)
WALL = (225, 220, 205)
SKY = (200, 225, 245)
GRASS = (120, 180, 100)
SUN = (240, 200, 40)
INVERT = "invert"             # cursors only: inverts the screen


class Canvas:
    def __init__(self, width, height, fill=CLEAR):
        self.width = width
        self.height = height
        self.pixels = [[fill] * width for _ in range(height)]

    def put(self, x, y, colour=BLACK):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def get(self, x, y):
        if 0 <= x < self.width and 0 <= y < self.height:
            return self.pixels[y][x]
        return CLEAR

    def line(self, x0, y0, x1, y1, colour=BLACK):
        steps = int(max(abs(x1 - x0), abs(y1 - y0))) or 1
        for i in range(steps + 1):
            t = i / steps
            self.put(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, colour)

    def polyline(self, points, colour=BLACK, closed=False):
        pts = list(points) + ([points[0]] if closed else [])
        for (a, b), (c, d) in zip(pts, pts[1:]):
            self.line(a, b, c, d, colour)

    def rect(self, x0, y0, x1, y1, colour=BLACK):
        self.polyline([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], colour, closed=True)

    def fill_rect(self, x0, y0, x1, y1, colour=BLACK):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, colour)

    def ellipse(self, cx, cy, rx, ry, colour=BLACK, start=0.0, sweep=360.0):
        n = int(8 * max(rx, ry)) + 8
        last = None
        for i in range(n + 1):
            a = math.radians(start + sweep * i / n)
            p = (cx + rx * math.cos(a), cy - ry * math.sin(a))
            if last:
                self.line(last[0], last[1], p[0], p[1], colour)
            last = p

    def fill_ellipse(self, cx, cy, rx, ry, colour=BLACK):
        for y in range(self.height):
            for x in range(self.width):
                if ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0:
                    self.put(x, y, colour)

    def fill_polygon(self, points, colour=BLACK):
        for y in range(self.height):
            yc = y + 0.5
            xs = []
            for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
                if (y0 <= yc < y1) or (y1 <= yc < y0):
                    xs.append(x0 + (yc - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for a, b in zip(xs[::2], xs[1::2]):
                for x in range(int(math.ceil(a - 0.5)), int(math.floor(b - 0.5)) + 1):
                    self.put(x, y, colour)
        self.polyline(points, colour, closed=True)

    def text(self, x, y, string, colour=BLACK):
        for ch in string:
            rows = FONT[ch]
            for dy, row in enumerate(rows):
                for dx, c in enumerate(row):
                    if c == "#":
                        self.put(x + dx, y + dy, colour)
            x += len(rows[0]) + 1

    def halo(self, colour=WHITE):
        """Gives every black pixel a one-pixel outline, so that a cursor
        stays visible on dark and light plans alike."""
        marks = []
        for y in range(self.height):
            for x in range(self.width):
                if self.pixels[y][x] is CLEAR and any(
                        self.get(x + dx, y + dy) == BLACK
                        for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
                    marks.append((x, y))
        for x, y in marks:
            self.pixels[y][x] = colour


# A small bitmap font: '#' is ink.
FONT = {
    "A": ["###", "#.#", "###", "#.#", "#.#"],
    "B": ["##.", "#.#", "##.", "#.#", "##."],
    "C": ["###", "#..", "#..", "#..", "###"],
    "D": ["##.", "#.#", "#.#", "#.#", "##."],
    "K": ["#.#", "#.#", "##.", "#.#", "#.#"],
    "M": ["#...#", "##.##", "#.#.#", "#...#", "#...#"],
    "P": ["###", "#.#", "###", "#..", "#.."],
    "S": ["###", "#..", "###", "..#", "###"],
    "V": ["#.#", "#.#", "#.#", "#.#", ".#."],
    "3": ["###", "..#", ".##", "..#", "###"],
    "1": [".#.", "##.", ".#.", ".#.", "###"],
    "2": ["###", "..#", "###", "#..", "###"],
}


# ---- file writers -------------------------------------------------------

def mask_rows(canvas, bit_of):
    """Rows of a 1-bit mask, bottom-up, each padded to 4 bytes."""
    stride = ((canvas.width + 31) // 32) * 4
    data = b""
    for y in range(canvas.height - 1, -1, -1):
        row = bytearray(stride)
        for x in range(canvas.width):
            if bit_of(canvas.pixels[y][x]):
                row[x // 8] |= 0x80 >> (x % 8)
        data += bytes(row)
    return data


def write_cursor(name, canvas, hotspot):
    """A monochrome cursor: black, white, transparent or inverting pixels."""
    assert canvas.width == 32 and canvas.height == 32
    for row in canvas.pixels:
        for p in row:
            assert p in (BLACK, WHITE, CLEAR, INVERT), (name, p)
    header = struct.pack("<IiiHHIIiiII", 40, 32, 64, 1, 1, 0, 0, 0, 0, 2, 0)
    palette = struct.pack("<BBBBBBBB", 0, 0, 0, 0, 255, 255, 255, 0)
    xor = mask_rows(canvas, lambda p: p in (WHITE, INVERT))
    and_ = mask_rows(canvas, lambda p: p in (CLEAR, INVERT))
    image = header + palette + xor + and_
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", 32, 32, 2, 0, hotspot[0], hotspot[1], len(image), 6 + 16)
    save(name + ".cur", directory + entry + image)


def write_bitmap(name, canvas, extension=".bmp"):
    """An 8-bit bitmap with its own palette (mapped colours need one)."""
    colours = []
    for row in canvas.pixels:
        for p in row:
            assert p is not CLEAR, name
            if p not in colours:
                colours.append(p)
    assert len(colours) <= 256
    stride = (canvas.width + 3) // 4 * 4
    pixels = b""
    for y in range(canvas.height - 1, -1, -1):
        row = bytes(colours.index(p) for p in canvas.pixels[y])
        pixels += row + bytes(stride - canvas.width)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in colours)
    info = struct.pack("<IiiHHIIiiII", 40, canvas.width, canvas.height, 1, 8, 0,
                       len(pixels), 2835, 2835, len(colours), 0)
    offset = 14 + len(info) + len(palette)
    head = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    save(name + extension, head + info + palette + pixels)


def icon_image(canvas):
    """24-bit colour bits and the 1-bit transparency mask of one icon size."""
    w, h = canvas.width, canvas.height
    stride = (w * 3 + 3) // 4 * 4
    colour = b""
    for y in range(h - 1, -1, -1):
        row = b"".join(struct.pack("<BBB", *(reversed(p or BLACK)))
                       for p in canvas.pixels[y])
        colour += row + bytes(stride - w * 3)
    header = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 24, 0, 0, 0, 0, 0, 0)
    return header + colour + mask_rows(canvas, lambda p: p is CLEAR)


def write_icon(name, canvases):
    images = [icon_image(c) for c in canvases]
    data = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for c, image in zip(canvases, images):
        data += struct.pack("<BBBBHHII", c.width, c.height, 0, 0, 1, 24, len(image), offset)
        offset += len(image)
    save(name + ".ico", data + b"".join(images))


def save(filename, data):
    with open(os.path.join(OUT, filename), "wb") as f:
        f.write(data)


# ---- cursors --------------------------------------------------------------

def magnifier(sign=None):
    c = Canvas(32, 32)
    c.ellipse(11, 11, 8, 8)
    c.ellipse(11, 11, 7, 7)
    for d in (0, 1, 2):
        c.line(17 + d, 16, 27 + d, 26)
    if sign:
        c.line(7, 11, 15, 11)
        if sign == "+":
            c.line(11, 7, 11, 15)
    c.halo()
    return c


def dropper():
    c = Canvas(32, 32)
    c.fill_polygon([(20, 6), (25, 11), (11, 25), (6, 20)], WHITE)
    c.polyline([(20, 6), (25, 11), (11, 25), (6, 20)], closed=True)
    c.fill_ellipse(25, 6, 4, 4)
    c.line(6, 25, 1, 30)
    c.line(7, 25, 2, 30)
    c.halo()
    return c


def hand(fingers_spread=True):
    c = Canvas(32, 32)
    palm = [(9, 15), (23, 15), (23, 24), (19, 29), (12, 29), (9, 24)]
    c.fill_polygon(palm, WHITE)
    c.polyline(palm, closed=True)
    for x in (9, 13, 17, 21):
        c.fill_rect(x, 5, x + 2, 15, WHITE)
        c.rect(x, 5 if x in (13, 17) else 7, x + 2, 15)
    c.line(23, 20, 28, 14)
    c.line(24, 21, 28, 16)
    c.halo()
    return c


def foot(arrow=None):
    c = Canvas(32, 32)
    c.fill_ellipse(15, 19, 5, 9)
    for i, x in enumerate((10, 13, 16, 19)):
        c.fill_ellipse(x, 7 - (1 if i in (1, 2) else 0), 1.3, 1.6)
    if arrow == "left":
        c.line(2, 16, 8, 16)
        c.polyline([(5, 13), (2, 16), (5, 19)])
    if arrow == "right":
        c.line(23, 16, 29, 16)
        c.polyline([(26, 13), (29, 16), (26, 19)])
    c.halo()
    return c


def chopper(frame):
    c = Canvas(32, 32)
    c.fill_ellipse(12, 18, 7, 5)
    c.fill_ellipse(11, 17, 3, 2, WHITE)
    c.line(18, 17, 29, 14)
    c.line(18, 18, 29, 15)
    c.line(28, 11, 29, 18)
    c.line(12, 13, 12, 10)
    if frame == 1:
        c.line(1, 10, 23, 10)
    else:
        c.line(3, 12, 21, 8)
    c.line(7, 24, 17, 24)
    c.halo()
    return c


def eye(pupil):
    c = Canvas(32, 32)
    if pupil == "blink":
        c.ellipse(16, 12, 12, 6, start=200, sweep=140)
        c.line(4, 16, 28, 16)
    else:
        c.ellipse(16, 24, 13, 12, start=42, sweep=96)
        c.ellipse(16, 8, 13, 12, start=222, sweep=96)
        x = {"centre": 16, "left": 10, "right": 22}[pupil]
        c.fill_ellipse(x, 16, 3.5, 3.5)
    c.halo()
    return c


def rotate():
    c = Canvas(32, 32)
    c.ellipse(15, 15, 10, 10, start=110, sweep=300)
    c.ellipse(15, 15, 9, 9, start=110, sweep=300)
    c.fill_polygon([(8, 2), (14, 7), (7, 10)])
    c.put(15, 15)
    c.halo()
    return c


def no_drag():
    c = Canvas(32, 32)
    c.ellipse(15, 15, 10, 10)
    c.ellipse(15, 15, 9, 9)
    c.line(8, 8, 22, 22)
    c.line(9, 8, 23, 22)
    c.halo()
    return c


def camera():
    c = Canvas(32, 32)
    c.fill_rect(5, 10, 26, 23, BLACK)
    c.fill_rect(11, 7, 17, 10, BLACK)
    c.fill_ellipse(15.5, 16.5, 5, 5, WHITE)
    c.fill_ellipse(15.5, 16.5, 2.5, 2.5, BLACK)
    c.halo()
    return c


def finger(extra=None):
    c = Canvas(32, 32)
    body = [(9, 13), (11, 13), (11, 2), (14, 2), (14, 12), (24, 14), (24, 23),
            (21, 28), (13, 28), (9, 21)]
    c.fill_polygon(body, WHITE)
    c.polyline(body, closed=True)
    c.line(17, 13, 17, 17)
    c.line(20, 14, 20, 17)
    if extra == "drag":
        c.rect(22, 24, 30, 30)
    if extra == "3D":
        c.text(20, 25, "3D")
    c.halo()
    return c


def invisible():
    return Canvas(32, 32)


def crosshair(glyph):
    """The cross of the drawing tools, hotspot in the middle, with the tool's
    small picture in the lower right quarter."""
    c = Canvas(32, 32)
    c.line(15, 2, 15, 12)
    c.line(15, 18, 15, 28)
    c.line(2, 15, 12, 15)
    c.line(18, 15, 28, 15)
    glyph(c)
    c.halo()
    return c


def g_wall(c):
    c.rect(19, 20, 30, 24)
    c.line(19, 22, 30, 22)


def g_door(c):
    c.line(19, 30, 30, 30)
    c.line(20, 30, 20, 19)
    c.ellipse(20, 30, 10, 10, start=0, sweep=90)


def g_window(c):
    c.rect(19, 19, 30, 29)
    c.line(24, 19, 24, 29)
    c.line(19, 24, 30, 24)


def g_roof(c):
    c.polyline([(18, 29), (24, 19), (30, 29)], closed=True)


def g_floor(c):
    c.rect(19, 19, 30, 29)
    for k in range(0, 12, 3):
        c.line(19 + k, 29, 19, 29 - k)


def g_path(c):
    c.ellipse(26, 30, 7, 10, start=90, sweep=90)
    c.ellipse(30, 30, 6, 6, start=90, sweep=90)


def g_fill(c):
    c.polyline([(19, 21), (25, 19), (29, 25), (23, 29)], closed=True)
    c.line(28, 28, 28, 31)


def g_edging(c):
    for x in range(18, 31, 4):
        c.line(x, 25, x + 2, 25)
        c.line(x, 26, x + 2, 26)


def g_fence(c):
    for x in (19, 24, 29):
        c.line(x, 19, x, 30)
    c.line(18, 22, 30, 22)
    c.line(18, 27, 30, 27)


def g_gate(c):
    c.line(19, 19, 19, 30)
    c.line(29, 19, 29, 30)
    c.rect(21, 22, 27, 28)
    c.line(21, 28, 27, 22)


def g_topo(c):
    c.ellipse(25, 25, 6, 5)
    c.ellipse(25, 25, 3, 2)


def g_cad(c):
    c.text(18, 25, "CAD")


def g_text(string):
    return lambda c: c.text(18, 25, string)


def g_rect(c):
    c.rect(19, 20, 30, 28)


def g_oval(c):
    c.ellipse(24.5, 24.5, 6, 4.5)


def g_line(c):
    c.line(19, 29, 30, 19)


def g_polygon(c):
    c.polyline([(19, 28), (21, 19), (29, 21), (30, 29)], closed=True)


def g_arc(c):
    c.ellipse(25, 30, 8, 10, start=20, sweep=140)


def g_circular_arc(c):
    c.ellipse(25, 29, 6, 6, start=0, sweep=180)


def g_multigon(c):
    pts = [(24.5 + 5.5 * math.cos(math.radians(90 + 60 * k)),
            24.5 - 5.5 * math.sin(math.radians(90 + 60 * k))) for k in range(6)]
    c.polyline(pts, closed=True)


def g_spline(c):
    pts = [(18 + k, 24 - 5 * math.sin(k / 12 * 2 * math.pi)) for k in range(13)]
    c.polyline(pts)


def g_key(c):
    c.rect(18, 19, 30, 30)
    c.text(21, 22, "K")


def g_layout(label):
    def draw(c):
        c.rect(17, 18, 31, 31)
        c.text(19, 22, label) if len(label) > 0 else None
    return draw


CURSORS = [
    # name, picture, hotspot
    ("ZoomCursor", magnifier(), (11, 11)),
    ("ZoomCursorIn", magnifier("+"), (11, 11)),
    ("ZoomCursorOut", magnifier("-"), (11, 11)),
    ("DropperCursor", dropper(), (1, 30)),
    ("HandCursor", hand(), (16, 16)),
    ("FootCursor", foot(), (15, 16)),
    ("FootCursorLeft", foot("left"), (15, 16)),
    ("FootCursorRight", foot("right"), (15, 16)),
    ("Chopper1", chopper(1), (12, 18)),
    ("Chopper2", chopper(2), (12, 18)),
    ("EyeCenterCursor", eye("centre"), (16, 16)),
    ("EyeLeftCursor", eye("left"), (16, 16)),
    ("EyeRightCursor", eye("right"), (16, 16)),
    ("EyeBlinkCursor", eye("blink"), (16, 16)),
    ("Rotate", rotate(), (15, 15)),
    ("NoDrag", no_drag(), (15, 15)),
    ("Camera", camera(), (15, 16)),
    ("Finger", finger(), (12, 2)),
    ("FingerDrag", finger("drag"), (12, 2)),
    ("Finger3D", finger("3D"), (12, 2)),
    ("Invisible", invisible(), (0, 0)),
    ("Wall", crosshair(g_wall), (15, 15)),
    ("Door", crosshair(g_door), (15, 15)),
    ("Window", crosshair(g_window), (15, 15)),
    ("Roof", crosshair(g_roof), (15, 15)),
    ("Floor", crosshair(g_floor), (15, 15)),
    ("Path", crosshair(g_path), (15, 15)),
    ("Fill", crosshair(g_fill), (15, 15)),
    ("Edging", crosshair(g_edging), (15, 15)),
    ("Fence", crosshair(g_fence), (15, 15)),
    ("Gate", crosshair(g_gate), (15, 15)),
    ("Topo", crosshair(g_topo), (15, 15)),
    ("CAD", crosshair(g_cad), (15, 15)),
    ("CADRect", crosshair(g_rect), (15, 15)),
    ("CADOval", crosshair(g_oval), (15, 15)),
    ("CADLine", crosshair(g_line), (15, 15)),
    ("CADPolygon", crosshair(g_polygon), (15, 15)),
    ("CADArc", crosshair(g_arc), (15, 15)),
    ("CADCircularArc", crosshair(g_circular_arc), (15, 15)),
    ("CADMultigon", crosshair(g_multigon), (15, 15)),
    ("CADSpline", crosshair(g_spline), (15, 15)),
    ("KeyEntry", crosshair(g_key), (15, 15)),
    ("LAYOUTDC", crosshair(g_layout("P")), (15, 15)),
    ("LAYOUTBMP", crosshair(g_layout("B")), (15, 15)),
    ("LAYOUTSV", crosshair(g_layout("3")), (15, 15)),
]


# ---- bitmaps ----------------------------------------------------------------

def nudge_mark(direction):
    """A 13 x 13 arrow that marks the Nudge items of the Edit menu."""
    c = Canvas(13, 13, FACE)
    up = [(6, 2), (10, 7), (8, 7), (8, 10), (4, 10), (4, 7), (2, 7)]
    turn = {"up": lambda x, y: (x, y), "down": lambda x, y: (x, 12 - y),
            "left": lambda x, y: (y, x), "right": lambda x, y: (12 - y, x)}[direction]
    c.fill_polygon([turn(x, y) for x, y in up], BLACK)
    return c


def raised_button(c, x0, y0, x1, y1, hot):
    c.fill_rect(x0, y0, x1, y1, LIGHT if hot else FACE)
    c.line(x0, y0, x1, y0, WHITE)
    c.line(x0, y0, x0, y1, WHITE)
    c.line(x0, y1, x1, y1, BLACK)
    c.line(x1, y0, x1, y1, BLACK)
    c.line(x0 + 1, y1 - 1, x1 - 1, y1 - 1, SHADOW)
    c.line(x1 - 1, y0 + 1, x1 - 1, y1 - 1, SHADOW)


def plant_growth(hot):
    """The frame's plant-growth control: a minus button, the growth bar and
    a plus button, 88 x 20 pixels (the frame hit-tests 0..18 and 70..88)."""
    c = Canvas(88, 20, FACE)
    sign = BLUE if hot else BLACK
    raised_button(c, 0, 0, 17, 18, hot)
    c.fill_rect(5, 9, 12, 10, sign)
    raised_button(c, 70, 0, 87, 18, hot)
    c.fill_rect(75, 9, 82, 10, sign)
    c.fill_rect(78, 6, 79, 13, sign)
    # the sunken track in which the growth bar is drawn
    c.fill_rect(20, 4, 67, 15, WHITE)
    c.line(20, 4, 67, 4, SHADOW)
    c.line(20, 4, 20, 15, SHADOW)
    for x in range(22, 66, 5):
        c.line(x, 13, x, 14, GREEN)
    return c


def slice_thumb():
    """The cut-away slider's thumb: a triangle pointing right, 8 x 13."""
    c = Canvas(8, 13, FACE)
    c.fill_polygon([(0, 0), (7, 6), (0, 12)], BLACK)
    c.polyline([(1, 2), (5, 6), (1, 10)], SHADOW)
    return c


BITMAPS = [
    ("nudge_up", nudge_mark("up")),
    ("nudge_down", nudge_mark("down")),
    ("nudge_left", nudge_mark("left")),
    ("nudge_right", nudge_mark("right")),
    ("plant_growth", plant_growth(False)),
    ("plant_growth_hot", plant_growth(True)),
    ("slice_thumb", slice_thumb()),
]


# ---- the Spaceview window's painted controls ----------------------------------

# Drawn at the sizes the window's zones expect; an arrow that can do no more
# is grey.

RED = (220, 0, 0)
SKY_BLUE = (120, 170, 230)

FONT.update({
    "E": ["###", "#..", "##.", "#..", "###"],
    "F": ["###", "#..", "##.", "#..", "#.."],
    "H": ["#.#", "#.#", "###", "#.#", "#.#"],
    "I": ["#", "#", "#", "#", "#"],
    "L": ["#..", "#..", "#..", "#..", "###"],
    "N": ["#..#", "##.#", "#.##", "#..#", "#..#"],
    "O": ["###", "#.#", "#.#", "#.#", "###"],
    "T": ["###", ".#.", ".#.", ".#.", ".#."],
    "W": ["#...#", "#...#", "#.#.#", "##.##", "#...#"],
})


def arrow(c, x0, y0, x1, y1, direction, colour=BLACK):
    """A filled triangle pointing `direction` inside the box (inclusive)."""
    cx, cy = (x0 + x1) / 2.0, (y0 + y1) / 2.0
    points = {"up": [(cx, y0), (x1, y1), (x0, y1)],
              "down": [(x0, y0), (x1, y0), (cx, y1)],
              "left": [(x0, cy), (x1, y0), (x1, y1)],
              "right": [(x0, y0), (x1, cy), (x0, y1)]}[direction]
    c.fill_polygon(points, colour)


def spaceview_cut_away(direction):
    """15 x 31: up and down arrows around a plan with the cut edge in red
    (bottom, left, top, right), or a cut across sky and ground (4)."""
    c = Canvas(15, 31, FACE)
    arrow(c, 4, 1, 10, 5, "up")
    arrow(c, 4, 24, 10, 28, "down")
    if direction == 4:
        c.fill_rect(2, 9, 12, 14, SKY_BLUE)
        c.fill_rect(2, 15, 12, 20, GREEN)
        c.fill_rect(2, 14, 12, 15, RED)
    else:
        c.fill_rect(2, 9, 12, 20, WHITE)
        bar = {0: (2, 19, 12, 20), 1: (2, 9, 3, 20), 2: (2, 9, 12, 10),
               3: (11, 9, 12, 20)}[direction]
        c.fill_rect(*bar, colour=RED)
    c.rect(2, 9, 12, 20, BLACK)
    return c


def two_button_control(width, height, top, first_on, last_on, left_label, right_label):
    """The frame of the speed, field-of-view and transparency controls: a
    label over each of the two buttons (x 2..13 and 45..56 from `top` to
    height - 2) with their arrows."""
    c = Canvas(width, height, FACE)
    if left_label:
        c.text(1, 1, left_label)
    if right_label:
        c.text(width - 1 - 4 * len(right_label) + (1 if "I" in right_label else 0), 1,
               right_label)
    bottom = height - 2
    mid = (top + bottom) // 2
    arrow(c, 5, mid - 3, 9, mid + 3, "left", BLACK if first_on else SHADOW)
    arrow(c, 49, mid - 3, 53, mid + 3, "right", BLACK if last_on else SHADOW)
    return c, mid


def spaceview_speed(index):
    """58 x 21, levels 6 (index 0) to 10: bars growing to the chosen one."""
    c, mid = two_button_control(58, 21, 9, index > 0, index < 4, "SLOW", "FAST")
    for i in range(5):
        x = 17 + 5 * i
        height = 2 + i
        c.fill_rect(x, mid + 3 - height, x + 3, mid + 3, BLUE if i <= index else WHITE)
        c.rect(x, mid + 3 - height, x + 3, mid + 3, SHADOW)
    return c


def spaceview_field_of_view(index):
    """59 x 20, steps 5316 (index 0) to 5320: the viewing angle opening up."""
    c, mid = two_button_control(59, 20, 8, index > 0, index < 4, "THIN", "WIDE")
    apex = (29, 18)
    spread = 3 + 3 * index
    c.line(apex[0], apex[1], apex[0] - spread, 8, BLUE)
    c.line(apex[0], apex[1], apex[0] + spread, 8, BLUE)
    c.line(apex[0] - spread, 8, apex[0] + spread, 8, BLUE)
    return c


def spaceview_elevation():
    """25 x 21: four arrows around a house, left, right, top and bottom."""
    c = Canvas(25, 21, FACE)
    arrow(c, 1, 7, 6, 12, "right")
    arrow(c, 17, 7, 22, 12, "left")
    arrow(c, 9, 1, 14, 6, "down")
    arrow(c, 9, 13, 14, 18, "up")
    c.fill_rect(10, 8, 13, 11, BLUE)
    return c


def spaceview_transparency(index):
    """58 x 23, alpha 175 (index 0) to 255: squares from faint to solid."""
    c, mid = two_button_control(58, 23, 11, index > 0, index < 4, None, None)
    shades = [(230, 230, 250), (190, 200, 240), (140, 160, 220), (80, 110, 200), BLUE]
    for i in range(5):
        x = 17 + 5 * i
        c.fill_rect(x, mid - 2, x + 3, mid + 2, shades[i] if i <= index else WHITE)
        c.rect(x, mid - 2, x + 3, mid + 2, SHADOW)
    return c


SPACEVIEW_BITMAPS = (
    [("spaceview_cut_%d" % d, spaceview_cut_away(d)) for d in range(5)]
    + [("spaceview_speed_%d" % i, spaceview_speed(i)) for i in range(5)]
    + [("spaceview_view_%d" % i, spaceview_field_of_view(i)) for i in range(5)]
    + [("spaceview_elevation", spaceview_elevation())]
    + [("spaceview_alpha_%d" % i, spaceview_transparency(i)) for i in range(5)]
)
BITMAPS += SPACEVIEW_BITMAPS


# ---- the snap strip's faces -----------------------------------------------------

# 19 x 21, copied at (1, 1) into the 21 x 23 buttons: a figure in black with
# the point each snap mode finds marked. Bitmaps 500 to 508 are the buttons'
# own faces, 2500 to 2508 the face of the mode chosen for one gesture, 3600
# to 3609 of the mode kept (a pin in the corner).

SNAP_W, SNAP_H = 19, 21
KEPT = (255, 236, 150)


def snap_mark(c, x, y, colour):
    c.fill_rect(x - 1, y - 1, x + 1, y + 1, colour)


def snap_figure(c, mode, mark):
    if mode == 500:
        # a free pointer: the arrow of the mouse cursor
        c.fill_polygon([(6, 3), (6, 16), (9, 13), (12, 18), (14, 17), (11, 12), (15, 12)], WHITE)
        c.polyline([(6, 3), (6, 16), (9, 13), (12, 18), (14, 17), (11, 12), (15, 12)],
                   BLACK, closed=True)
    elif mode == 501:
        c.line(3, 16, 14, 5)
        snap_mark(c, 14, 5, mark)
    elif mode == 502:
        c.line(3, 16, 15, 4)
        snap_mark(c, 9, 10, mark)
    elif mode == 503:
        c.rect(3, 5, 15, 16)
        snap_mark(c, 9, 10, mark)
    elif mode == 504:
        c.rect(3, 6, 14, 16)
        snap_mark(c, 14, 6, mark)
    elif mode == 505:
        c.line(3, 4, 15, 17)
        c.line(3, 17, 15, 4)
        c.ellipse(9, 10, 3, 3, mark)
    elif mode == 506:
        c.line(2, 16, 16, 16)
        c.line(9, 16, 9, 3)
        c.rect(9, 13, 12, 16, mark)
    elif mode in (507, 509):
        left = mode == 507
        c.line(2, 15, 16, 15)
        end, tick = (2, 8) if left else (16, 10)
        c.line(end, 12, end, 17)
        c.line(end, 9, tick, 9, BLUE)
        arrow(c, tick - 2 if left else tick, 7, tick if left else tick + 2, 11,
              "right" if left else "left", BLUE)
        snap_mark(c, tick, 15, mark)
    elif mode == 508:
        c.line(3, 16, 15, 4)
        snap_mark(c, 11, 8, mark)
        c.line(14, 12, 12, 10, SHADOW)
        c.line(15, 13, 14, 12, SHADOW)


def snap_face(mode, state):
    """state: "normal", "once" (chosen for one gesture) or "kept"."""
    background = {"normal": FACE, "once": WHITE, "kept": KEPT}[state]
    c = Canvas(SNAP_W, SNAP_H, background)
    snap_figure(c, mode, BLUE if state == "normal" else RED)
    if state == "kept":
        # a drawing pin in the upper right corner
        c.fill_rect(14, 1, 17, 2, BLACK)
        c.line(15, 3, 15, 5)
        c.line(16, 3, 16, 5)
    return c


SNAP_BITMAPS = (
    [("snap_%d" % m, snap_face(m, "normal")) for m in range(500, 509)]
    + [("snap_%d" % (m + 2000), snap_face(m, "once")) for m in range(500, 509)]
    + [("snap_%d" % (m + 3100), snap_face(m, "kept")) for m in range(500, 510)]
)
BITMAPS += SNAP_BITMAPS


# ---- the tool strips' faces ------------------------------------------------------

# Each face is copied at (1, 1) into its button: 19 x 21 for the select,
# text and floor strips (21 x 23 buttons), 32 x 25 for the 34 x 27 buttons
# of the shape, layout box, pattern and 3D strips, 18 x 21 for the 3D
# show/hide toggles (20 x 23). A figure in black on the button face; the
# face of the current tool (ToolId + 2000) shows the same figure on white,
# as a pressed-in button. A show/hide toggle whose part is hidden (ToolId +
# 20) shows its figure in grey, struck through in red; the Shadows and
# see-through buttons have a face for each state (11050 to 11053).

RED_STRIKE = (200, 0, 0)
SHADE = (96, 96, 96)


def tool_face(width, height, draw, current=False):
    c = Canvas(width, height, WHITE if current else FACE)
    draw(c)
    return c


def hidden_face(width, height, draw):
    """The figure in grey, struck through from corner to corner."""
    c = Canvas(width, height, FACE)
    draw(c)
    for y in range(height):
        for x in range(width):
            if c.pixels[y][x] not in (FACE,):
                c.pixels[y][x] = SHADOW
    c.line(2, height - 3, width - 3, 2, RED_STRIKE)
    c.line(3, height - 3, width - 2, 2, RED_STRIKE)
    return c


# Select strip (19 x 21).

def f_select(c):
    body = [(6, 3), (6, 16), (9, 13), (12, 18), (14, 17), (11, 12), (15, 12)]
    c.fill_polygon(body, WHITE)
    c.polyline(body, BLACK, closed=True)


def f_resize_segment(c):
    c.line(2, 15, 16, 15)
    c.fill_rect(1, 14, 3, 16, BLUE)
    c.fill_rect(15, 14, 17, 16, BLUE)
    c.line(4, 9, 14, 9)
    arrow(c, 3, 7, 5, 11, "left")
    arrow(c, 13, 7, 15, 11, "right")
    c.text(8, 2, "K")


def f_rotate(c):
    c.ellipse(9, 11, 6, 6, start=120, sweep=270)
    c.ellipse(9, 11, 5, 5, start=120, sweep=270)
    # the arrowhead at the arc's end, pointing on round the circle
    c.fill_polygon([(12, 4), (17, 7), (12, 10)], BLACK)
    c.fill_rect(8, 10, 10, 12, BLUE)


def f_pan(c):
    palm = [(4, 10), (15, 10), (15, 16), (12, 19), (7, 19), (4, 16)]
    c.fill_polygon(palm, WHITE)
    c.polyline(palm, BLACK, closed=True)
    for x in (4, 7, 10, 13):
        top = 3 if x in (7, 10) else 5
        c.fill_rect(x, top, x + 2, 10, WHITE)
        c.rect(x, top, x + 2, 10, BLACK)


def f_zoom(c):
    c.ellipse(8, 8, 5, 5)
    c.fill_ellipse(8, 8, 4, 4, WHITE)
    c.ellipse(8, 8, 5, 5)
    for d in (0, 1):
        c.line(12 + d, 12, 16 + d, 16 + d)
    c.line(6, 8, 10, 8, BLUE)
    c.line(8, 6, 8, 10, BLUE)


# CAD shape strip (32 x 25).

def f_cad_rect(c):
    c.rect(7, 5, 24, 19)


def f_cad_oval(c):
    c.ellipse(15.5, 12, 9, 7)


def f_cad_line(c):
    c.line(7, 19, 24, 5)
    c.fill_rect(6, 18, 8, 20, BLUE)
    c.fill_rect(23, 4, 25, 6, BLUE)


def f_cad_polygon(c):
    c.polyline([(6, 18), (10, 5), (22, 7), (25, 15), (15, 20)], closed=True)


def f_cad_arc(c):
    c.ellipse(15.5, 20, 10, 13, start=15, sweep=150)


def f_cad_circular_arc(c):
    c.ellipse(15.5, 18, 9, 9, start=0, sweep=180)
    c.line(6, 18, 25, 18, SHADOW)


def f_cad_multigon(c):
    pts = [(15.5 + 8.5 * math.cos(math.radians(90 + 60 * k)),
            12 - 8.5 * math.sin(math.radians(90 + 60 * k))) for k in range(6)]
    c.polyline(pts, closed=True)


def f_cad_curve(c):
    pts = [(5 + k, 12 - 6 * math.sin(k / 22.0 * 2 * math.pi)) for k in range(23)]
    c.polyline(pts)


# Text strip (19 x 21).

def f_text(c):
    c.text(3, 3, "A")
    for y in (10, 13, 16):
        c.line(3, y, 15, y)


def f_rotated_text(c):
    """A capital A and its baseline, turned by 40 degrees."""
    a = math.radians(30)
    turn = lambda x, y: (9 + (x - 9) * math.cos(a) + (y - 10) * math.sin(a),
                         10 - (x - 9) * math.sin(a) + (y - 10) * math.cos(a))
    for (x0, y0), (x1, y1) in (((6, 13), (9, 4)), ((9, 4), (12, 13)), ((7, 10), (11, 10)),
                               ((3, 15), (15, 15))):
        p, q = turn(x0, y0), turn(x1, y1)
        c.line(p[0], p[1], q[0], q[1], BLUE if y0 == 15 else BLACK)


def f_leader(c):
    c.line(4, 16, 12, 6)
    c.fill_polygon([(3, 18), (4, 13), (7, 16)], BLACK)
    c.line(12, 6, 17, 6)
    c.line(13, 3, 17, 3, SHADOW)


# Layout box strip (32 x 25).

def box_frame(c):
    c.rect(4, 3, 27, 21)


def f_plan_box(c):
    box_frame(c)
    c.rect(8, 6, 23, 18, BLUE)
    c.line(16, 6, 16, 18, BLUE)
    c.line(8, 12, 16, 12, BLUE)


def f_image_box(c):
    box_frame(c)
    c.fill_rect(5, 4, 26, 20, SKY)
    c.fill_ellipse(21, 8, 2.5, 2.5, SUN)
    c.fill_polygon([(5, 20), (12, 10), (17, 16), (20, 13), (26, 20)], GREEN)
    box_frame(c)


def small_house(c, x, y, colour):
    """A house seen from a corner, 15 x 14, top-left at (x, y)."""
    front = [(x, y + 6), (x + 7, y + 8), (x + 7, y + 14), (x, y + 12)]
    side = [(x + 7, y + 8), (x + 15, y + 6), (x + 15, y + 12), (x + 7, y + 14)]
    c.fill_polygon(front, WHITE)
    c.fill_polygon(side, LIGHT)
    c.polyline(front, colour, closed=True)
    c.polyline(side, colour, closed=True)
    c.polyline([(x, y + 6), (x + 3, y + 1), (x + 7, y + 8)], colour)
    c.polyline([(x + 3, y + 1), (x + 11, y - 1), (x + 15, y + 6)], colour)


def f_spaceview_box(c):
    box_frame(c)
    c.fill_rect(5, 4, 26, 20, SKY)
    small_house(c, 8, 6, BLACK)
    box_frame(c)


def f_spaceview_tools(c):
    small_house(c, 3, 7, BLACK)
    c.text(20, 3, "3D")
    c.line(20, 12, 28, 12, BLUE)
    c.line(20, 15, 28, 15, BLUE)
    c.line(20, 18, 28, 18, BLUE)


# Pattern strip (32 x 25 for the two popup buttons; the fill samples are
# drawn live over a plain face of 30 x 23).

def f_line_weight(c):
    c.line(3, 6, 20, 6)
    c.fill_rect(3, 10, 20, 11, BLACK)
    c.fill_rect(3, 15, 20, 18, BLACK)
    arrow(c, 23, 10, 28, 13, "down")


def f_line_style(c):
    for x in range(3, 21, 6):
        c.line(x, 6, x + 3, 6)
    for x in range(3, 21, 4):
        c.line(x, 11, x + 1, 11)
    c.line(3, 16, 10, 16)
    c.line(13, 16, 14, 16)
    c.line(17, 16, 20, 16)
    arrow(c, 23, 10, 28, 13, "down")


def f_plain(c):
    pass


# Floor button (19 x 21), hidden in this program.

def f_floors(c):
    for k, y in enumerate((4, 9, 14)):
        c.fill_rect(3 + k, y, 15 - k, y + 3, WHITE)
        c.rect(3 + k, y, 15 - k, y + 3, BLACK)


# 3D window: walk-through and fly-around (32 x 25).

def f_walk(c):
    for cx, cy in ((11, 15), (20, 10)):
        c.fill_ellipse(cx, cy, 2.5, 5, BLACK)
        for dx in (-2, 0, 2):
            c.put(cx + dx, cy - 7, BLACK)


def f_fly(c):
    c.fill_ellipse(13, 14, 6, 4, BLACK)
    c.fill_ellipse(12, 13, 2.5, 1.5, SKY)
    c.line(18, 13, 27, 11)
    c.line(18, 14, 27, 12)
    c.line(26, 9, 27, 15)
    c.line(13, 10, 13, 7)
    c.line(4, 6, 23, 6)
    c.line(8, 19, 18, 19)


# 3D window: lighting, shadows, see-through, final render (32 x 25).

def f_lighting(c):
    c.fill_ellipse(15.5, 11, 5, 5, SUN)
    c.ellipse(15.5, 11, 5, 5, BLACK)
    for k in range(8):
        a = math.radians(45 * k)
        c.line(15.5 + 7 * math.cos(a), 11 - 7 * math.sin(a),
               15.5 + 9 * math.cos(a), 11 - 9 * math.sin(a))


def f_shadows(on):
    def draw(c):
        if on:
            c.fill_polygon([(9, 19), (16, 19), (27, 22), (20, 22)], SHADE)
        c.fill_rect(9, 9, 16, 19, WHITE)
        c.rect(9, 9, 16, 19, BLACK)
        c.fill_ellipse(25, 5, 2.5, 2.5, SUN if on else SHADOW)
    return draw


def f_glassview(on):
    def draw(c):
        if on:
            c.fill_rect(6, 6, 25, 20, GLASS)
            c.rect(6, 6, 25, 20, BLUE)
            c.rect(11, 10, 17, 16, BLACK)
        else:
            c.fill_rect(6, 6, 25, 20, WALL)
            c.rect(6, 6, 25, 20, BLACK)
    return draw


def f_final_render(c):
    c.fill_rect(5, 6, 22, 19, SKY)
    small_house(c, 6, 6, BLACK)
    c.rect(4, 4, 23, 20)
    for x, y in ((27, 5), (26, 13)):
        c.line(x - 2, y, x + 2, y, SUN)
        c.line(x, y - 2, x, y + 2, SUN)


# 3D show/hide toggles (18 x 21).

def g3_doors(c):
    c.fill_rect(5, 3, 12, 18, WOOD)
    c.rect(5, 3, 12, 18)
    c.put(10, 11)


def g3_objects(c):
    c.fill_rect(3, 9, 14, 13, WOOD)
    c.rect(3, 9, 14, 13)
    c.line(4, 13, 4, 18)
    c.line(13, 13, 13, 18)


def g3_plants(c):
    c.fill_ellipse(8.5, 7, 5, 5, GREEN)
    c.fill_rect(8, 12, 9, 18, WOOD)


def g3_roofs(c):
    c.fill_polygon([(2, 13), (8.5, 4), (15, 13)], (180, 60, 40))
    c.polyline([(2, 13), (8.5, 4), (15, 13)], BLACK, closed=True)
    c.rect(4, 13, 13, 18)


def g3_materials(c):
    for y in range(4, 18, 4):
        for x in range(3, 15, 4):
            colour = WOOD if (x // 4 + y // 4) % 2 else (180, 60, 40)
            c.fill_rect(x, y, x + 2, y + 2, colour)


def g3_topography(c):
    c.ellipse(8.5, 11, 6.5, 5)
    c.ellipse(8.5, 11, 3.5, 2.5)
    c.put(8, 11)


def g3_background(c):
    c.fill_rect(2, 3, 15, 11, SKY)
    c.fill_rect(2, 12, 15, 17, GRASS)
    c.fill_ellipse(12, 6, 1.5, 1.5, SUN)
    c.rect(2, 3, 15, 17)


def g3_electrical(c):
    c.polyline([(10, 2), (5, 11), (9, 11), (7, 19), (13, 8), (9, 8), (11, 2)], SUN, closed=True)
    c.fill_polygon([(10, 2), (5, 11), (9, 11), (7, 19), (13, 8), (9, 8), (11, 2)], SUN)
    c.polyline([(10, 2), (5, 11), (9, 11), (7, 19), (13, 8), (9, 8), (11, 2)], BLACK, closed=True)


def g3_plumbing(c):
    c.fill_polygon([(8.5, 3), (13, 12), (4, 12)], (60, 120, 220))
    c.fill_ellipse(8.5, 13, 4.5, 4.5, (60, 120, 220))


def g3_hvac(c):
    c.rect(3, 5, 14, 16)
    for y in (8, 11, 14):
        c.line(5, y, 12, y, SHADOW)


SHOW_HIDE = [g3_doors, g3_objects, g3_plants, g3_roofs, g3_materials, g3_topography,
             g3_background, g3_electrical, g3_plumbing, g3_hvac]

# (id, width, height, figure, has a current face at id + 2000)
TOOL_FACES = (
    [(200 + k, 19, 21, f, True) for k, f in
     enumerate([f_select, f_resize_segment, f_rotate, f_pan, f_zoom])]
    + [(7700 + k, 32, 25, f, True) for k, f in
       enumerate([f_cad_rect, f_cad_oval, f_cad_line, f_cad_polygon, f_cad_arc,
                  f_cad_circular_arc, f_cad_multigon, f_cad_curve])]
    + [(7800 + k, 19, 21, f, True) for k, f in enumerate([f_text, f_rotated_text, f_leader])]
    + [(8000 + k, 32, 25, f, True) for k, f in
       enumerate([f_plan_box, f_image_box, f_spaceview_box, f_spaceview_tools])]
    + [(900, 32, 25, f_line_weight, False), (901, 32, 25, f_line_style, False)]
    + [(902 + k, 30, 23, f_plain, False) for k in range(9)]
    + [(3300, 19, 21, f_floors, True)]
    + [(400, 32, 25, f_walk, True), (401, 32, 25, f_fly, True)]
    + [(3430, 32, 25, f_lighting, False), (3431, 32, 25, f_shadows(False), False),
       (3432, 32, 25, f_glassview(False), False), (3433, 32, 25, f_final_render, False)]
    + [(3450 + k, 18, 21, f, False) for k, f in enumerate(SHOW_HIDE)]
)

TOOL_BITMAPS = []
for ident, w, h, figure, current in TOOL_FACES:
    TOOL_BITMAPS.append(("tool_%d" % ident, tool_face(w, h, figure)))
    if current:
        TOOL_BITMAPS.append(("tool_%d" % (ident + 2000), tool_face(w, h, figure, True)))
TOOL_BITMAPS += [("tool_%d" % (3470 + k), hidden_face(18, 21, f))
                 for k, f in enumerate(SHOW_HIDE)]
TOOL_BITMAPS += [("tool_11050", tool_face(32, 25, f_shadows(False))),
                 ("tool_11051", tool_face(32, 25, f_shadows(True))),
                 ("tool_11052", tool_face(32, 25, f_glassview(False))),
                 ("tool_11053", tool_face(32, 25, f_glassview(True)))]


# ---- dialog pictures ----------------------------------------------------------

# The icons beside the style radios of the door and window dialogs: each
# style seen from the front, in its wall; and the seven end marks of the
# dimension dialog.



def outline(c, points, colour=BLACK, closed=True):
    """A polyline through points with fractional coordinates, sampled
    finely enough that short steps of a curve leave no gaps."""
    pts = list(points) + ([points[0]] if closed else [])
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        steps = int(math.ceil(2 * max(abs(x1 - x0), abs(y1 - y0)))) + 1
        for i in range(steps + 1):
            t = i / steps
            c.put(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, colour)


def door_icon(style):
    """24 x 28: the door opening in a wall, from the front."""
    c = Canvas(24, 28, WALL)
    left, right, bottom = 5, 18, 27
    top = 7 if style in ("arched_opening", "elliptical_opening", "arch", "elliptical_arch") else 3
    if style in ("sliding_glass", "garage"):
        left, right = 1, 22
    if style in ("arched_opening", "arch"):
        head = [(left + (right - left) / 2.0 * (1 - math.cos(math.pi * k / 16)),
                 top - 6 * math.sin(math.pi * k / 16)) for k in range(17)]
    elif style in ("elliptical_opening", "elliptical_arch"):
        head = [(left + (right - left) / 2.0 * (1 - math.cos(math.pi * k / 16)),
                 top - 3 * math.sin(math.pi * k / 16)) for k in range(17)]
    else:
        head = [(left, top), (right, top)]
    shape = [(left, bottom)] + head + [(right, bottom)]
    opening = style.endswith("opening")
    c.fill_polygon(shape, PAPER if opening else WOOD)
    outline(c, shape, BLACK, closed=False)
    if opening:
        # The casing around the opening.
        outline(c, [(left - 1, bottom)] + [(x - 1 if x < 12 else x + 1, y - 1) for x, y in head]
                + [(right + 1, bottom)], SHADOW, closed=False)
    elif style in ("hinged", "arch", "elliptical_arch"):
        c.put(right - 3, 17, BLACK)
        c.put(right - 3, 18, BLACK)
    elif style == "french":
        c.line(12, top, 12, bottom)
        for x0 in (left + 2, 14):
            c.fill_rect(x0, top + 2, x0 + 2, bottom - 3, GLASS)
            for y in range(top + 6, bottom - 3, 5):
                c.line(x0, y, x0 + 2, y, WOOD)
    elif style == "nine_light":
        c.fill_rect(left + 2, top + 2, right - 2, 14, GLASS)
        for k in (1, 2):
            c.line(left + 2 + k * 3, top + 2, left + 2 + k * 3, 14, WOOD)
            c.line(left + 2, top + 2 + k * 4, right - 2, top + 2 + k * 4, WOOD)
        c.put(right - 3, 18, BLACK)
    elif style == "pocket":
        c.fill_rect(left + 1, top + 1, 11, bottom - 1, PAPER)
        for y in range(top + 1, bottom, 3):
            c.put(left - 2, y, BLACK)
        c.line(11, top, 11, bottom)
    elif style == "bifold":
        for k, x in enumerate(range(left, right, 3)):
            c.line(x, top + (k % 2) * 2, x, bottom)
    elif style == "sliding_glass":
        c.fill_rect(left + 2, top + 2, 11, bottom - 2, GLASS)
        c.fill_rect(12, top + 2, right - 2, bottom - 2, GLASS)
        c.line(11, top, 11, bottom)
        c.line(12, top, 12, bottom)
    elif style == "garage":
        for y in range(top + 5, bottom, 5):
            c.line(left, y, right, y)
    c.line(0, 27, 23, 27, BLACK)
    return c


DOOR_ICONS = ["cased_opening", "arched_opening", "elliptical_opening", "hinged", "arch",
              "elliptical_arch", "french", "nine_light", "pocket", "bifold", "sliding_glass",
              "garage"]


def window_icon(shape):
    """20 x 20: the window's glass in its frame, from the front."""
    c = Canvas(20, 20, WALL)
    l, t, r, b = 3, 3, 16, 16
    arc = lambda cx, cy, rx, ry, a0, a1: [
        (cx + rx * math.cos(math.radians(a0 + (a1 - a0) * k / 12)),
         cy - ry * math.sin(math.radians(a0 + (a1 - a0) * k / 12))) for k in range(13)]
    outlines = {
        "double_hung": [(l, t), (r, t), (r, b), (l, b)],
        "casement": [(l, t), (r, t), (r, b), (l, b)],
        "half_round": arc(9.5, 14, 7, 7, 0, 180),
        "quarter_round": [(l, b)] + arc(l, b, 12, 12, 0, 90),
        "arch": [(l, b), (r, b)] + arc(9.5, 9, 6.5, 6, 0, 180),
        "quarter_arch": [(l, b), (r, b), (r, 9)] + arc(l, 9, 13, 6, 0, 90),
        "chord": [(l, b), (r, b)] + arc(9.5, 20, 13.65, 13.65, 61.6, 118.4),
        "quarter_chord": [(l, b), (r, b)] + arc(l, 22, 17.7, 17.7, 42.7, 90),
        "elliptical": [(l, b), (r, b), (r, 9)] + arc(9.5, 9, 6.5, 4, 0, 180) + [(l, 9)],
        "quarter_elliptical": [(l, b), (r, b), (r, 9)] + arc(l, 9, 13, 4, 0, 90),
        "double_chip_corner": [(l, b), (r, b), (r, 7), (12, t), (7, t), (l, 7)],
        "chip_corner": [(l, b), (r, b), (r, 8), (11, t), (l, t)],
        "trapezoid": [(l, b), (r, b), (r, 8), (l, t)],
        "triangle": [(l, b), (r, b), (9.5, t)],
        "triangle_corner": [(l, b), (r, b), (l, t)],
        "pentagon": [(l, b), (r, b), (r, 9), (9.5, t), (l, 9)],
        "parallelogram": [(l, b), (12, b), (r, t), (7, t)],
        "octagon": [(7, t), (12, t), (r, 7), (r, 12), (12, b), (7, b), (l, 12), (l, 7)],
        "circle": arc(9.5, 9.5, 6.5, 6.5, 0, 360),
    }
    points = outlines[shape]
    c.fill_polygon(points, GLASS)
    outline(c, points, BLACK)
    if shape == "double_hung":
        c.line(l, 9, r, 9, BLACK)
        c.line(l, 10, r, 10, BLACK)
    return c


WINDOW_ICONS = ["double_hung", "casement", "half_round", "quarter_round", "arch", "quarter_arch",
                "chord", "quarter_chord", "elliptical", "quarter_elliptical",
                "double_chip_corner", "chip_corner", "trapezoid", "triangle", "triangle_corner",
                "pentagon", "parallelogram", "octagon", "circle"]


def end_marks():
    """40 x 147: the seven end marks of dimension lines, top to bottom, one
    row of 21 pixels each: filled arrowhead, outlined arrowhead, open arrow,
    forward slash, back slash, dot and circle, each at the right end of a
    line that meets its extension line."""
    c = Canvas(40, 147, FACE)
    for row in range(7):
        y = row * 21 + 10
        tip = 33
        c.line(3, y, tip, y)
        c.line(tip, y - 7, tip, y + 7)
        if row == 0:
            c.fill_polygon([(tip, y), (tip - 9, y - 3), (tip - 9, y + 3)], BLACK)
        elif row == 1:
            c.fill_polygon([(tip, y), (tip - 9, y - 3), (tip - 9, y + 3)], WHITE)
            outline(c, [(tip, y), (tip - 9, y - 3), (tip - 9, y + 3)], BLACK)
        elif row == 2:
            c.line(tip, y, tip - 8, y - 4)
            c.line(tip, y, tip - 8, y + 4)
        elif row == 3:
            c.line(tip - 4, y + 4, tip + 4, y - 4)
            c.line(tip - 3, y + 4, tip + 5, y - 4)
        elif row == 4:
            c.line(tip - 4, y - 4, tip + 4, y + 4)
            c.line(tip - 3, y - 4, tip + 5, y + 4)
        elif row == 5:
            c.fill_ellipse(tip, y, 2.6, 2.6, BLACK)
        else:
            c.fill_ellipse(tip, y, 3.6, 3.6, WHITE)
            c.ellipse(tip, y, 3.5, 3.5, BLACK)
    return c


BITMAPS += [("door_" + name, door_icon(name)) for name in DOOR_ICONS]
BITMAPS += [("window_" + name, window_icon(name)) for name in WINDOW_ICONS]
BITMAPS += [("arrows", end_marks())]
BITMAPS += TOOL_BITMAPS


def compass_arrow(degrees):
    """15 x 15: an arrow from the middle towards the angle (0 to the right,
    counter-clockwise), as a rotated text would run."""
    c = Canvas(15, 15, FACE)
    a = math.radians(degrees)
    ux, uy = math.cos(a), -math.sin(a)
    vx, vy = -uy, ux
    tail = (7 - 5 * ux, 7 - 5 * uy)
    tip = (7 + 6 * ux, 7 + 6 * uy)
    base = (7 + 1 * ux, 7 + 1 * uy)
    c.line(round(tail[0]), round(tail[1]), round(base[0]), round(base[1]), BLACK)
    c.fill_polygon([tip, (base[0] + 3 * vx, base[1] + 3 * vy),
                    (base[0] - 3 * vx, base[1] - 3 * vy)], BLACK)
    return c


# The compass of the rotated text dialog: 0, 45, ... 315 degrees.
BITMAPS += [("text_angle_%d" % (45 * i), compass_arrow(45 * i)) for i in range(8)]


def roof_soffit(sides, points=4):
    """24 x 24: a freehand roof seen from above, its base at the bottom, the
    sides whose soffit the box beside it sets drawn thick in blue."""
    c = Canvas(24, 24, FACE)
    if points == 4:
        corners = {"base": ((3, 20), (20, 20)), "left": ((3, 20), (6, 4)),
                   "right": ((20, 20), (17, 4)), "top": ((6, 4), (17, 4))}
    else:
        corners = {"base": ((3, 20), (20, 20)), "left": ((3, 20), (11, 4)),
                   "right": ((20, 20), (11, 4))}
    outline_points = [corners["base"][0], corners["base"][1], corners["right"][1],
                      corners["left"][1]] if points == 4 else \
        [corners["base"][0], corners["base"][1], corners["left"][1]]
    c.fill_polygon(outline_points, WHITE)
    c.polyline(outline_points, BLACK, closed=True)
    for side in sides:
        (x0, y0), (x1, y1) = corners[side]
        for d in (-1, 0, 1):
            c.line(x0, y0 + d, x1, y1 + d, BLUE) if side == "base" else \
                c.line(x0 + d, y0, x1 + d, y1, BLUE)
    return c


def curved_wall_steps():
    """32 x 24: a curved wall made of straight pieces, the angle between two
    of them marked."""
    c = Canvas(32, 24, FACE)
    points = [(16 - 12 * math.cos(math.radians(a)), 20 - 14 * math.sin(math.radians(a)))
              for a in range(0, 181, 30)]
    c.polyline(points, BLACK)
    for x, y in points:
        c.put(x, y, BLUE)
    c.line(16, 20, points[2][0], points[2][1], SHADOW)
    c.line(16, 20, points[3][0], points[3][1], SHADOW)
    c.ellipse(16, 20, 5, 5, BLUE, start=60, sweep=30)
    return c


def tips_bulb():
    """40 x 40: a lit bulb, the picture of the tips window."""
    c = Canvas(40, 40, FACE)
    for a in range(0, 360, 45):
        r = math.radians(a)
        c.line(20 + 13 * math.cos(r), 15 - 13 * math.sin(r), 20 + 17 * math.cos(r),
               15 - 17 * math.sin(r), SUN)
    c.fill_ellipse(20, 15, 9, 9, SUN)
    c.ellipse(20, 15, 9, 9, BLACK)
    c.fill_rect(16, 24, 24, 33, SHADOW)
    for y in (26, 29, 32):
        c.line(16, y, 24, y, BLACK)
    c.rect(16, 24, 24, 33, BLACK)
    c.line(18, 35, 22, 35, BLACK)
    return c


# The tool option dialogs' pictures and the tips window's bulb.
BITMAPS += [("roof_soffit_base", roof_soffit(["base"])),
            ("roof_soffit_left", roof_soffit(["left"])),
            ("roof_soffit_right", roof_soffit(["right"])),
            ("roof_soffit_three_base", roof_soffit(["base"], 3)),
            ("curved_wall_steps", curved_wall_steps()),
            ("tips_bulb", tips_bulb())]


# ---- placeholder pictures ----------------------------------------------------

# BMP files that the build puts into the plug-in folder's "Private" folder;
# they stand in for a layout box's content: "RFM.tph" for a 3D image box
# that holds no image yet, "TLH1.tph" to "TLH3.tph" for plan, 3D image and
# bitmap boxes in a layout template's thumbnail.

GREY = (150, 150, 150)


def framed(width, height, fill=PAPER):
    c = Canvas(width, height, fill)
    c.rect(0, 0, width - 1, height - 1, GREY)
    return c


def house_in_3d(c, x, y, colour):
    """A small house seen from a corner: two walls, a gable and a roof."""
    front = [(x, y + 14), (x + 18, y + 20), (x + 18, y + 36), (x, y + 30)]
    side = [(x + 18, y + 20), (x + 40, y + 14), (x + 40, y + 30), (x + 18, y + 36)]
    c.fill_polygon(front, WHITE)
    c.fill_polygon(side, LIGHT)
    c.polyline(front, colour, closed=True)
    c.polyline(side, colour, closed=True)
    c.polyline([(x, y + 14), (x + 9, y + 3), (x + 18, y + 20)], colour)
    c.polyline([(x + 9, y + 3), (x + 31, y - 3), (x + 40, y + 14)], colour)
    c.rect(x + 25, y + 22, x + 31, y + 31, colour)


def no_3d_image():
    """RFM: a 3D image box whose view has not been captured yet."""
    c = framed(96, 72)
    house_in_3d(c, 26, 18, GREY)
    c.text(41, 61, "3D", GREY)
    return c


def plan_placeholder():
    """TLH1: a plan view box, a floor plan of three rooms."""
    c = framed(64, 64)
    c.rect(10, 12, 53, 51, BLUE)
    c.rect(11, 13, 52, 50, BLUE)
    c.line(32, 13, 32, 50, BLUE)
    c.line(11, 33, 32, 33, BLUE)
    # the door: a gap in the wall with its leaf and swing
    c.fill_rect(23, 50, 28, 51, PAPER)
    c.line(22, 50, 22, 44, BLUE)
    c.ellipse(22, 50, 6, 6, BLUE, start=0, sweep=90)
    return c


def image_placeholder():
    """TLH2: a 3D image box."""
    c = framed(64, 64, SKY)
    c.fill_rect(1, 44, 62, 62, GRASS)
    house_in_3d(c, 12, 14, BLACK)
    return c


def bitmap_placeholder():
    """TLH3: a bitmap box, a landscape picture."""
    c = framed(64, 64, SKY)
    c.fill_ellipse(46, 16, 7, 7, SUN)
    c.fill_polygon([(1, 50), (20, 22), (34, 40), (44, 30), (62, 50)], GREEN)
    c.fill_rect(1, 50, 62, 62, GRASS)
    c.rect(0, 0, 63, 63, GREY)
    return c


# ---- library captions ------------------------------------------------------------

# 53 x 14 pictures over the library pane naming what it lists (6000 to 6034),
# the blank caption (6999) and the colour ramp's captions (16000 to 16024,
# one per hue step of 10, with the two arrows that step the hue).

FONT.update({
    "G": ["###", "#..", "#.#", "#.#", "###"],
    "R": ["##.", "#.#", "##.", "#.#", "#.#"],
    "U": ["#.#", "#.#", "#.#", "#.#", "###"],
    "Y": ["#.#", "#.#", ".#.", ".#.", ".#."],
    "X": ["#.#", "#.#", ".#.", "#.#", "#.#"],
    "J": ["..#", "..#", "..#", "#.#", "###"],
    "Z": ["###", "..#", ".#.", "#..", "###"],
})

CAPTION_LABELS = {
    6000: "WALLS", 6001: "DOORS", 6002: "WINDOWS", 6003: "ROOFS", 6004: "RAILS",
    6005: "STAIRS", 6006: "STAIRS", 6007: "DECKS", 6010: "FENCES", 6011: "GATES",
    6012: "PATHS", 6014: "TEXTURES", 6015: "COLORS", 6016: "PLANTS", 6017: "OBJECTS",
    6018: "TOPO", 6019: "TRIM", 6020: "SELECT", 6021: "VIEW", 6022: "ZOOM",
    6023: "FLOORS", 6024: "CABINETS", 6025: "SHELVES", 6026: "COUNTERS", 6027: "RAILINGS",
    6028: "EDGING", 6029: "LANDINGS", 6030: "RAMPS", 6031: "OPENINGS", 6033: "SHAPES",
    6034: "LAYOUTS",
}
# The captions that open a menu carry its small arrow.
CAPTION_MENUS = {6001, 6002, 6014, 6015, 6016, 6017, 6019, 6034}


def caption(label, menu):
    c = Canvas(53, 14, FACE)
    width = sum(len(FONT[ch][0]) + 1 for ch in label) - 1
    room = 53 - (9 if menu else 0)
    c.text(max(1, (room - width) // 2), 5, label)
    if menu:
        arrow(c, 45, 6, 49, 8, "down")
    return c


def ramp_caption(step):
    """The ramp's hue as a swatch between the two arrows."""
    c = Canvas(53, 14, FACE)
    arrow(c, 2, 4, 5, 10, "left")
    arrow(c, 47, 4, 50, 10, "right")
    hue = step * 10 / 240.0
    r, g, b = [int(255 * v) for v in hsv_rgb(hue)]
    c.fill_rect(9, 3, 43, 10, (r, g, b))
    c.rect(9, 3, 43, 10, SHADOW)
    return c


def hsv_rgb(h):
    i = int(h * 6) % 6
    f = h * 6 - int(h * 6)
    return [(1, f, 0), (1 - f, 1, 0), (0, 1, f), (0, 1 - f, 1), (f, 0, 1), (1, 0, 1 - f)][i]


CAPTION_BITMAPS = (
    [("caption_%d" % n, caption(CAPTION_LABELS.get(n, "TOOLS"), n in CAPTION_MENUS))
     for n in range(6000, 6035)]
    + [("caption_6999", Canvas(53, 14, FACE))]
    + [("caption_%d" % (16000 + i), ramp_caption(i)) for i in range(25)]
)
BITMAPS += CAPTION_BITMAPS


PLACEHOLDERS = [
    ("RFM", no_3d_image()),
    ("TLH1", plan_placeholder()),
    ("TLH2", image_placeholder()),
    ("TLH3", bitmap_placeholder()),
]


# ---- textures ------------------------------------------------------------------

# Library textures of our own for the sample house's materials, in the
# program's texture folder layout ("TEXTURES\\BRICK\\BRICK1.TTX" is library
# texture 850), each with its info file giving the piece of material it
# shows in inches. They are light grey pictures: the 3D view modulates a
# texture by the surface's colour, so the colour gives the hue and the
# picture only the pattern. The wall's custom texture "Brick.bmp" is the
# brick picture again, in the custom texture folder.

TEXTURE_SIDE = 128


def noise(x, y, seed):
    """A repeatable value 0..1 for a texel."""
    n = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((n ^ (n >> 16)) & 0xFFFF) / 65535.0


def grey(level):
    level = max(0, min(255, int(level)))
    return (level, level, level)


def brick_texture():
    """Running bond: bricks 32 x 16 texels between 2-texel mortar joints."""
    c = Canvas(TEXTURE_SIDE, TEXTURE_SIDE, WHITE)
    for y in range(TEXTURE_SIDE):
        course = y // 16
        for x in range(TEXTURE_SIDE):
            shifted = (x + (16 if course % 2 else 0)) % TEXTURE_SIDE
            brick = shifted // 32
            if y % 16 < 2 or shifted % 32 < 2:
                continue
            tone = 200 + 30 * noise(brick, course, 1) + 14 * noise(x, y, 2)
            c.put(x, y, grey(tone))
    return c


def grass_texture():
    """Blades and patches of a lawn."""
    c = Canvas(TEXTURE_SIDE, TEXTURE_SIDE)
    for y in range(TEXTURE_SIDE):
        for x in range(TEXTURE_SIDE):
            patch = noise(x // 8, y // 8, 3)
            c.put(x, y, grey(190 + 30 * patch + 35 * noise(x, y, 4)))
    return c


def sky_texture():
    """A clear sky with a few soft clouds, lighter towards the horizon."""
    c = Canvas(TEXTURE_SIDE, TEXTURE_SIDE)
    clouds = [(24, 30, 22, 7), (80, 18, 28, 8), (108, 52, 18, 5), (50, 64, 24, 6)]
    for y in range(TEXTURE_SIDE):
        for x in range(TEXTURE_SIDE):
            level = 205 + 20 * y / TEXTURE_SIDE
            for cx, cy, rx, ry in clouds:
                for dx in (-TEXTURE_SIDE, 0, TEXTURE_SIDE):
                    d = ((x - cx + dx) / rx) ** 2 + ((y - cy) / ry) ** 2
                    if d < 1.0:
                        level = max(level, 255 - 25 * d)
            c.put(x, y, grey(level))
    return c


def wood_texture():
    """Straight grain along the rows."""
    c = Canvas(TEXTURE_SIDE, TEXTURE_SIDE)
    for y in range(TEXTURE_SIDE):
        ring = 0.5 + 0.5 * math.sin(y * 0.7 + 3.0 * noise(0, y // 4, 5))
        for x in range(TEXTURE_SIDE):
            c.put(x, y, grey(215 + 25 * ring + 10 * noise(x // 6, y, 6)))
    return c


# Path below the program folder, picture and size in inches (none for a
# custom texture, whose size is its own business). The program names the
# folder "TEXTURES" for library textures and "Textures" for custom ones:
# one folder on disk, since Windows does not tell the two apart.
TEXTURES = [
    ("TEXTURES/BRICK/BRICK1", brick_texture(), (32, 24)),
    ("TEXTURES/GROUND/GROUND1", grass_texture(), (48, 48)),
    ("TEXTURES/SKY/SKY1", sky_texture(), None),
    ("TEXTURES/WOOD/WOOD1", wood_texture(), (24, 24)),
    ("TEXTURES/CustomTextures/Brick", brick_texture(), None),
]


def write_texture(path, canvas, size):
    """The picture as an 8-bit BMP (".TTX" for a library texture, ".bmp"
    for a custom one) and a library texture's info file beside it."""
    folder = os.path.join(OUT, os.path.dirname(path))
    os.makedirs(folder, exist_ok=True)
    custom = "/CustomTextures/" in path
    write_bitmap(path, canvas, ".bmp" if custom else ".TTX")
    if size:
        text = "[Size]\r\nWidth=%d\r\nHeight=%d\r\n" % size
        save(path + ".TTI", text.encode("ascii"))


# ---- icon ---------------------------------------------------------------------

def program_icon(size):
    """A sheet of paper with a folded corner carrying a small house plan."""
    c = Canvas(size, size)
    s = size / 32.0
    sheet = [(5 * s, 2 * s), (21 * s, 2 * s), (27 * s, 8 * s), (27 * s, 30 * s), (5 * s, 30 * s)]
    c.fill_polygon(sheet, PAPER)
    c.polyline(sheet, BLACK, closed=True)
    c.polyline([(21 * s, 2 * s), (21 * s, 8 * s), (27 * s, 8 * s)], BLACK)
    house = [(9 * s, 25 * s), (9 * s, 17 * s), (16 * s, 11 * s), (23 * s, 17 * s), (23 * s, 25 * s)]
    c.polyline(house, BLUE, closed=True)
    c.rect(14 * s, 19 * s, 18 * s, 25 * s, BLUE)
    return c


# The wall segment's top shapes as the wall segment dialog shows them: the
# segment seen from its face, the base side drawn red.
WALL_SHAPES = [
    ([(6, 22), (6, 12), (23, 12), (23, 22)], "left"),
    ([(6, 22), (6, 12), (14, 3), (23, 9), (23, 22)], "left"),
    ([(6, 22), (6, 12), (23, 4), (23, 22)], "left"),
    ([(6, 22), (6, 4), (23, 12), (23, 22)], "right"),
    ([(6, 22), (6, 12), (10, 5), (19, 5), (23, 10), (23, 22)], "left"),
    ([(6, 22), (6, 12), (10, 5), (20, 5), (26, 11), (23, 11), (23, 22)], "left"),
    ([(6, 22), (6, 11), (3, 11), (9, 5), (19, 5), (23, 10), (23, 22)], "left"),
    ([(6, 22), (6, 11), (3, 11), (9, 5), (20, 5), (26, 11), (23, 11), (23, 22)], "left"),
    ([(6, 22), (6, 5), (17, 5), (23, 12), (23, 22)], "right"),
    ([(6, 22), (6, 5), (27, 5), (23, 12), (23, 22)], "right"),
    ([(6, 22), (6, 12), (12, 5), (23, 5), (23, 22)], "left"),
    ([(6, 22), (6, 12), (2, 5), (23, 5), (23, 22)], "left"),
]


def wall_shape_icon(shape):
    """30 x 24: one top shape of a wall segment, its base side in red."""
    points, base = WALL_SHAPES[shape]
    c = Canvas(30, 24, FACE)
    c.fill_polygon(points, WALL)
    outline(c, points, BLACK, closed=True)
    x = 6 if base == "left" else 23
    top = min(y for px, y in points if px == x)
    for dx in (-1, 0, 1):
        c.line(x + dx, top, x + dx, 22, RED)
    return c


def base_bar():
    """6 x 20: the red bar that stands for the base side."""
    c = Canvas(6, 20, FACE)
    c.fill_rect(1, 0, 4, 19, RED)
    return c


def roof_elevation_icon(highest):
    """30 x 20: a roof section with the point that keeps its elevation
    marked: the lowest or the highest."""
    c = Canvas(30, 20, FACE)
    section = [(3, 16), (26, 5), (26, 8), (3, 19)]
    c.fill_polygon(section, WOOD)
    outline(c, section, BLACK, closed=True)
    x, y = (26, 5) if highest else (3, 16)
    c.fill_ellipse(x, y, 2.5, 2.5, RED)
    return c


def end_dot(colour):
    """12 x 12: the coloured dot of one end of a segment."""
    c = Canvas(12, 12, FACE)
    c.fill_ellipse(5.5, 5.5, 4.5, 4.5, colour)
    c.ellipse(5.5, 5.5, 4.5, 4.5, BLACK)
    return c


BITMAPS += [("wall_shape_%d" % shape, wall_shape_icon(shape)) for shape in range(12)]
BITMAPS += [("wall_base_side", base_bar()),
            ("roof_elevation_lowest", roof_elevation_icon(False)),
            ("roof_elevation_highest", roof_elevation_icon(True)),
            ("segment_red_end", end_dot(RED)), ("segment_green_end", end_dot((0, 170, 0)))]


# ---- tool-variant pictures ------------------------------------------------
# One picture per variant of the CAD shape tools, shown in the tool-variant
# list: "Tools/<folder>/<name><n>.TPV" below the program folder (8-bit BMP
# files). The building tools' pictures are not drawn: their entries stay
# blank.

FONT.update({
    "0": ["###", "#.#", "#.#", "#.#", "###"],
    "4": ["#.#", "#.#", "###", "..#", "..#"],
    "5": ["###", "#..", "###", "..#", "###"],
    "6": ["###", "#..", "###", "#.#", "###"],
    "7": ["###", "..#", ".#.", ".#.", ".#."],
    "8": ["###", "#.#", "###", "#.#", "###"],
    "9": ["###", "#.#", "###", "..#", "###"],
    "?": ["###", "..#", ".##", "...", ".#."],
})

VARIANT_W, VARIANT_H = 51, 50
VARIANT_INK = (0, 64, 160)
VARIANT_MARK = (220, 0, 0)


def variant_card():
    """The white card every variant picture is drawn on."""
    c = Canvas(VARIANT_W, VARIANT_H, WHITE)
    return c


def centre_mark(c, x, y):
    c.fill_rect(x - 1, y - 1, x + 1, y + 1, VARIANT_MARK)


def end_marks_at(c, points):
    for x, y in points:
        c.fill_rect(x - 1, y - 1, x + 1, y + 1, BLACK)


def variant_rect(square, from_centre):
    c = variant_card()
    if square:
        box = (11, 9, 39, 37)
    else:
        box = (6, 13, 44, 35)
    c.rect(*box, colour=VARIANT_INK)
    c.rect(box[0] + 1, box[1] + 1, box[2] - 1, box[3] - 1, VARIANT_INK)
    if from_centre:
        centre_mark(c, (box[0] + box[2]) // 2, (box[1] + box[3]) // 2)
    else:
        end_marks_at(c, [(box[0], box[1])])
    return c


def variant_oval(circle, from_centre):
    c = variant_card()
    rx, ry = (14, 14) if circle else (20, 11)
    c.ellipse(25, 24, rx, ry, VARIANT_INK)
    c.ellipse(25, 24, rx - 1, ry - 1, VARIANT_INK)
    if from_centre:
        centre_mark(c, 25, 24)
    else:
        c.rect(25 - rx, 24 - ry, 25 + rx, 24 + ry, SHADOW)
        end_marks_at(c, [(25 - rx, 24 - ry)])
    return c


def variant_line(from_centre):
    c = variant_card()
    c.line(7, 38, 43, 10, VARIANT_INK)
    c.line(8, 38, 44, 10, VARIANT_INK)
    if from_centre:
        centre_mark(c, 25, 24)
    else:
        end_marks_at(c, [(7, 38)])
    return c


def variant_polygon(closed):
    c = variant_card()
    points = [(8, 36), (14, 10), (34, 8), (43, 26), (28, 40)]
    outline(c, points, VARIANT_INK, closed=closed)
    outline(c, [(x + 1, y) for x, y in points], VARIANT_INK, closed=closed)
    end_marks_at(c, points)
    return c


def variant_arc(circular):
    c = variant_card()
    if circular:
        c.ellipse(25, 34, 18, 18, VARIANT_INK, start=0, sweep=180)
        c.ellipse(25, 34, 17, 17, VARIANT_INK, start=0, sweep=180)
    else:
        c.ellipse(25, 34, 20, 11, VARIANT_INK, start=0, sweep=180)
        c.ellipse(25, 34, 19, 10, VARIANT_INK, start=0, sweep=180)
    return c


def variant_multigon(sides):
    """A regular polygon of `sides` sides with its count; None: the
    custom count."""
    c = variant_card()
    n = sides or 16
    points = [(24 + 16 * math.cos(math.radians(90 + 360.0 * i / n)),
               22 - 16 * math.sin(math.radians(90 + 360.0 * i / n))) for i in range(n)]
    if sides:
        outline(c, points, VARIANT_INK, closed=True)
        label = str(sides)
    else:
        for i, (x, y) in enumerate(points):
            if i % 2 == 0:
                c.line(x, y, *points[(i + 1) % n], colour=VARIANT_INK)
        label = "N?"
    c.text(47 - 4 * len(label), 42, label, BLACK)
    return c


def variant_curve(closed):
    c = variant_card()
    points = []
    for i in range(61):
        t = i / 60.0
        a = math.radians(360 * t if closed else 250 * t + 150)
        r = 15 + 4 * math.sin(3 * a)
        points.append((25 + r * math.cos(a), 24 - r * math.sin(a) * 0.8))
    outline(c, points, VARIANT_INK, closed=closed)
    outline(c, [(x, y + 1) for x, y in points], VARIANT_INK, closed=closed)
    return c


# Folder and file stem of each CAD tool and its pictures in variant order.
TOOL_VARIANTS = [
    ("Rects", "Rect", [variant_rect(False, False), variant_rect(False, True),
                       variant_rect(True, False), variant_rect(True, True)]),
    ("Ovals", "Oval", [variant_oval(False, False), variant_oval(False, True),
                       variant_oval(True, False), variant_oval(True, True)]),
    ("Lines", "Line", [variant_line(False), variant_line(True)]),
    ("Polygons", "Polygon", [variant_polygon(True), variant_polygon(False)]),
    ("Arcs", "Arc", [variant_arc(False), variant_arc(True)]),
    ("Multigons", "Multigon", [variant_multigon(n) for n in (3, 5, 6, 7, 8, 9, 10, 11, 12)]
                              + [variant_multigon(None)]),
    ("Splines", "Spline", [variant_curve(True), variant_curve(False)]),
]


def write_tool_variants():
    for folder, stem, pictures in TOOL_VARIANTS:
        os.makedirs(os.path.join(OUT, "Tools", folder), exist_ok=True)
        for n, canvas in enumerate(pictures, 1):
            write_bitmap("Tools/%s/%s%d" % (folder, stem, n), canvas, ".TPV")


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, canvas, hotspot in CURSORS:
        write_cursor(name, canvas, hotspot)
    for name, canvas in BITMAPS:
        write_bitmap(name, canvas)
    for name, canvas in PLACEHOLDERS:
        write_bitmap(name, canvas, ".tph")
    for path, canvas, size in TEXTURES:
        write_texture(path, canvas, size)
    write_tool_variants()
    write_icon("sheetwright", [program_icon(32), program_icon(16)])


if __name__ == "__main__":
    main()
