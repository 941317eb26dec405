#!/usr/bin/env python3
"""Draws the program icon: a night sky over a city skyline with a rising missile trail,
32 by 32 pixels, 32-bit, written as a Windows icon file."""
import struct
import sys

SIZE = 32


def pixel(x, y):
    # Sky: dark blue fading to violet at the horizon.
    t = y / (SIZE - 1)
    colour = (int(20 + 40 * t), int(10 + 20 * t), int(60 + 50 * t), 255)
    # Missile trail from the bottom left to the upper right, with its flash.
    if abs((SIZE - 1 - y) - x * 0.9) < 0.8 and 6 < x < 24:
        colour = (250, 230, 120, 255)
    if (x - 24) ** 2 + (y - 9) ** 2 <= 9:
        colour = (255, 160, 40, 255)
    # Skyline: blocks of different heights along the bottom.
    heights = [5, 8, 6, 10, 7, 4, 9, 6]
    if y >= SIZE - heights[x * len(heights) // SIZE]:
        colour = (30, 30, 40, 255)
        if (x + y) % 3 == 0 and y < SIZE - 2:
            colour = (240, 220, 90, 255)
    return colour


def icon_bytes():
    rows = []
    for y in reversed(range(SIZE)):  # bottom-up
        rows.append(b"".join(struct.pack("<BBBB", b, g, r, a) for (r, g, b, a) in (pixel(x, y) for x in range(SIZE))))
    xor = b"".join(rows)
    mask = bytes(SIZE * 4)  # 32 bits per mask row, all opaque
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = header + xor + mask
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(image), 6 + 16)
    return directory + entry + image


if __name__ == "__main__":
    with open(sys.argv[1], "wb") as f:
        f.write(icon_bytes())
