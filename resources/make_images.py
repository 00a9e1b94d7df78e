#!/usr/bin/env python3
"""Draws the editor's images and writes them as PNG files into the folder given.

usage: make_images.py OUTPUT_FOLDER

Standard library only. The PNG writer is our own so that each file gets exactly the colour type
the editor expects: RGB for the meter strips, a one-entry 1-bit palette for the clip images,
RGBA for the alert icons and the logo. Shapes are anti-aliased by supersampling.
"""

import math
import os
import struct
import sys
import zlib

# Meter colours: the lit strip and lit clip image share the red, the unlit ones the dark red;
# the unlit strip is the lit one at this brightness.
METER_RED = (215, 41, 41)
METER_GREEN = (41, 215, 41)
UNLIT_BRIGHTNESS = 123 / 215

STRIP_SIZE = (30, 645)
CLIP_SIZE = (30, 70)
ICON_SIZE = (70, 70)
LOGO_SIZE = (300, 200)

HIGHLIGHT_BLUE = (13, 110, 253)
SIGN_GREEN = (25, 135, 84)
SIGN_YELLOW = (255, 193, 7)
DARK_GREY = (51, 51, 51)
WHITE = (255, 255, 255)


# ---------------------------------------------------------------------------------------------
# PNG writing

def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png_file(width, height, bit_depth, colour_type, rows, palette=None):
    """rows: one bytes object per scanline, already packed; each gets filter type 0."""
    header = struct.pack(">IIBBBBB", width, height, bit_depth, colour_type, 0, 0, 0)
    raw = b"".join(b"\x00" + row for row in rows)
    chunks = [png_chunk(b"IHDR", header)]
    if palette is not None:
        chunks.append(png_chunk(b"PLTE", bytes(c for rgb in palette for c in rgb)))
    chunks.append(png_chunk(b"IDAT", zlib.compress(raw, 9)))
    chunks.append(png_chunk(b"IEND", b""))
    return b"\x89PNG\r\n\x1a\n" + b"".join(chunks)


def rgb_png(width, height, row_colours):
    """An RGB image whose every row is one colour."""
    return png_file(width, height, 8, 2, [bytes(colour) * width for colour in row_colours])


def one_colour_palette_png(width, height, colour):
    """A 1-bit palette image with the single entry colour, every pixel index 0."""
    row = bytes((width + 7) // 8)
    return png_file(width, height, 1, 3, [row] * height, palette=[colour])


def rgba_png(canvas):
    rows = []
    for y in range(canvas.height):
        row = bytearray()
        for x in range(canvas.width):
            row += canvas.pixel(x, y)
        rows.append(bytes(row))
    return png_file(canvas.width, canvas.height, 8, 6, rows)


# ---------------------------------------------------------------------------------------------
# Meter strips

def mix(a, b, t):
    return tuple(round(p + (q - p) * t) for p, q in zip(a, b))


def lit_strip_row(row):
    """Red at the top, through orange into yellow, then into green from row 227 down."""
    yellow = (215, 215, 41)
    if row <= 13:
        return METER_RED
    if row < 79:
        return mix(METER_RED, yellow, (row - 13) / (79 - 13))
    if row <= 140:
        return yellow
    if row < 227:
        return mix(yellow, METER_GREEN, (row - 140) / (227 - 140))
    return METER_GREEN


def darkened(colour):
    return tuple(round(c * UNLIT_BRIGHTNESS) for c in colour)


# ---------------------------------------------------------------------------------------------
# Vector shapes: a bounding box and a signed distance in pixels (negative inside; y down).

class Shape:
    def __init__(self, bounds, distance):
        self.bounds = bounds  # (x0, y0, x1, y1)
        self.distance = distance


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length2))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def capsule(ax, ay, bx, by, radius):
    """A straight stroke with round ends."""
    bounds = (min(ax, bx) - radius, min(ay, by) - radius, max(ax, bx) + radius, max(ay, by) + radius)
    return Shape(bounds, lambda x, y: segment_distance(x, y, ax, ay, bx, by) - radius)


