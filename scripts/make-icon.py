#!/usr/bin/env python3
"""Draws the program's icon, a cross of green LEDs on a dark tile, as SVG and
as a 256 x 256 PNG (plain Python, no imaging library)."""
import math
import struct
import sys
import zlib
from pathlib import Path

SIZE = 256
PITCH = 16
RADIUS = 6.0
TILE = (27, 42, 32)
LED = (40, 230, 80)
DIM = (30, 70, 40)


def in_cross(x, y):
    """LED centres inside the plus shape (arms 64 px wide)."""
    return (96 <= x <= 160 and 32 <= y <= 224) or (32 <= x <= 224 and 96 <= y <= 160)


def leds():
    for row in range(SIZE // PITCH):
        for col in range(SIZE // PITCH):
            x, y = col * PITCH + PITCH / 2, row * PITCH + PITCH / 2
            if 16 < x < 240 and 16 < y < 240:
                yield x, y, in_cross(x, y)


def svg():
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" '
             f'viewBox="0 0 {SIZE} {SIZE}">',
             f'<rect x="4" y="4" width="248" height="248" rx="40" fill="rgb{TILE}"/>']
    for x, y, lit in leds():
        colour = LED if lit else DIM
        parts.append(f'<circle cx="{x:g}" cy="{y:g}" r="{RADIUS:g}" fill="rgb{colour}"/>')
    parts.append('</svg>\n')
    return '\n'.join(parts)


def png():
    rows = []
    for py in range(SIZE):
        row = bytearray([0])
        for px in range(SIZE):
            x, y = px + 0.5, py + 0.5
            # Rounded tile: inside when within 40 px of an inner rectangle.
            dx = max(44 - x, 0, x - 212)
            dy = max(44 - y, 0, y - 212)
            tile = max(0.0, min(1.0, 40.5 - math.hypot(dx, dy)))
            colour, alpha = TILE, tile
            cx, cy = (px // PITCH) * PITCH + PITCH / 2, (py // PITCH) * PITCH + PITCH / 2
            if 16 < cx < 240 and 16 < cy < 240:
                cover = max(0.0, min(1.0, RADIUS + 0.5 - math.hypot(x - cx, y - cy)))
                led = LED if in_cross(cx, cy) else DIM
                colour = tuple(round(t * (1 - cover) + l * cover) for t, l in zip(TILE, led))
            row += bytes(colour) + bytes([round(alpha * 255)])
        rows.append(bytes(row))

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body))

    header = struct.pack('>IIBBBBB', SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) +
            chunk(b'IDAT', zlib.compress(b''.join(rows), 9)) + chunk(b'IEND', b''))


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else 'share/icons')
    out.mkdir(parents=True, exist_ok=True)
    (out / 'crossdesk.svg').write_text(svg())
    (out / 'crossdesk.png').write_bytes(png())


if __name__ == '__main__':
    main()
