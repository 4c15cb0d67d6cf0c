#!/usr/bin/env python3
"""Writes the small PNG and GIF files that the image decoder tests read.

Usage: tools/make_image_fixtures.py tests/fixtures/images
Each image has known pixels, so the tests can check decoded samples exactly.
"""
import os
import struct
import sys
import zlib


def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def pack_row(samples, bits):
    """Packs samples of `bits` bits (1, 2, 4, 8 or 16) into bytes, MSB first."""
    if bits == 16:
        return b"".join(struct.pack(">H", s) for s in samples)
    if bits == 8:
        return bytes(samples)
    out, acc, used = bytearray(), 0, 0
    for s in samples:
        acc = (acc << bits) | s
        used += bits
        if used == 8:
            out.append(acc)
            acc, used = 0, 0
    if used:
        out.append(acc << (8 - used))
    return bytes(out)


ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def png(rows, color_type, bits, extra=b"", interlace=False):
    """rows: list of rows, each a list of samples (channels interleaved)."""
    height = len(rows)
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[color_type]
    width = len(rows[0]) // channels
    raw = bytearray()
    if interlace:
        for x0, y0, dx, dy in ADAM7:
            xs = list(range(x0, width, dx))
            if not xs:
                continue
            for y in range(y0, height, dy):
                samples = [rows[y][x * channels + c] for x in xs for c in range(channels)]
                raw += b"\0" + pack_row(samples, bits)
    else:
        for row in rows:
            raw += b"\0" + pack_row(row, bits)
    header = struct.pack(">IIBBBBB", width, height, bits, color_type, 0, 0, 1 if interlace else 0)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + extra +
            png_chunk(b"IDAT", zlib.compress(bytes(raw))) + png_chunk(b"IEND", b""))


def lzw_literals(indices, min_code_size):
    """LZW data made of literal codes only, with a clear code often enough
    that the code width never grows."""
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    width = min_code_size + 1
    codes = []
    budget = (1 << min_code_size) // 2
    for i, index in enumerate(indices):
        if i % budget == 0:
            codes.append(clear)
        codes.append(index)
    codes.append(end)
    acc, used, out = 0, 0, bytearray()
    for code in codes:
        acc |= code << used
        used += width
        while used >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            used -= 8
    if used:
        out.append(acc & 0xFF)
    blocks = bytearray([min_code_size])
    for i in range(0, len(out), 255):
        chunk = out[i:i + 255]
        blocks += bytes([len(chunk)]) + chunk
    return bytes(blocks + b"\0")


def gif_palette(colours):
    size = 2
    while size < len(colours):
        size *= 2
    flat = b"".join(bytes(c) for c in colours) + b"\0\0\0" * (size - len(colours))
    return flat, size.bit_length() - 2


def gif_frame(width, height, indices, local_colours=None, interlace=False, transparent=None, left=0, top=0):
    out = b""
    if transparent is not None:
        out += b"\x21\xf9\x04" + bytes([1]) + b"\0\0" + bytes([transparent]) + b"\0"
    flags = 0x40 if interlace else 0
    table = b""
    if local_colours:
        table, size_bits = gif_palette(local_colours)
        flags |= 0x80 | size_bits
    out += b"\x2c" + struct.pack("<HHHHB", left, top, width, height, flags) + table
    if interlace:
        order = [y for start, step in ((0, 8), (4, 8), (2, 4), (1, 2)) for y in range(start, height, step)]
        indices = [indices[y * width + x] for y in order for x in range(width)]
    return out + lzw_literals(indices, 2 if max(indices) < 4 else 8)


def gif(width, height, frames, global_colours=None):
    flags, table = 0, b""
    if global_colours:
        table, size_bits = gif_palette(global_colours)
        flags = 0x80 | size_bits
    return b"GIF89a" + struct.pack("<HHBBB", width, height, flags, 0, 0) + table + b"".join(frames) + b"\x3b"


def fixtures():
    rgb = [[10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150],
           [255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0],
           [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15]]
    rgba = [[255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 9, 9, 9, 1],
            [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16]]
    palette = png_chunk(b"PLTE", bytes([255, 0, 0, 0, 255, 0, 0, 0, 255]))
    gray16 = [[0, 0x8080, 0xFFFF], [0x1234, 0xFF00, 0x00FF]]
    checker = [[(x + y) % 2 for x in range(10)] for y in range(3)]
    interlaced = [[(x * 20 + y * 3 + c) % 256 for x in range(9) for c in range(3)] for y in range(9)]
    return {
        "rgb8.png": png(rgb, 2, 8),
        "rgba8.png": png(rgba, 6, 8),
        "rgb_trns.png": png(rgb, 2, 8, png_chunk(b"tRNS", struct.pack(">HHH", 255, 0, 0))),
        "gray_alpha.png": png([[0, 255, 128, 64], [255, 0, 7, 7]], 4, 8),
        "gray8.png": png([[0, 128, 255], [50, 100, 150]], 0, 8),
        "palette_trns.png": png([[0, 1, 2, 1, 0], [2, 2, 1, 0, 0]], 3, 2,
                                palette + png_chunk(b"tRNS", bytes([0, 128]))),
        "palette4.png": png([[0, 1, 2, 0]], 3, 4, palette),
        "gray16.png": png(gray16, 0, 16),
        "gray2.png": png([[0, 1, 2, 3]], 0, 2),
        "interlaced.png": png(interlaced, 2, 8, interlace=True),
        "mask1.png": png(checker, 0, 1),
        "transparent.gif": gif(4, 3, [gif_frame(4, 3, [0, 1, 2, 3, 3, 2, 1, 0, 2, 2, 2, 2], transparent=2)],
                               [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255)]),
        "interlaced.gif": gif(3, 10, [gif_frame(3, 10, [y % 3 for y in range(10) for _ in range(3)],
                                                local_colours=[(0, 0, 0), (128, 128, 128), (255, 255, 255)],
                                                interlace=True)]),
        "two_frames.gif": gif(6, 6, [gif_frame(2, 3, [1, 0, 1, 0, 1, 0]), gif_frame(6, 6, [0] * 36)],
                              [(0, 0, 0), (255, 255, 255)]),
    }


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "tests/fixtures/images"
    os.makedirs(folder, exist_ok=True)
    for name, data in fixtures().items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
