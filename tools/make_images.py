#!/usr/bin/env python3
"""Makes app/gui_images.cpp: the button and logo pictures as pixel arrays,
and the program's desktop icons in app/desktop/ (the emblem at 48 and 256
pixels as PNG, and as SVG for any size).

Regenerate (from the repository root):

    python3 tools/make_images.py              # writes app/gui_images.cpp and the icons
    python3 tools/make_images.py --check      # exits 1 if any of them is stale
    python3 tools/make_images.py --sheet x.png  # also a preview sheet

Inputs are only files that tools/setup.sh installs: the Tango icon theme
(public domain; Debian's tango-icon-theme) for the file, edit and help icons,
and the DejaVu fonts (fonts-dejavu-core) for the lettering. Everything else is
drawn here. The script uses nothing beyond Python's standard library, and all
arithmetic is plain IEEE floating point, so the output is the same byte for
byte on every machine with the same two packages.

Pixels are straight-alpha RGBA floats in 0..1 while drawing; shapes are
polygons filled with the nonzero rule and anti-aliased by exact horizontal
coverage over SUB sub-scanlines per pixel row.
"""

import argparse
import math
import os
import struct
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TANGO = "/usr/share/icons/Tango"
DEJAVU = "/usr/share/fonts/truetype/dejavu"
OUTPUT = os.path.join(ROOT, "app", "gui_images.cpp")
ICONS = os.path.join(ROOT, "app", "desktop")
ICON_NAME = "org.tavlen.Tavlen"
ICON_SIZES = (48, 256)
SUB = 8


# --------------------------------------------------------------------------
# PNG in and out

def read_png(path):
    """Decodes an 8-bit RGB or RGBA, non-interlaced PNG into an Image."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + ": not a PNG file")
    pos, idat, header = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
    w, h, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        raise ValueError(path + ": only 8-bit RGB(A) non-interlaced PNGs")
    bpp = 4 if colour == 6 else 3
    raw = zlib.decompress(b"".join(idat))
    stride = w * bpp
    rows, prev, at = [], bytearray(stride), 0
    for _ in range(h):
        kind = raw[at]
        line = bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + ((a + b) >> 1)) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        rows.append(line)
        prev = line
    img = Image(w, h)
    for y, line in enumerate(rows):
        for x in range(w):
            p = line[x * bpp:x * bpp + bpp]
            alpha = p[3] / 255.0 if bpp == 4 else 1.0
            img.px[y * w + x] = [p[0] / 255.0, p[1] / 255.0, p[2] / 255.0, alpha]
    return img


def write_png(path, w, h, rgb, depth=3):
    """Writes 8-bit RGB (depth 3) or RGBA (depth 4) bytes, rows top to bottom, as a PNG."""
    stride = w * depth
    raw = b"".join(b"\x00" + bytes(rgb[y * stride:(y + 1) * stride]) for y in range(h))

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        colour_type = 6 if depth == 4 else 2
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, colour_type, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


# --------------------------------------------------------------------------
# Canvas and polygon filling

def rgb(hex_colour, alpha=1.0):
    v = int(hex_colour.lstrip("#"), 16)
    return ((v >> 16) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0, alpha)


def mix(c0, c1, t):
    t = min(1.0, max(0.0, t))
    return tuple(a + (b - a) * t for a, b in zip(c0, c1))


class vertical:
    """A paint: a vertical gradient from c0 at y0 to c1 at y1 (the SVG
    writer reads its ends)."""

    def __init__(self, c0, c1, y0, y1):
        self.c0, self.c1, self.y0, self.y1 = c0, c1, y0, y1

    def __call__(self, x, y):
        return mix(self.c0, self.c1, (y - self.y0) / (self.y1 - self.y0))


class Image:
    def __init__(self, w, h, fill=(0.0, 0.0, 0.0, 0.0)):
        self.w, self.h = w, h
        self.px = [list(fill) for _ in range(w * h)]

    def blend(self, x, y, colour, cover):
        """Paints colour over pixel (x, y) with the given coverage (src-over)."""
        sa = colour[3] * cover
        if sa <= 0.0:
            return
        d = self.px[y * self.w + x]
        da = d[3]
        oa = sa + da * (1.0 - sa)
        for i in range(3):
            d[i] = (colour[i] * sa + d[i] * da * (1.0 - sa)) / oa
        d[3] = oa

    def fill(self, contours, paint):
        """Fills polygons (lists of (x, y) points) with the nonzero rule.

        paint is a colour tuple or a function (x, y) -> colour."""
        cover = coverage(contours, self.w, self.h)
        for i, c in cover.items():
            y, x = divmod(i, self.w)
            colour = paint(x + 0.5, y + 0.5) if callable(paint) else paint
            self.blend(x, y, colour, min(1.0, c))

    def paste(self, src, ox, oy):
        for y in range(src.h):
            for x in range(src.w):
                tx, ty = x + ox, y + oy
                if 0 <= tx < self.w and 0 <= ty < self.h:
                    s = src.px[y * src.w + x]
                    self.blend(tx, ty, s, 1.0)

    def crop(self, x0, y0, w, h):
        out = Image(w, h)
        for y in range(h):
            for x in range(w):
                out.px[y * w + x] = list(self.px[(y + y0) * self.w + x + x0])
        return out

    def to_bytes(self, depth):
        out = bytearray()
        for p in self.px:
            out.append(to_byte(p[0]))
            out.append(to_byte(p[1]))
            out.append(to_byte(p[2]))
            if depth == 4:
                out.append(to_byte(p[3]))
            elif p[3] < 0.999:
                raise ValueError("a depth-3 picture must be opaque")
        return bytes(out)


class SvgImage:
    """The same drawing calls as Image, written as SVG paths: polygons with
    the nonzero rule, paints that are colours or vertical gradients."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs, self.paths = [], []

    def fill(self, contours, paint):
        d = " ".join("M" + " L".join("%.2f %.2f" % p for p in pts) + " Z" for pts in contours)
        if isinstance(paint, vertical):
            name = "g%d" % len(self.defs)
            self.defs.append(
                '<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="0" y1="%.2f" x2="0" y2="%.2f">'
                '%s%s</linearGradient>' % (name, paint.y0, paint.y1,
                                           svg_stop(0, paint.c0), svg_stop(1, paint.c1)))
            self.paths.append('<path fill="url(#%s)" d="%s"/>' % (name, d))
        else:
            self.paths.append('<path fill="%s" fill-opacity="%.3g" d="%s"/>'
                              % (svg_colour(paint), paint[3], d))

    def text(self):
        return ('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
                '<defs>\n%s\n</defs>\n%s\n</svg>\n'
                % (self.w, self.h, self.w, self.h, "\n".join(self.defs), "\n".join(self.paths)))


