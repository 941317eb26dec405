"""The game's sprites, drawn from shapes and small pixel pictures into one sheet. Every
sprite is (name, left, top, width, height, list of shapes); shapes are painted in order
with opaque colours, everything else stays fully transparent."""

SHEET_WIDTH = 256
SHEET_HEIGHT = 128

STEEL = (120, 132, 150, 255)
STEEL_DARK = (70, 80, 96, 255)
GLASS = (250, 226, 110, 255)
SLATE = (88, 100, 128, 255)
RUBBLE = (76, 70, 66, 255)
EMBER = (210, 70, 30, 255)
WHITE = (255, 255, 255, 255)
BLACK = (16, 16, 24, 255)
RED = (214, 40, 40, 255)
YELLOW = (255, 230, 90, 255)
ORANGE = (255, 150, 40, 255)
FLAME = (240, 90, 30, 255)
ICE = (200, 240, 255, 255)
CYAN = (90, 200, 255, 255)
BLUE = (60, 110, 230, 255)

# The skyline of a city: towers as (left, right, top); the ground line is row 20.
TOWERS = [(3, 9, 10, SLATE), (9, 15, 5, STEEL), (16, 22, 12, SLATE), (22, 29, 3, STEEL), (30, 36, 8, SLATE)]


def city_shapes():
    shapes = []
    for left, right, top, colour in TOWERS:
        shapes.append(("rect", left, top, right, 20, colour))
        for y in range(top + 2, 18, 3):
            for x in range(left + 1, right - 1, 2):
                shapes.append(("rect", x, y, x + 1, y + 1, GLASS))
    return shapes


CITY_RUINS = [
    ("rect", 3, 16, 12, 20, RUBBLE), ("rect", 10, 13, 15, 20, RUBBLE), ("rect", 18, 15, 27, 20, RUBBLE),
    ("rect", 26, 12, 29, 20, RUBBLE), ("rect", 30, 17, 36, 20, RUBBLE),
    ("rect", 12, 12, 13, 13, EMBER), ("rect", 21, 14, 23, 15, EMBER), ("rect", 33, 16, 34, 17, EMBER),
]

CANNON = [
    ("rect", 6, 16, 42, 20, STEEL_DARK), ("rect", 10, 13, 38, 16, STEEL),
    ("disc", 24, 14, 8.5, STEEL), ("rect", 23, 1, 25, 8, STEEL_DARK), ("rect", 22, 1, 26, 2, STEEL_DARK),
    ("rect", 22, 9, 26, 10, BLUE),
]

CANNON_RUINS = [
    ("rect", 6, 17, 42, 20, RUBBLE), ("rect", 12, 15, 22, 17, STEEL_DARK), ("rect", 27, 14, 35, 17, STEEL_DARK),
    ("rect", 30, 12, 38, 13, STEEL_DARK), ("rect", 18, 14, 20, 15, EMBER), ("rect", 24, 16, 26, 17, EMBER),
]

# The enemy missile, nose up.
MISSILE = [("art", 0, 0, [
    "...w...",
    "..www..",
    "..www..",
    "..www..",
    "..www..",
    "..www..",
    "..www..",
    "..www..",
    "..www..",
    "..www..",
    ".rwwwr.",
    "rrwwwrr",
    "rr.w.rr",
    "r.yoy.r",
    "...o...",
    "...y...",
    "...o...",
], {"w": WHITE, "r": RED, "y": YELLOW, "o": ORANGE})]

# A stock pyramid: the player's missile and its icon.
PLAYER_MISSILE = [("art", 0, 0, [
    "..i..",
    "..i..",
    ".ccc.",
    ".ccc.",
    "bbbbb",
    "bbbbb",
], {"i": ICE, "c": CYAN, "b": BLUE})]

CURSOR = [("art", 0, 0, [
    "........k........",
    "........w........",
    "........w........",
    ".....kkkwkkk.....",
    "....k...w...k....",
    "...k....w....k...",
    "...k.........k...",
    "...k.........k...",
    "kwwwww.....wwwwwk",
    "...k.........k...",
    "...k.........k...",
    "...k....w....k...",
    "....k...w...k....",
    ".....kkkwkkk.....",
    "........w........",
    "........w........",
    "........k........",
], {"w": WHITE, "k": BLACK})]

# Explosions are 40 by 40 around the point (20, 20): the player's reaches 19.5 pixels at
# scale 1, as far as its hit test.
EXPLOSION_A = [("disc", 20, 20, 19.5, ORANGE), ("disc", 20, 20, 12.5, YELLOW), ("disc", 20, 20, 5.5, WHITE)]
EXPLOSION_B = [("disc", 20, 20, 19.5, FLAME), ("disc", 20, 20, 15.5, ORANGE), ("disc", 20, 20, 8.5, YELLOW)]
HURTING = [("disc", 20, 20, 19.5, CYAN), ("disc", 20, 20, 16.5, ICE), ("disc", 20, 20, 9.5, WHITE)]

SPRITES = [
    ("City", 0, 0, 40, 40, city_shapes()),
    ("City.Destroyed", 40, 0, 40, 40, CITY_RUINS),
    ("Cannon", 80, 0, 48, 40, CANNON),
    ("Cannon.Destroyed", 128, 0, 48, 40, CANNON_RUINS),
    ("Missile", 176, 0, 7, 17, MISSILE),
    ("Player.Missile", 184, 0, 5, 6, PLAYER_MISSILE),
    ("Cursor", 192, 0, 17, 17, CURSOR),
    ("Explosion.A", 0, 40, 40, 40, EXPLOSION_A),
    ("Explosion.B", 40, 40, 40, 40, EXPLOSION_B),
    ("HurtingExplosion", 80, 40, 40, 40, HURTING),
]


def paint(pixels, left, top, width, height, shapes):
    """Paints the shapes into pixels (a row-major list of RGBA tuples of the sheet)."""
    def put(x, y, colour):
        if 0 <= x < width and 0 <= y < height:
            pixels[(top + y) * SHEET_WIDTH + left + x] = colour

    for shape in shapes:
        kind = shape[0]
        if kind == "rect":
            _, x0, y0, x1, y1, colour = shape
            for y in range(y0, y1):
                for x in range(x0, x1):
                    put(x, y, colour)
        elif kind == "disc":
            _, cx, cy, radius, colour = shape
            for y in range(height):
                for x in range(width):
                    if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 < radius * radius:
                        put(x, y, colour)
        elif kind == "art":
            _, x0, y0, lines, palette = shape
            for y, line in enumerate(lines):
                for x, key in enumerate(line):
                    if key in palette:
                        put(x0 + x, y0 + y, palette[key])
        else:
            raise ValueError("unknown shape " + kind)


def sheet():
    pixels = [(0, 0, 0, 0)] * (SHEET_WIDTH * SHEET_HEIGHT)
    for name, left, top, width, height, shapes in SPRITES:
        paint(pixels, left, top, width, height, shapes)
    return pixels
