#!/usr/bin/env python3
"""Writes the game's content into a program folder: the asset project
"VQ Skywarden.assetproject", the sprite sheet and the font image (32-bit TGA with hard
alpha), the text database and the sounds (8-bit WAV). Everything is made from the data in
this folder; run as: make_content.py <program folder>. With --list instead of the folder
it prints the files it writes, relative to the program folder, one a line (the build
declares them as its outputs, so that a deleted one is made again)."""
import math
import os
import struct
import sys
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import glyphs  # noqa: E402
import sprites  # noqa: E402

PROJECT_FILE = "VQ Skywarden.assetproject"
FOLDER = "Content"
SPRITE_FILE = FOLDER + "/sprites.tga"
FONT_FILE = FOLDER + "/font.tga"
TEXT_FILE = FOLDER + "/texts.db"

FONT_SIZE = 256
CELL = 16
# Square-cell font of 16 rows (codes 0 to 255 at their own cells).
FONT_FLAGS = "30"

# The text table "GUI": the menu lines and the options screen's lines, by row.
GUI_TEXTS = [
    "Start game",
    "Options",
    "Quit",
    "Left cannon key",
    "Middle cannon key",
    "Right cannon key",
    "Window or full screen",
    "Effects volume: [FX.Volume]",
    "Music volume: [Music.Volume]",
    "Back to the battle",
    "Give up this game",
    "Back to the main menu",
    "press the new key",
]

# Parameters of each kind of unit. Cities and cannons are hit inside 64 pixels around
# their x (cities stand 81 apart) and from their ground row (530) down to 580, so that
# missiles seen at most 30 pixels past the ground line still land on them.
GROUND_TARGET = {"X": "-32", "Y": "0", "W": "64", "H": "50"}
UNITS = {
    "City": dict(GROUND_TARGET, Image="City"),
    "Cannon": dict(GROUND_TARGET, Image="Cannon"),
    "City.Destroyed": {"Image": "City.Destroyed"},
    "Cannon.Destroyed": {"Image": "Cannon.Destroyed"},
    "Missile": {"Image": "Missile", "X": "-4", "Y": "-4", "W": "8", "H": "8"},
    "PlayerMissile": {"Image": "Player.Missile"},
    "Explosion": {"Animation": "Explosion"},
    "HurtingExplosion": {"Image": "HurtingExplosion"},
}
UNIT_KEYS = ["Image", "Animation", "X", "Y", "W", "H", "LifeTime"]

ANIMATIONS = {"Explosion": [("Explosion.A", 80), ("Explosion.B", 80)]}


# Sounds: name -> (file, seconds, wave function of (time, sample number)).
def _noise():
    state = [0x2545F491]

    def next_value():
        state[0] = (state[0] * 1103515245 + 12345) & 0x7FFFFFFF
        return state[0] / 0x3FFFFFFF - 1.0
    return next_value


def _tone(start, end, seconds):
    return lambda t, n: math.sin(2 * math.pi * (start + (end - start) * t / seconds / 2) * t)


def _burst(seconds):
    noise = _noise()
    return lambda t, n: noise() * (1 - t / seconds)


SOUNDS = {
    "Sirene": ("sirene.wav", 1.2, lambda t, n: math.sin(2 * math.pi * (500 + 200 * math.sin(2 * math.pi * t)) * t)),
    "Missile.Impact": ("impact.wav", 0.35, _burst(0.35)),
    "Blong": ("blong.wav", 0.15, lambda t, n: math.sin(2 * math.pi * 660 * t) * (1 - t / 0.15)),
    "Button": ("button.wav", 0.04, lambda t, n: math.sin(2 * math.pi * 1200 * t)),
    "Missile.Launch.1": ("launch1.wav", 0.2, _tone(900, 300, 0.2)),
    "Missile.Launch.2": ("launch2.wav", 0.2, _tone(800, 250, 0.2)),
    "Explosion.1": ("explosion1.wav", 0.5, _burst(0.5)),
    "Explosion.2": ("explosion2.wav", 0.6, _burst(0.6)),
}
SAMPLE_RATE = 11025


def write_tga(path, width, height, pixels):
    """32-bit uncompressed, top row first, 8 alpha bits."""
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, width, height, 32, 0x28)
    body = bytearray()
    for r, g, b, a in pixels:
        body += bytes((b, g, r, a))
    with open(path, "wb") as f:
        f.write(header + bytes(body))


