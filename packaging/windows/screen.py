"""What the Windows checks read off the screen: a window's pixels, as the X server holds them
(xwd), and the measures taken on them: colours, contrast, ink.

A window's image is an Image: width, height and rows of (red, green, blue) triples.
"""

import collections
import math
import struct
import subprocess


class Image:
    def __init__(self, width, height, pixels):
        self.width = width
        self.height = height
        self.pixels = pixels  # a list of rows of (r, g, b)

    def pixel(self, x, y):
        return self.pixels[y][x]

    def crop(self, box):
        """The part of the image in box = (left, top, width, height), clipped to the image."""
        left, top, width, height = box
        right = min(self.width, left + width)
        bottom = min(self.height, top + height)
        left, top = max(0, left), max(0, top)
        return Image(right - left, bottom - top,
                     [row[left:right] for row in self.pixels[top:bottom]])

    def points(self):
        for y, row in enumerate(self.pixels):
            for x, colour in enumerate(row):
                yield x, y, colour

    def to_ppm(self, path):
        """Writes the image as a binary PPM, which any image viewer reads."""
        data = bytearray(f"P6 {self.width} {self.height} 255\n".encode())
        for row in self.pixels:
            for colour in row:
                data.extend(colour)
        path.write_bytes(bytes(data))


def grab(env, window):
    """The pixels of an X window (its client area under Wine) as the server holds them."""
    data = subprocess.run(["xwd", "-silent", "-id", window], env=env, check=True,
                          stdout=subprocess.PIPE, timeout=30).stdout
    header = struct.unpack_from(">25I", data, 0)
    header_size, _, pixmap_format, depth = header[:4]
    width, height = header[4], header[5]
    byte_order, bits_per_pixel, bytes_per_line = header[7], header[11], header[12]
    red_mask, green_mask, blue_mask = header[14], header[15], header[16]
    colours = header[19]
    if pixmap_format != 2 or bits_per_pixel != 32 or depth < 24:
        raise ValueError(f"xwd image of format {pixmap_format}, {bits_per_pixel} bits a pixel")
    offset = header_size + 12 * colours
    order = "<" if byte_order == 0 else ">"

    def shift(mask):
        return (mask & -mask).bit_length() - 1

    shifts = [shift(m) for m in (red_mask, green_mask, blue_mask)]
    rows = []
    for y in range(height):
        line = struct.unpack_from(f"{order}{width}I", data, offset + y * bytes_per_line)
        rows.append([((v >> shifts[0]) & 255, (v >> shifts[1]) & 255, (v >> shifts[2]) & 255)
                     for v in line])
    return Image(width, height, rows)


def _linear(channel):
    c = channel / 255
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def luminance(colour):
    """Relative luminance, as WCAG defines it."""
    r, g, b = (_linear(c) for c in colour)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    """The WCAG contrast ratio of two colours, 1 to 21."""
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def commonest(colours):
    """The commonest of some colours."""
    return collections.Counter(colours).most_common(1)[0][0]


def background(image):
    """The commonest colour of an image."""
    return commonest(c for row in image.pixels for c in row)


def text_colour(image, ground, least):
    """The colour of an image, among those that cover at least `least` pixels, that stands out
    most from `ground`: the colour of the strokes of a text drawn on it. None if no colour but
    the ground covers that many."""
    counts = collections.Counter(c for row in image.pixels for c in row)
    found = [c for c, n in counts.items() if n >= least and c != ground]
    return max(found, key=lambda c: contrast(c, ground)) if found else None


def ink(image, ground):
    """How much an image stands out from its ground colour: the sum over its pixels of their
    difference in luminance from the ground, in pixels of full contrast."""
    g = luminance(ground)
    span = max(g, 1 - g)
    return sum(abs(luminance(c) - g) for row in image.pixels for c in row) / span


def changed(before, after):
    """The points where two images of the same size differ."""
    return {(x, y) for y in range(before.height) for x in range(before.width)
            if before.pixels[y][x] != after.pixels[y][x]}


def bounds(points):
    """The smallest (left, top, width, height) holding every point; None for no point."""
    if not points:
        return None
    xs = [x for x, _ in points]
    ys = [y for _, y in points]
    return min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1


def scaled(box, scale):
    """A rectangle of pixels at 96 DPI as the device pixels it covers at another scale."""
    left, top, width, height = box
    x0, y0 = math.floor(left * scale), math.floor(top * scale)
    x1, y1 = math.ceil((left + width) * scale), math.ceil((top + height) * scale)
    return x0, y0, x1 - x0, y1 - y0
