#!/usr/bin/env python3
"""Writes the images of the example decks into examples/images/.

Usage: tools/make_example_assets.py [folder]

Every picture is drawn here from code, so the examples carry no third-party
artwork:
  emblem.png     96 x 96 RGBA sun emblem (its alpha becomes a soft mask)
  vignette.png   96 x 160 8-bit grey mask, an oval with soft edges
  crest.gif      48 x 56 palette GIF, a shield with a transparent colour
  parchment.jpg  96 x 160 JPEG texture, rendered from a small PDF drawn here
                 with pdftoppm (poppler-utils)
"""
import math
import os
import random
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_image_fixtures import gif, gif_frame, png  # noqa: E402


def emblem():
    size, rows = 96, []
    c = (size - 1) / 2
    for y in range(size):
        row = []
        for x in range(size):
            dx, dy = x - c, y - c
            r = math.hypot(dx, dy)
            a = math.atan2(dy, dx)
            ray = 30 + 12 * max(0.0, math.cos(a * 12))
            if r < 22:
                t = r / 22
                rgb = (255, int(220 - 60 * t), int(90 - 70 * t))
                alpha = 255
            elif r < ray:
                rgb = (240, 150, 30)
                alpha = int(255 * min(1.0, (ray - r) / 3))
            else:
                rgb, alpha = (240, 150, 30), 0
            if 24 < r < 26:  # a thin dark ring around the disc
                rgb, alpha = (120, 50, 10), 255
            row += [*rgb, alpha]
        rows.append(row)
    return png(rows, 6, 8)


def vignette():
    w, h, rows = 96, 160, []
    for y in range(h):
        row = []
        for x in range(w):
            d = math.hypot((x - (w - 1) / 2) / (w / 2), (y - (h - 1) / 2) / (h / 2))
            row.append(max(0, min(255, int(255 * (1.15 - d) / 0.35))))
        rows.append(row)
    return png(rows, 0, 8)


def crest():
    w, h = 48, 56
    colours = [(255, 255, 255), (120, 20, 30), (205, 165, 60), (30, 30, 40)]
    pixels = []
    for y in range(h):
        for x in range(w):
            dx = abs(x - (w - 1) / 2)
            # A shield: straight sides, then a pointed bottom.
            half = 21 if y < 30 else 21 * max(0.0, 1 - ((y - 30) / 25) ** 1.4)
            if y < 2 or dx > half:
                pixels.append(0)  # transparent
            elif dx > half - 2.5 or y < 4:
                pixels.append(3)  # outline
            elif abs(x - (w - 1) / 2) < 3 or abs(y - 22) < 3:
                pixels.append(2)  # gold cross
            else:
                pixels.append(1)  # red field
    return gif(w, h, [gif_frame(w, h, pixels, transparent=0)], colours)


def parchment(path):
    rnd = random.Random(7)
    ops = ["0.93 0.88 0.76 rg 0 0 96 160 re f"]
    for _ in range(140):
        x, y, r = rnd.uniform(0, 96), rnd.uniform(0, 160), rnd.uniform(2, 14)
        g = rnd.uniform(0.80, 0.95)
        k = 0.5523 * r
        ops.append(f"{g:.3f} {g - 0.06:.3f} {g - 0.18:.3f} rg {x + r:.2f} {y:.2f} m "
                   f"{x + r:.2f} {y + k:.2f} {x + k:.2f} {y + r:.2f} {x:.2f} {y + r:.2f} c "
                   f"{x - k:.2f} {y + r:.2f} {x - r:.2f} {y + k:.2f} {x - r:.2f} {y:.2f} c "
                   f"{x - r:.2f} {y - k:.2f} {x - k:.2f} {y - r:.2f} {x:.2f} {y - r:.2f} c "
                   f"{x + k:.2f} {y - r:.2f} {x + r:.2f} {y - k:.2f} {x + r:.2f} {y:.2f} c f")
    for i in range(0, 160, 6):  # faint fibres
        ops.append(f"0.70 0.62 0.45 RG 0.3 w 0 {i + rnd.uniform(0, 4):.2f} m 96 {i + rnd.uniform(0, 4):.2f} l S")
    content = "\n".join(ops).encode()
    objects = [b"<< /Type /Catalog /Pages 2 0 R >>",
               b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
               b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 96 160] /Contents 4 0 R >>",
               b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream"]
    out, offsets = bytearray(b"%PDF-1.4\n"), []
    for n, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % n + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    out += b"".join(b"%010d 00000 n \n" % o for o in offsets)
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    with tempfile.TemporaryDirectory() as tmp:
        pdf = os.path.join(tmp, "parchment.pdf")
        with open(pdf, "wb") as f:
            f.write(out)
        subprocess.run(["pdftoppm", "-jpeg", "-jpegopt", "quality=85", "-r", "72", "-singlefile", pdf,
                        os.path.join(tmp, "parchment")], check=True)
        with open(os.path.join(tmp, "parchment.jpg"), "rb") as f:
            data = f.read()
    with open(path, "wb") as f:
        f.write(data)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "examples", "images")
    os.makedirs(folder, exist_ok=True)
    for name, data in (("emblem.png", emblem()), ("vignette.png", vignette()), ("crest.gif", crest())):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
    parchment(os.path.join(folder, "parchment.jpg"))


if __name__ == "__main__":
    main()