def disc(cx, cy, radius):
    return Shape((cx - radius, cy - radius, cx + radius, cy + radius),
                 lambda x, y: math.hypot(x - cx, y - cy) - radius)


def bar(cx, top, bottom, half_width):
    """A vertical bar with a round top and a flat bottom."""
    def distance(x, y):
        if y <= top:
            return math.hypot(x - cx, y - top) - half_width
        return max(abs(x - cx) - half_width, y - bottom)

    return Shape((cx - half_width, top - half_width, cx + half_width, bottom), distance)


def arc(cx, cy, radius, start_degrees, sweep_degrees, half_width):
    """A stroke along a circle from start through sweep (clockwise on screen), round ends."""
    start = math.radians(start_degrees)
    sweep = math.radians(sweep_degrees)
    ends = [(cx + radius * math.cos(a), cy + radius * math.sin(a)) for a in (start, start + sweep)]
    reach = radius + half_width

    def distance(x, y):
        angle = (math.atan2(y - cy, x - cx) - start) % (2 * math.pi)
        if angle <= sweep:
            return abs(math.hypot(x - cx, y - cy) - radius) - half_width
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - half_width

    return Shape((cx - reach, cy - reach, cx + reach, cy + reach), distance)


def inside_polygon(x, y, points):
    crossings = False
    for i, (ax, ay) in enumerate(points):
        bx, by = points[(i + 1) % len(points)]
        if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
            crossings = not crossings
    return crossings


def polygon(points, grow=0.0):
    """The polygon widened by grow (rounded corners), or narrowed when grow is negative."""
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    margin = max(grow, 0.0)
    edges = [(*points[i], *points[(i + 1) % len(points)]) for i in range(len(points))]

    def distance(x, y):
        to_edge = min(segment_distance(x, y, *edge) for edge in edges)
        return (-to_edge if inside_polygon(x, y, points) else to_edge) - grow

    return Shape((min(xs) - margin, min(ys) - margin, max(xs) + margin, max(ys) + margin), distance)


def curve_stroke(function, x0, x1, half_width):
    """A stroke of constant width along the graph of function over x0..x1, with round ends."""
    points = [(float(x), function(x)) for x in range(int(x0), int(x1) + 1)]
    ys = [p[1] for p in points]

    def distance(x, y):
        first = max(0, int(x - half_width - 1 - x0))
        last = min(len(points) - 1, int(x + half_width + 1 - x0) + 1)
        near = points[first:last + 1]
        if len(near) < 2:
            return half_width + 2
        return min(segment_distance(x, y, *a, *b) for a, b in zip(near, near[1:])) - half_width

    return Shape((x0 - half_width, min(ys) - half_width, x1 + half_width, max(ys) + half_width), distance)


class Canvas:
    """Straight-alpha RGBA pixels; fill composites a shape over what is there."""

    SAMPLES = 4  # per axis
    HALF_DIAGONAL = 0.71  # a pixel whose centre is further from the edge is wholly in or out

    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.colour = [[(0.0, 0.0, 0.0)] * width for _ in range(height)]
        self.alpha = [[0.0] * width for _ in range(height)]

    def coverage(self, shape, x, y):
        centre = shape.distance(x + 0.5, y + 0.5)
        if centre > self.HALF_DIAGONAL:
            return 0.0
        if centre < -self.HALF_DIAGONAL:
            return 1.0
        n = self.SAMPLES
        hits = sum(shape.distance(x + (i + 0.5) / n, y + (j + 0.5) / n) <= 0 for j in range(n) for i in range(n))
        return hits / (n * n)

    def fill(self, shape, colour):
        x0, y0, x1, y1 = shape.bounds
        for y in range(max(0, int(y0)), min(self.height, int(math.ceil(y1)) + 1)):
            for x in range(max(0, int(x0)), min(self.width, int(math.ceil(x1)) + 1)):
                cover = self.coverage(shape, x, y)
                if cover > 0:
                    self.blend(x, y, colour, cover)

    def blend(self, x, y, colour, a):
        below_a = self.alpha[y][x]
        out_a = a + below_a * (1 - a)
        below = self.colour[y][x]
        self.colour[y][x] = tuple((c * a + b * below_a * (1 - a)) / out_a for c, b in zip(colour, below))
        self.alpha[y][x] = out_a

    def pixel(self, x, y):
        a = self.alpha[y][x]
        if a <= 0:
            return bytes(4)
        return bytes(round(c) for c in self.colour[y][x]) + bytes([round(a * 255)])