def svg_colour(c):
    return "#%02x%02x%02x" % (to_byte(c[0]), to_byte(c[1]), to_byte(c[2]))


def svg_stop(offset, c):
    return '<stop offset="%d" stop-color="%s" stop-opacity="%.3g"/>' % (offset, svg_colour(c), c[3])


def to_byte(v):
    return max(0, min(255, int(math.floor(v * 255.0 + 0.5))))


def coverage(contours, w, h):
    """Pixel coverage of the polygons: {pixel index: area fraction}."""
    edges = []
    for pts in contours:
        n = len(pts)
        for i in range(n):
            x0, y0 = pts[i]
            x1, y1 = pts[(i + 1) % n]
            if y0 == y1:
                continue
            d = 1 if y1 > y0 else -1
            if y0 > y1:
                x0, y0, x1, y1 = x1, y1, x0, y0
            edges.append((y0, y1, x0, (x1 - x0) / (y1 - y0), d))
    cover = {}
    if not edges:
        return cover
    ymin = max(0, int(math.floor(min(e[0] for e in edges))))
    ymax = min(h, int(math.ceil(max(e[1] for e in edges))))
    weight = 1.0 / SUB
    for py in range(ymin, ymax):
        row = [e for e in edges if e[0] < py + 1 and e[1] > py]
        base = py * w
        for s in range(SUB):
            yc = py + (s + 0.5) / SUB
            xs = sorted((e[2] + (yc - e[0]) * e[3], e[4])
                        for e in row if e[0] <= yc < e[1])
            wind = 0
            for k in range(len(xs) - 1):
                wind += xs[k][1]
                if wind == 0:
                    continue
                xa, xb = max(0.0, xs[k][0]), min(float(w), xs[k + 1][0])
                if xb <= xa:
                    continue
                ia, ib = int(xa), int(xb)
                if ia == ib:
                    cover[base + ia] = cover.get(base + ia, 0.0) + (xb - xa) * weight
                    continue
                cover[base + ia] = cover.get(base + ia, 0.0) + (ia + 1 - xa) * weight
                for i in range(ia + 1, ib):
                    cover[base + i] = cover.get(base + i, 0.0) + weight
                if ib < w and xb > ib:
                    cover[base + ib] = cover.get(base + ib, 0.0) + (xb - ib) * weight
    return cover


# --------------------------------------------------------------------------
# Shapes (all contours counter-clockwise on screen, so overlapping shapes add)

def oriented(pts):
    area = sum(pts[i][0] * pts[(i + 1) % len(pts)][1] - pts[(i + 1) % len(pts)][0] * pts[i][1]
               for i in range(len(pts)))
    return pts if area >= 0 else pts[::-1]


def rect(x, y, w, h):
    return oriented([(x, y), (x + w, y), (x + w, y + h), (x, y + h)])


def ellipse(cx, cy, rx, ry, angle=0.0, steps=48):
    ca, sa = math.cos(angle), math.sin(angle)
    pts = []
    for i in range(steps):
        t = 2.0 * math.pi * i / steps
        ex, ey = rx * math.cos(t), ry * math.sin(t)
        pts.append((cx + ex * ca - ey * sa, cy + ex * sa + ey * ca))
    return oriented(pts)


def rounded_rect(x, y, w, h, r, steps=8):
    pts = []
    corners = ((x + w - r, y + r, -90), (x + w - r, y + h - r, 0),
               (x + r, y + h - r, 90), (x + r, y + r, 180))
    for cx, cy, start in corners:
        for i in range(steps + 1):
            a = math.radians(start + 90.0 * i / steps)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return oriented(pts)