def font_pixels():
    pixels = [(0, 0, 0, 0)] * (FONT_SIZE * FONT_SIZE)
    for character in glyphs.GLYPHS:
        code = ord(character)
        left, top = CELL * (code % 16), CELL * (code // 16) + glyphs.TOP
        for y, row in enumerate(glyphs.rows(character)):
            for x, lit in enumerate(row):
                if lit:
                    pixels[(top + y) * FONT_SIZE + left + 1 + x] = (255, 255, 255, 255)
    return pixels


def write_text_database(path):
    """Version 4: one simple table "GUI" with one column (id 0)."""
    def string(text):
        data = text.encode("utf-8")
        return struct.pack("<I", len(data)) + data

    data = struct.pack("<III", 0x1234, 4, 0) + struct.pack("<I", 1)
    data += struct.pack("<I", 0) + string("GUI")
    data += struct.pack("<IIII", 1, 1, len(GUI_TEXTS), 0)
    for text in GUI_TEXTS:
        data += string(text)
    with open(path, "wb") as f:
        f.write(data)


def write_sound(path, seconds, function):
    count = int(seconds * SAMPLE_RATE)
    samples = bytes(max(0, min(255, int(128 + 100 * function(n / SAMPLE_RATE, n)))) for n in range(count))
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(1)
        out.setframerate(SAMPLE_RATE)
        out.writeframes(samples)


def xml_attributes(values):
    return " ".join('%s="%s"' % (key, value) for key, value in values.items())


def project_text():
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<AssetProject>"]
    lines.append('  <AssetGroup Type="Textbase">')
    lines.append('    <Textbase Name="Texts" File="%s"/>' % TEXT_FILE)
    lines.append("  </AssetGroup>")
    lines.append('  <AssetGroup Type="Image">')
    lines.append('    <Image Name="Sprites" File="%s"/>' % SPRITE_FILE)
    lines.append("  </AssetGroup>")
    lines.append('  <AssetGroup Type="ImageSection">')
    for name, left, top, width, height, _ in sprites.SPRITES:
        lines.append('    <Section Name="%s" Image="Sprites" X="%d" Y="%d" W="%d" H="%d" Flags="0"/>'
                     % (name, left, top, width, height))
    lines.append("  </AssetGroup>")
    lines.append('  <AssetGroup Type="Animation">')
    for name, frames in ANIMATIONS.items():
        lines.append('    <Animation Name="%s">' % name)
        for section, length in frames:
            lines.append('      <Frame Section="%s" Length="%d"/>' % (section, length))
        lines.append("    </Animation>")
    lines.append("  </AssetGroup>")
    lines.append('  <AssetGroup Type="Font">')
    for name in ("GUI", "GUI.Default"):
        lines.append('    <Font Name="%s" File="%s" LoadFlags="%s" ColorKey="0"/>' % (name, FONT_FILE, FONT_FLAGS))
    lines.append("  </AssetGroup>")
    lines.append('  <AssetGroup Type="Sound">')
    for name, (file_name, _, _) in SOUNDS.items():
        lines.append('    <Sound Name="%s" File="%s/%s"/>' % (name, FOLDER, file_name))
    lines.append("  </AssetGroup>")
    lines.append('  <AssetGroup Type="ParameterTable">')
    for unit, values in UNITS.items():
        lines.append('    <Parameters Name="Unit.%s">' % unit)
        for key in UNIT_KEYS:
            lines.append('      <Parameter Name="%s" Value="%s"/>' % (key, values.get(key, "")))
        lines.append("    </Parameters>")
    lines.append("  </AssetGroup>")
    # The GUI's settings: its text table, its font and the theme colours of the game.
    gui = {"TextTable": "GUI", "Font": "GUI", "Color.BTNFACE": "FF2A3A5C", "Color.BTNTEXT": "FFFFFFFF",
           "Color.WINDOW": "FF1C2740", "Color.WINDOWTEXT": "FFFFFFFF", "Color.HIGHLIGHT": "FF4AB1BF"}
    lines.append('  <AssetGroup Type="GUIComponent" %s>' % xml_attributes(gui))
    lines.append('    <Component Name="Screen" Class="Screen"/>')
    lines.append("  </AssetGroup>")
    lines.append("</AssetProject>")
    return "\n".join(lines) + "\n"


def output_files():
    """The files main writes, relative to the program folder, the project last."""
    sounds = [FOLDER + "/" + file_name for file_name, _, _ in SOUNDS.values()]
    return [SPRITE_FILE, FONT_FILE, TEXT_FILE] + sounds + [PROJECT_FILE]


def main(program_folder):
    os.makedirs(os.path.join(program_folder, FOLDER), exist_ok=True)
    write_tga(os.path.join(program_folder, SPRITE_FILE), sprites.SHEET_WIDTH, sprites.SHEET_HEIGHT, sprites.sheet())
    write_tga(os.path.join(program_folder, FONT_FILE), FONT_SIZE, FONT_SIZE, font_pixels())
    write_text_database(os.path.join(program_folder, TEXT_FILE))
    for file_name, seconds, function in SOUNDS.values():
        write_sound(os.path.join(program_folder, FOLDER, file_name), seconds, function)
    # The project last: the build takes it as the mark that the content is complete.
    with open(os.path.join(program_folder, PROJECT_FILE), "w", encoding="utf-8", newline="\n") as f:
        f.write(project_text())


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: make_content.py <program folder> | --list")
    if sys.argv[1] == "--list":
        print("\n".join(output_files()))
    else:
        main(sys.argv[1])