# ---------------------------------------------------------------------------------------------
# Alert icons

def info_icon():
    canvas = Canvas(*ICON_SIZE)
    canvas.fill(disc(35, 35, 33), HIGHLIGHT_BLUE)
    canvas.fill(disc(35, 19.5, 5), WHITE)
    canvas.fill(capsule(35, 31, 35, 52, 4.5), WHITE)
    return canvas


def question_icon():
    canvas = Canvas(*ICON_SIZE)
    canvas.fill(disc(35, 35, 33), SIGN_GREEN)
    # The hook: from the left, over the top, round to the lower right, then in to the stem.
    canvas.fill(arc(35, 26, 10, 180, 225, 4.2), WHITE)
    hook_end = (35 + 10 * math.cos(math.radians(45)), 26 + 10 * math.sin(math.radians(45)))
    canvas.fill(capsule(*hook_end, 35, 39.5, 4.2), WHITE)
    canvas.fill(capsule(35, 39.5, 35, 43, 4.2), WHITE)
    canvas.fill(disc(35, 53.5, 4.8), WHITE)
    return canvas


def warning_icon():
    canvas = Canvas(*ICON_SIZE)
    triangle = [(35, 6), (65, 61), (5, 61)]
    canvas.fill(polygon(triangle, grow=3.0), DARK_GREY)
    canvas.fill(polygon(triangle, grow=-0.5), SIGN_YELLOW)
    canvas.fill(capsule(35, 24, 35, 43, 3.8), DARK_GREY)
    canvas.fill(disc(35, 52, 4.2), DARK_GREY)
    return canvas


# ---------------------------------------------------------------------------------------------
# About logo: a seven-band equaliser mark over the word "BREVANE", from strokes and arcs.

LOGO_INK = (43, 47, 54)
LOGO_BAR = (214, 226, 245)
LOGO_BASELINE = (200, 206, 214)

# Letters as strokes in a box one unit high (x right, y down): ("line", ax, ay, bx, by) or
# ("arc", cx, cy, radius, start degrees, sweep degrees), with each letter's advance width.
LETTERS = {
    "B": (0.60, [("line", 0, 0, 0, 1), ("line", 0, 0, 0.30, 0), ("line", 0, 0.47, 0.32, 0.47),
                 ("line", 0, 1, 0.34, 1), ("arc", 0.30, 0.235, 0.235, -90, 180),
                 ("arc", 0.34, 0.735, 0.265, -90, 180)]),
    "R": (0.62, [("line", 0, 0, 0, 1), ("line", 0, 0, 0.31, 0), ("line", 0, 0.5, 0.31, 0.5),
                 ("arc", 0.31, 0.25, 0.25, -90, 180), ("line", 0.30, 0.5, 0.62, 1)]),
    "E": (0.50, [("line", 0, 0, 0, 1), ("line", 0, 0, 0.50, 0), ("line", 0, 0.5, 0.42, 0.5),
                 ("line", 0, 1, 0.50, 1)]),
    "V": (0.70, [("line", 0, 0, 0.35, 1), ("line", 0.35, 1, 0.70, 0)]),
    "A": (0.72, [("line", 0, 1, 0.36, 0), ("line", 0.36, 0, 0.72, 1), ("line", 0.15, 0.66, 0.57, 0.66)]),
    "N": (0.64, [("line", 0, 1, 0, 0), ("line", 0, 0, 0.64, 1), ("line", 0.64, 1, 0.64, 0)]),
}