def segment(x0, y0, x1, y1, width):
    """A straight stroke with square ends as a quadrilateral."""
    dx, dy = x1 - x0, y1 - y0
    n = math.hypot(dx, dy)
    nx, ny = -dy / n * width / 2.0, dx / n * width / 2.0
    return oriented([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)])


def polygon(pts):
    return oriented(list(pts))


def inset(contour, d):
    """Moves every corner of a convex counter-clockwise polygon inwards by d."""
    n = len(contour)
    cx = sum(p[0] for p in contour) / n
    cy = sum(p[1] for p in contour) / n
    out = []
    for x, y in contour:
        dx, dy = cx - x, cy - y
        k = math.hypot(dx, dy)
        out.append((x + dx / k * d, y + dy / k * d))
    return out


# --------------------------------------------------------------------------
# TrueType outlines (glyf table) and the kern table

class Font:
    def __init__(self, name):
        with open(os.path.join(DEJAVU, name), "rb") as f:
            self.data = f.read()
        d = self.data
        count = struct.unpack(">H", d[4:6])[0]
        self.tables = {}
        for i in range(count):
            tag, _, offset, length = struct.unpack(">4sIII", d[12 + 16 * i:28 + 16 * i])
            self.tables[tag.decode("latin-1")] = (offset, length)
        head = self.tables["head"][0]
        self.units = struct.unpack(">H", d[head + 18:head + 20])[0]
        self.long_loca = struct.unpack(">h", d[head + 50:head + 52])[0] == 1
        hhea = self.tables["hhea"][0]
        self.metrics_count = struct.unpack(">H", d[hhea + 34:hhea + 36])[0]
        self.cmap = self._read_cmap()
        self.kerning = self._read_kern()

    def _read_cmap(self):
        d = self.data
        base = self.tables["cmap"][0]
        count = struct.unpack(">H", d[base + 2:base + 4])[0]
        for i in range(count):
            platform, encoding, offset = struct.unpack(">HHI", d[base + 4 + 8 * i:base + 12 + 8 * i])
            sub = base + offset
            if platform == 3 and encoding == 1 and struct.unpack(">H", d[sub:sub + 2])[0] == 4:
                return self._read_cmap4(sub)
        raise ValueError("no Unicode BMP character map")

    def _read_cmap4(self, sub):
        d = self.data
        segs = struct.unpack(">H", d[sub + 6:sub + 8])[0] // 2
        ends = sub + 14
        starts = ends + 2 * segs + 2
        deltas = starts + 2 * segs
        ranges = deltas + 2 * segs
        table = {}
        for s in range(segs):
            end = struct.unpack(">H", d[ends + 2 * s:ends + 2 * s + 2])[0]
            start = struct.unpack(">H", d[starts + 2 * s:starts + 2 * s + 2])[0]
            delta = struct.unpack(">h", d[deltas + 2 * s:deltas + 2 * s + 2])[0]
            roff = struct.unpack(">H", d[ranges + 2 * s:ranges + 2 * s + 2])[0]
            for c in range(start, min(end, 0x2fff) + 1):
                if roff == 0:
                    g = (c + delta) & 0xffff
                else:
                    at = ranges + 2 * s + roff + 2 * (c - start)
                    g = struct.unpack(">H", d[at:at + 2])[0]
                    g = (g + delta) & 0xffff if g else 0
                if g:
                    table[c] = g
        return table

    def _read_kern(self):
        pairs = {}
        if "kern" not in self.tables:
            return pairs
        d = self.data
        at = self.tables["kern"][0]
        count = struct.unpack(">H", d[at + 2:at + 4])[0]
        at += 4
        for _ in range(count):
            length, coverage_bits = struct.unpack(">HH", d[at + 2:at + 6])
            if coverage_bits >> 8 == 0:
                n = struct.unpack(">H", d[at + 6:at + 8])[0]
                for i in range(n):
                    left, right, value = struct.unpack(">HHh", d[at + 14 + 6 * i:at + 20 + 6 * i])
                    pairs[(left, right)] = value
            at += length
        return pairs

    def advance(self, glyph):
        d = self.data
        base = self.tables["hmtx"][0]
        i = min(glyph, self.metrics_count - 1)
        return struct.unpack(">H", d[base + 4 * i:base + 4 * i + 2])[0]

    def _glyph_range(self, glyph):
        d = self.data
        loca = self.tables["loca"][0]
        if self.long_loca:
            a, b = struct.unpack(">II", d[loca + 4 * glyph:loca + 4 * glyph + 8])
        else:
            a, b = struct.unpack(">HH", d[loca + 2 * glyph:loca + 2 * glyph + 4])
            a, b = a * 2, b * 2
        glyf = self.tables["glyf"][0]
        return glyf + a, b - a

    def outline(self, glyph):
        """The glyph's contours in font units as lists of (x, y, on-curve)."""
        d = self.data
        at, length = self._glyph_range(glyph)
        if length == 0:
            return []
        ncont = struct.unpack(">h", d[at:at + 2])[0]
        if ncont < 0:
            return self._composite(at + 10)
        ends = list(struct.unpack(">%dH" % ncont, d[at + 10:at + 10 + 2 * ncont]))
        npts = ends[-1] + 1
        at += 10 + 2 * ncont
        ilen = struct.unpack(">H", d[at:at + 2])[0]
        at += 2 + ilen
        flags = []
        while len(flags) < npts:
            f = d[at]
            at += 1
            flags.append(f)
            if f & 8:
                flags.extend([f] * d[at])
                at += 1
        coords = []
        for short, same in ((2, 16), (4, 32)):
            v, vals = 0, []
            for f in flags:
                if f & short:
                    delta = d[at]
                    at += 1
                    v += delta if f & same else -delta
                elif not f & same:
                    v += struct.unpack(">h", d[at:at + 2])[0]
                    at += 2
                vals.append(v)
            coords.append(vals)
        points = [(coords[0][i], coords[1][i], bool(flags[i] & 1)) for i in range(npts)]
        contours, start = [], 0
        for end in ends:
            contours.append(points[start:end + 1])
            start = end + 1
        return contours

    def _composite(self, at):
        d = self.data
        contours = []
        while True:
            flags, glyph = struct.unpack(">HH", d[at:at + 4])
            at += 4
            if flags & 1:
                dx, dy = struct.unpack(">hh", d[at:at + 4])
                at += 4
            else:
                dx, dy = struct.unpack(">bb", d[at:at + 2])
                at += 2
            if flags & 8:
                at += 2
            elif flags & 0x40:
                at += 4
            elif flags & 0x80:
                at += 8
            for c in self.outline(glyph):
                contours.append([(x + dx, y + dy, on) for x, y, on in c])
            if not flags & 0x20:
                return contours

    def glyph(self, ch):
        return self.cmap.get(ord(ch), 0)

    def width(self, text, size):
        scale = size / self.units
        total, prev = 0.0, None
        for ch in text:
            g = self.glyph(ch)
            if prev is not None:
                total += self.kerning.get((prev, g), 0) * scale
            total += self.advance(g) * scale
            prev = g
        return total

    def text(self, text, size, x, baseline, spacing=0.0):
        """Contours of a line of text; x is the left edge, baseline in pixels."""
        scale = size / self.units
        out, prev = [], None
        for ch in text:
            g = self.glyph(ch)
            if prev is not None:
                x += self.kerning.get((prev, g), 0) * scale
            for c in self.outline(g):
                out.append(flatten(c, x, baseline, scale))
            x += self.advance(g) * scale + spacing
            prev = g
        return out