LETTER_GAP = 0.30  # between letters, in the same unit


def word_width(word):
    return sum(LETTERS[c][0] for c in word) + LETTER_GAP * (len(word) - 1)


def draw_word(canvas, word, left, top, cap_height, half_width, colour):
    x = left
    for c in word:
        width, strokes = LETTERS[c]
        for kind, *v in strokes:
            if kind == "line":
                ax, ay, bx, by = v
                shape = capsule(x + ax * cap_height, top + ay * cap_height,
                                x + bx * cap_height, top + by * cap_height, half_width)
            else:
                cx, cy, radius, start, sweep = v
                shape = arc(x + cx * cap_height, top + cy * cap_height, radius * cap_height, start, sweep, half_width)
            canvas.fill(shape, colour)
        x += (width + LETTER_GAP) * cap_height


def equaliser_curve(x):
    """Height above the baseline: a low shelf, a bell boost, a dip, and a rising top end."""
    def bell(centre, width):
        return math.exp(-((x - centre) / width) ** 2)
    return 38 + 44 * bell(112, 34) - 24 * bell(190, 26) + 26 / (1 + math.exp(-(x - 246) / 10))


def about_logo():
    canvas = Canvas(*LOGO_SIZE)
    baseline = 128
    band_centres = [60 + 30 * i for i in range(7)]

    curve = lambda x: baseline - equaliser_curve(x)
    for x in band_centres:
        canvas.fill(bar(x, curve(x) + 16, baseline, 8), LOGO_BAR)
    canvas.fill(capsule(28, baseline + 2, 272, baseline + 2, 1.5), LOGO_BASELINE)

    canvas.fill(curve_stroke(curve, 34, 266, 3.5), HIGHLIGHT_BLUE)
    for x in (112, 190, 246):
        canvas.fill(disc(x, curve(x), 8.5), HIGHLIGHT_BLUE)
        canvas.fill(disc(x, curve(x), 4.5), WHITE)

    cap_height = 30
    half_width = 2.8
    left = (LOGO_SIZE[0] - word_width("BREVANE") * cap_height) / 2
    draw_word(canvas, "BREVANE", left, 150, cap_height, half_width, LOGO_INK)
    return canvas


# ---------------------------------------------------------------------------------------------

def images():
    width, height = STRIP_SIZE
    lit_rows = [lit_strip_row(row) for row in range(height)]
    return {
        "LevelMeterLitStrip.png": lambda: rgb_png(width, height, lit_rows),
        "LevelMeterUnlitStrip.png": lambda: rgb_png(width, height, [darkened(c) for c in lit_rows]),
        "ClipLitImage.png": lambda: one_colour_palette_png(*CLIP_SIZE, METER_RED),
        "ClipUnlitImage.png": lambda: one_colour_palette_png(*CLIP_SIZE, darkened(METER_RED)),
        "AlertInfoIcon.png": lambda: rgba_png(info_icon()),
        "AlertQuestionIcon.png": lambda: rgba_png(question_icon()),
        "AlertWarningIcon.png": lambda: rgba_png(warning_icon()),
        "AboutLogo.png": lambda: rgba_png(about_logo()),
    }


def main(argv):
    if len(argv) != 2:
        sys.exit(__doc__)
    folder = argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, make in images().items():
        path = os.path.join(folder, name)
        # Written beside and renamed, so an interrupted run never leaves half a file behind.
        with open(path + ".tmp", "wb") as out:
            out.write(make())
        os.replace(path + ".tmp", path)


if __name__ == "__main__":
    main(sys.argv)