def flatten(contour, ox, oy, scale, steps=6):
    """Turns a quadratic TrueType contour into a polygon in pixel coordinates."""
    pts = [(ox + x * scale, oy - y * scale, on) for x, y, on in contour]
    # Give the contour an on-curve start.
    if not pts[0][2]:
        if pts[-1][2]:
            pts = [pts[-1]] + pts[:-1]
        else:
            mid = ((pts[0][0] + pts[-1][0]) / 2, (pts[0][1] + pts[-1][1]) / 2, True)
            pts = [mid] + pts
    out = [(pts[0][0], pts[0][1])]
    n = len(pts)
    i = 1
    cur = pts[0]
    while i <= n:
        p = pts[i % n]
        if p[2]:
            out.append((p[0], p[1]))
            cur = p
            i += 1
            continue
        nxt = pts[(i + 1) % n]
        end = nxt if nxt[2] else ((p[0] + nxt[0]) / 2, (p[1] + nxt[1]) / 2, True)
        for k in range(1, steps + 1):
            t = k / steps
            u = 1 - t
            out.append((u * u * cur[0] + 2 * u * t * p[0] + t * t * end[0],
                        u * u * cur[1] + 2 * u * t * p[1] + t * t * end[1]))
        cur = end
        i += 2 if nxt[2] else 1
    return out


# --------------------------------------------------------------------------
# The pictures

def tango(path):
    return read_png(os.path.join(TANGO, path))


def button_face():
    """The toolkit's default background grey, for opaque button pictures."""
    return (192 / 255.0, 192 / 255.0, 192 / 255.0, 1.0)


def file_close_icon():
    img = tango("32x32/mimetypes/text-x-generic.png")
    img.paste(tango("16x16/actions/process-stop.png"), 16, 16)
    return img


def crop_to(img, w, h):
    """Crops to w x h around the non-transparent part of the picture."""
    xs = [i % img.w for i, p in enumerate(img.px) if p[3] > 0.0]
    ys = [i // img.w for i, p in enumerate(img.px) if p[3] > 0.0]
    x0 = max(0, min(min(xs), img.w - w))
    y0 = max(0, min(min(ys), img.h - h))
    return img.crop(x0, y0, w, h)


def undo_icon():
    return crop_to(tango("22x22/actions/edit-undo.png"), 21, 21)


def replace_arrow():
    """The Replace button: a left-pointing arrow, into the parody."""
    img = Image(29, 21, button_face())
    outline = polygon([(2.5, 10.5), (12.5, 1.5), (12.5, 6.5), (26.5, 6.5),
                       (26.5, 14.5), (12.5, 14.5), (12.5, 19.5)])
    img.fill([outline], rgb("#204a87"))
    inner = polygon([(4.3, 10.5), (11.5, 4.0), (11.5, 7.5), (25.5, 7.5),
                     (25.5, 13.5), (11.5, 13.5), (11.5, 17.0)])
    img.fill([inner], vertical(rgb("#8fb5e0"), rgb("#3465a4"), 3.0, 18.0))
    gloss = polygon([(5.6, 10.0), (11.0, 5.2), (11.0, 8.2), (25.0, 8.2),
                     (25.0, 10.0)])
    img.fill([gloss], rgb("#ffffff", 0.35))
    return img


def syllable_count_picture(mono):
    """View > Syllable Counts: a miniature of the column beside its lyrics."""
    w, h = 108, 30
    img = Image(w, h, rgb("#ffffff"))
    img.fill([rect(0, 0, w, h)], rgb("#888a85"))
    img.fill([rect(1, 1, w - 2, h - 2)], vertical(rgb("#ffffff"), rgb("#eeeeec"), 1, h))
    img.fill([rect(1, 1, 37, h - 2)], rgb("#e4edf2"))
    img.fill([rect(38, 1, 1, h - 2)], rgb("#b6c4cc"))
    # Each row: the two counts, then the parody line as words of that many
    # letters, so the short line and the long line show their length too.
    rows = (("8", "8", rgb("#000000"), (10, 8, 7, 12)),
            ("8", "6", rgb("#0000ff"), (9, 11)),
            ("8", "11", rgb("#ff0000"), (8, 10, 7, 9, 11)))
    size = 10.5
    for k, (left, right, colour, words) in enumerate(rows):
        top = 1 + 28.0 / 3 * k
        base = top + 8.5
        img.fill(mono.text(left.rjust(2), size, 2.5, base), rgb("#000000"))
        img.fill(mono.text(right.rjust(2), size, 19.5, base), colour)
        x = 44.0
        for letters in words:
            img.fill([rounded_rect(x, top + 3.2, letters, 3.4, 1.2)], rgb("#7d7f7a"))
            x += letters + 3.0
    return img


def stress_picture(mono, mono_bold):
    """View > Stress: a line over its parody, stressed syllables bold, the
    parody's clashing syllable on red and a soft clash on pale amber."""
    w, h = 64, 30
    img = Image(w, h, rgb("#ffffff"))
    img.fill([rect(0, 0, w, h)], rgb("#888a85"))
    img.fill([rect(1, 1, w - 2, h - 2)], vertical(rgb("#ffffff"), rgb("#eeeeec"), 1, h))
    size = 10.0
    step = mono.width("m", size)
    # (syllable, stressed, background) for each place of the two lines.
    rows = ((("TA", True, None), ("ta", False, None), ("TA", True, None), ("ta", False, None)),
            (("ta", False, rgb("#ff6a6a")), ("TA", True, rgb("#ff6a6a")), ("TA", True, None),
             ("ta", False, rgb("#ffe0a0"))))
    for k, row in enumerate(rows):
        top = 2.0 + 13.5 * k
        x = 4.5
        for text, stressed, back in row:
            width = step * len(text)
            if back is not None:
                img.fill([rect(x - 0.5, top, width + 1.0, 12.5)], back)
            font = mono_bold if stressed else mono
            img.fill(font.text(text, size, x, top + 9.0), rgb("#000000") if stressed else rgb("#555753"))
            x += width + 2.5
    return img


def page(img, x, y, w, h, band_y):
    """A Tango-style sheet of paper with lines of text and one marked line."""
    img.fill([rect(x + 1, y + 1, w, h)], rgb("#000000", 0.18))
    img.fill([rect(x, y, w, h)], rgb("#888a85"))
    img.fill([rect(x + 1, y + 1, w - 2, h - 2)], vertical(rgb("#ffffff"), rgb("#e6e6e3"), y, y + h))
    lengths = (0.8, 0.6, 0.75, 0.5, 0.8, 0.65)
    for k, frac in enumerate(lengths):
        ly = y + 4 + 4 * k
        if ly + 2 > y + h - 2:
            break
        if ly == band_y:
            continue
        img.fill([rect(x + 3, ly, (w - 6) * frac, 1.6)], rgb("#9a9c96"))


def sync_scrolling_picture():
    """View > Sync Scrolling: two pages that scroll together, line by line."""
    img = Image(64, 32)
    band = 15
    page(img, 2, 2, 22, 28, band)
    page(img, 39, 2, 22, 28, band)
    # The same line on both pages, marked and joined across the gap.
    img.fill([rect(3, band - 1, 57, 3.6)], rgb("#fce94f", 0.9))
    img.fill([rect(5, band, 15, 1.6)], rgb("#2e3436"))
    img.fill([rect(42, band, 13, 1.6)], rgb("#2e3436"))
    # A double arrow in the gap: moving one page moves the other.
    blue, dark = rgb("#3465a4"), rgb("#204a87")
    arrow = [polygon([(31.5, 1.0), (37.0, 8.0), (33.0, 8.0), (33.0, 24.0), (37.0, 24.0),
                      (31.5, 31.0), (26.0, 24.0), (30.0, 24.0), (30.0, 8.0), (26.0, 8.0)])]
    img.fill(arrow, dark)
    inner = [polygon([(31.5, 2.8), (35.0, 7.2), (32.2, 7.2), (32.2, 24.8), (35.0, 24.8),
                      (31.5, 29.2), (28.0, 24.8), (30.8, 24.8), (30.8, 7.2), (28.0, 7.2)])]
    img.fill(inner, blue)
    return img


def rhyme_scheme_picture(mono):
    """View > Rhyme Scheme: a verse whose line ends rhyme A B A B, the last
    label red where the line breaks the scheme."""
    img = Image(64, 32)
    img.fill([rect(3, 2, 38, 29)], rgb("#000000", 0.18))
    img.fill([rect(2, 1, 38, 29)], rgb("#888a85"))
    img.fill([rect(3, 2, 36, 27)], vertical(rgb("#ffffff"), rgb("#e6e6e3"), 2, 29))
    blue, orange, red = rgb("#3465a4"), rgb("#f57900"), rgb("#cc0000")
    # Each row: the words before the last, the rhyme word in its group's
    # colour, then the label beside the page.
    rows = ((18, blue, "A", blue), (14, orange, "B", orange),
            (20, blue, "A", blue), (16, orange, "C", red))
    for k, (length, colour, label, label_colour) in enumerate(rows):
        y = 4.5 + 6.5 * k
        img.fill([rect(5, y, length, 2.0)], rgb("#9a9c96"))
        img.fill([rect(6 + length, y, 36 - 2 - length - 3, 2.0)], colour)
        img.fill(mono.text(label, 7.5, 48.0, y + 4.3), label_colour)
    return img


def common_words_first_picture():
    """View > Common Words First: a rhyme list whose familiar words lead,
    dark, the others after them in grey, beside falling counts."""
    img = Image(64, 32)
    img.fill([rect(3, 2, 38, 29)], rgb("#000000", 0.18))
    img.fill([rect(2, 1, 38, 29)], rgb("#888a85"))
    img.fill([rect(3, 2, 36, 27)], vertical(rgb("#ffffff"), rgb("#e6e6e3"), 2, 29))
    dark, grey = rgb("#2e3436"), rgb("#babdb6")
    rows = ((26, dark), (21, dark), (24, grey), (17, grey))
    for k, (length, colour) in enumerate(rows):
        y = 5.0 + 6.5 * k
        img.fill([rounded_rect(6, y, length, 3.0, 1.2)], colour)
    # The counts of the familiar words, falling.
    blue, outline = rgb("#3465a4"), rgb("#204a87")
    for k, height in enumerate((26.0, 17.0, 9.0)):
        x = 44.0 + 6.5 * k
        img.fill([rect(x, 30.0 - height, 5.0, height)], outline)
        img.fill([rect(x + 1, 31.0 - height, 3.0, height - 2)], vertical(rgb("#729fcf"), blue, 4, 30))
    return img


def near_rhymes_picture(sans_bold):
    """View > Near Rhymes: two words that almost rhyme, joined by a wavy
    equals sign."""
    img = Image(64, 32)
    dark, blue = rgb("#2e3436"), rgb("#3465a4")
    img.fill(sans_bold.text("time", 11.0, 2.0, 13.0), dark)
    img.fill(sans_bold.text("line", 11.0, 7.0, 29.0), dark)
    # Two waves: close to equal, not equal.
    for y0 in (11.5, 18.5):
        points = [(40.0 + 0.5 * i, y0 + 2.0 * math.sin(i * 0.5 * math.pi / 8.0)) for i in range(41)]
        img.fill([segment(x0, y0_, x1, y1, 2.4) for (x0, y0_), (x1, y1) in zip(points, points[1:])], blue)
    return img


def spelling_picture(sans_bold):
    """View > Spelling: a misspelt word with a red wavy line under it."""
    img = Image(64, 32)
    img.fill(sans_bold.text("wrod", 15.0, 6.0, 19.0), rgb("#2e3436"))
    points = [(6.0 + 0.5 * i, 25.5 + 1.6 * math.sin(i * 0.5 * math.pi / 3.0)) for i in range(99)]
    img.fill([segment(x0, y0, x1, y1, 1.6) for (x0, y0), (x1, y1) in zip(points, points[1:])], rgb("#cc0000"))
    return img


def music_emblem(img, x, y, size):
    """The program's emblem: beamed eighth notes on a rounded teal tile."""
    r = size * 0.18
    img.fill([rounded_rect(x + 2, y + 3, size, size, r)], rgb("#000000", 0.20))
    img.fill([rounded_rect(x, y, size, size, r)],
             vertical(rgb("#1b95a8"), rgb("#005663"), y, y + size))
    img.fill([rounded_rect(x + 3, y + 3, size - 6, size * 0.45, r * 0.8)],
             vertical(rgb("#ffffff", 0.28), rgb("#ffffff", 0.04), y, y + size * 0.48))
    s = size / 100.0
    white = rgb("#ffffff")
    # Staff lines behind the notes.
    for k in range(5):
        ly = y + s * (30 + 10 * k)
        img.fill([rect(x + 10 * s, ly, size - 20 * s, 1.6 * s)], rgb("#ffffff", 0.35))
    heads = ((x + 34 * s, y + 72 * s), (x + 68 * s, y + 64 * s))
    for hx, hy in heads:
        img.fill([ellipse(hx, hy, 10.5 * s, 7.5 * s, -0.45)], white)
        img.fill([rect(hx + 7.4 * s, hy - 44 * s, 4.4 * s, 44 * s)], white)
    # The beam, slanting up with the melody.
    bx0, bx1 = heads[0][0] + 7.4 * s, heads[1][0] + 11.8 * s
    by0, by1 = heads[0][1] - 44 * s, heads[1][1] - 44 * s
    img.fill([polygon([(bx0, by0), (bx1, by1 - 1.0 * s), (bx1, by1 + 9 * s), (bx0, by0 + 10 * s)])], white)


def about_icon(serif_bold):
    """Help > About: the program's own emblem with an information badge."""
    img = Image(32, 32)
    music_emblem(img, 1, 1, 26)
    img.fill([ellipse(24.5, 24.5, 7.0, 7.0)], rgb("#204a87"))
    img.fill([ellipse(24.5, 24.5, 6.0, 6.0)], vertical(rgb("#729fcf"), rgb("#3465a4"), 18.5, 30.5))
    letter = serif_bold.width("i", 11.0)
    img.fill(serif_bold.text("i", 11.0, 24.5 - letter / 2.0, 28.6), rgb("#ffffff"))
    return img


def logo(sans_bold, serif_italic):
    w, h = 430, 135
    img = Image(w, h, rgb("#ffffff"))
    music_emblem(img, 18, 16, 100)
    title = "Tavlen"
    img.fill(sans_bold.text(title, 70.0, 140.0, 84.0),
             vertical(rgb("#1b95a8"), rgb("#004d59"), 32.0, 84.0))
    tagline = "parody lyrics, syllable by syllable"
    img.fill(serif_italic.text(tagline, 16.5, 143.0, 112.0), rgb("#555753"))
    # A thin rule between the name and the tagline, in the tile's colour.
    teal = rgb("#006d7f")
    img.fill([rect(143.0, 94.0, 272.0, 1.5)],
             lambda x, y: (teal[0], teal[1], teal[2], 0.8 * (1.0 - (x - 143.0) / 272.0)))
    return img


def desktop_icon(canvas):
    """The emblem alone on a transparent square, for menus and file managers."""
    margin = canvas.w / 16.0
    music_emblem(canvas, margin, margin, canvas.w - 2.0 * margin)
    return canvas


def icon_files():
    """{file name: content}: the PNG icons and the SVG one."""
    files = {}
    for size in ICON_SIZES:
        img = desktop_icon(Image(size, size))
        files["%s-%d.png" % (ICON_NAME, size)] = img
    files[ICON_NAME + ".svg"] = desktop_icon(SvgImage(256, 256)).text()
    return files


def build():
    """All twenty-three pictures: (name, picture, width, height, depth)."""
    sans_bold = Font("DejaVuSans-Bold.ttf")
    serif_italic = Font("DejaVuSerif-Italic.ttf")
    mono_bold = Font("DejaVuSansMono-Bold.ttf")
    mono = Font("DejaVuSansMono.ttf")
    serif_bold = Font("DejaVuSerif-Bold.ttf")
    a = "32x32/actions/"
    pictures = [
        ("tavlen_logo", logo(sans_bold, serif_italic), 3),
        ("file_new_icon", tango(a + "document-new.png"), 4),
        ("file_open_icon", tango(a + "document-open.png"), 4),
        ("file_close_icon", file_close_icon(), 4),
        ("file_save_icon", tango(a + "document-save.png"), 4),
        ("file_save_as_icon", tango(a + "document-save-as.png"), 4),
        ("file_print_icon", tango(a + "document-print.png"), 4),
        ("file_exit_icon", tango(a + "system-log-out.png"), 4),
        ("edit_cut_icon", tango(a + "edit-cut.png"), 4),
        ("edit_copy_icon", tango(a + "edit-copy.png"), 4),
        ("edit_paste_icon", tango(a + "edit-paste.png"), 4),
        ("edit_redo_icon", tango(a + "edit-redo.png"), 4),
        ("view_syllable_count", syllable_count_picture(mono_bold), 3),
        ("view_stress", stress_picture(mono, mono_bold), 3),
        ("view_sync_scrolling", sync_scrolling_picture(), 4),
        ("view_rhyme_scheme", rhyme_scheme_picture(mono_bold), 4),
        ("view_common_words_first", common_words_first_picture(), 4),
        ("view_near_rhymes", near_rhymes_picture(sans_bold), 4),
        ("view_spelling", spelling_picture(sans_bold), 4),
        ("help_help_icon", tango("32x32/apps/help-browser.png"), 4),
        ("help_about_icon", about_icon(serif_bold), 4),
        ("undo", undo_icon(), 4),
        ("use", replace_arrow(), 3),
    ]
    return [(name, img, img.w, img.h, depth) for name, img, depth in pictures]


# --------------------------------------------------------------------------
# Output

HEADER = """// Generated by tools/make_images.py; do not edit. Regenerate with
//   python3 tools/make_images.py
// The file, edit and help icons are from the Tango icon library (public
// domain); the logo, the View pictures and the Replace arrow are drawn by the
// generator, lettered in DejaVu fonts.
// Pixel rows run top to bottom without padding: depth 3 is RGB, 4 is RGBA.

#include "app/gui_images.h"
"""


def cpp_source(pictures):
    parts = [HEADER]
    for name, img, w, h, depth in pictures:
        data = img.to_bytes(depth)
        parts.append("\n// %s: %d x %d, depth %d\n" % (name, w, h, depth))
        parts.append("static const unsigned char idata_%s[] = {\n" % name)
        line = ""
        for b in data:
            item = "%d," % b
            if len(line) + len(item) > 100:
                parts.append(line + "\n")
                line = ""
            line += item
        parts.append(line + "\n};\n")
        parts.append("Fl_RGB_Image image_%s(idata_%s, %d, %d, %d, 0);\n" % (name, name, w, h, depth))
    return "".join(parts)


def sheet(pictures, path):
    """A preview: every picture on the ribbon's grey and on white, 1x and 3x."""
    pad = 8
    backs = ((192, 192, 192), (213, 213, 213), (255, 255, 255))
    cells = []
    for _, img, w, h, _ in pictures:
        cells.append((img, w, h))
    width = pad + sum(max(w * 3, 40) + pad for _, w, _ in cells if w < 100) + 0
    logo_row = [c for c in cells if c[1] >= 100]
    icon_row = [c for c in cells if c[1] < 100]
    width = max(width, pad + sum(w + pad for _, w, _ in logo_row))
    row_h = [max(h for _, _, h in logo_row), 32 * 3, 32]
    height = pad + (row_h[0] + pad) * 1 + (row_h[1] + pad + row_h[2] + pad) * len(backs)
    canvas = bytearray(width * height * 3)
    for i in range(0, len(canvas), 3):
        canvas[i:i + 3] = bytes((96, 96, 96))

    def put(img, ox, oy, scale, back):
        for y in range(img.h * scale):
            for x in range(img.w * scale):
                p = img.px[(y // scale) * img.w + x // scale]
                a = p[3]
                at = ((oy + y) * width + ox + x) * 3
                for c in range(3):
                    canvas[at + c] = to_byte(p[c] * a + back[c] / 255.0 * (1 - a))

    x = pad
    for img, w, h in logo_row:
        put(img, x, pad, 1, (255, 255, 255))
        x += w + pad
    y = pad + row_h[0] + pad
    for back in backs:
        x = pad
        for img, w, h in icon_row:
            for yy in range(max(h * 3, row_h[1])):
                for xx in range(max(w * 3, 40)):
                    at = ((y + yy) * width + x + xx) * 3
                    canvas[at:at + 3] = bytes(back)
            put(img, x, y, 3, back)
            for yy in range(row_h[2]):
                for xx in range(max(w, 40)):
                    at = ((y + row_h[1] + pad + yy) * width + x + xx) * 3
                    canvas[at:at + 3] = bytes(back)
            put(img, x, y + row_h[1] + pad, 1, back)
            x += max(w * 3, 40) + pad
        y += row_h[1] + pad + row_h[2] + pad
    write_png(path, width, height, canvas)


def icons_match(files):
    """True when the icon files hold what the generator makes (PNG pixels
    compared, so another zlib's compression is no difference)."""
    for name, content in files.items():
        path = os.path.join(ICONS, name)
        if not os.path.exists(path):
            return False
        if isinstance(content, str):
            with open(path, "r", encoding="ascii") as f:
                if f.read() != content:
                    return False
        elif read_png(path).to_bytes(4) != content.to_bytes(4):
            return False
    return True


def write_icons(files):
    os.makedirs(ICONS, exist_ok=True)
    for name, content in files.items():
        path = os.path.join(ICONS, name)
        if isinstance(content, str):
            with open(path, "w", encoding="ascii", newline="\n") as f:
                f.write(content)
        else:
            write_png(path, content.w, content.h, content.to_bytes(4), 4)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--check", action="store_true",
                        help="compare with app/gui_images.cpp and the icons instead of writing them")
    parser.add_argument("--sheet", metavar="PNG", help="also write a preview sheet")
    parser.add_argument("--output", default=OUTPUT, help="where to write the source")
    args = parser.parse_args()
    pictures = build()
    source = cpp_source(pictures)
    icons = icon_files()
    if args.sheet:
        sheet(pictures, args.sheet)
    if args.check:
        with open(args.output, "r", encoding="ascii") as f:
            if f.read() != source:
                print("make_images: %s is not what the generator makes; "
                      "run python3 tools/make_images.py" % args.output, file=sys.stderr)
                return 1
        if not icons_match(icons):
            print("make_images: the icons in %s are not what the generator makes; "
                  "run python3 tools/make_images.py" % ICONS, file=sys.stderr)
            return 1
        return 0
    with open(args.output, "w", encoding="ascii", newline="\n") as f:
        f.write(source)
    write_icons(icons)
    return 0


if __name__ == "__main__":
    sys.exit(main())
