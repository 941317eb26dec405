#!/usr/bin/env python3
"""Writes the hostile image files: short files whose headers declare huge pictures, many
scans or huge chunks. They go into the image fuzz targets' seed corpora
(tests/fuzz/corpus/img_*/hostile_*), where the fuzz pass replays them, the host tests
check that each is refused and the benchmark bench_hostile_images bounds what each costs.
Usage: make-hostile-images.py [corpus folder]"""
import os
import struct
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


# --- JPEG -------------------------------------------------------------------------------

def segment(marker, payload):
    return bytes([0xFF, marker]) + struct.pack(">H", len(payload) + 2) + payload


def jpeg_head(sof, width, height, colour):
    out = b"\xFF\xD8" + segment(0xDB, bytes([0]) + bytes([1] * 64))
    comps = [(1, 0x22), (2, 0x11), (3, 0x11)] if colour else [(1, 0x11)]
    sof_body = struct.pack(">BHHB", 8, height, width, len(comps))
    for ident, sampling in comps:
        sof_body += bytes([ident, sampling, 0])
    out += segment(sof, sof_body)
    # One Huffman code of one bit each: DC difference 0, and an AC run of 2^14 + 14 bits
    # end-of-blocks.
    out += segment(0xC4, bytes([0x00, 1] + [0] * 15 + [0x00]))
    out += segment(0xC4, bytes([0x10, 1] + [0] * 15 + [0xE0]))
    return out, [c[0] for c in comps]


def sos(components, ss, se, ah=0, al=0):
    body = bytes([len(components)])
    for ident in components:
        body += bytes([ident, 0x00])
    return segment(0xDA, body + bytes([ss, se, (ah << 4) | al]))


def jpeg_without_data(sof, width, height, colour, scans):
    out, comps = jpeg_head(sof, width, height, colour)
    for i in range(scans):
        out += sos(comps, 0, 0) if i == 0 or sof == 0xC0 else sos(comps[:1], 1, 63)
    return out + b"\xFF\xD9"


def pack_bits(bits):
    out = bytearray()
    for i in range(0, len(bits), 8):
        byte = int((bits[i:i + 8] + "1" * 8)[:8], 2)
        out.append(byte)
        if byte == 0xFF:
            out.append(0)
    return bytes(out)


def jpeg_many_scans(size, scans):
    """A grey progressive picture whose every scan covers all its blocks in a few bytes."""
    out, comps = jpeg_head(0xC2, size, size, False)
    blocks = (size // 8) ** 2
    out += sos(comps, 0, 0) + pack_bits("0" * blocks)
    run = "0" + "1" * 14  # 32767 end-of-blocks
    ac = pack_bits(run * ((blocks + 32766) // 32767))
    for _ in range(scans):
        out += sos(comps, 1, 63) + ac
    return out + b"\xFF\xD9"


# --- PNG --------------------------------------------------------------------------------

def chunk(kind, data, length=None):
    head = struct.pack(">I", len(data) if length is None else length) + kind
    return head + data + struct.pack(">I", zlib.crc32(kind + data)) if length is None else head + data


def png_ihdr(width, height, colour_type=2):
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0))


def png_small_image():
    return chunk(b"IDAT", zlib.compress(b"\x00\x10\x20\x30")) + chunk(b"IEND", b"")


def png_huge_chunk(kind):
    """A 1 x 1 picture with one chunk that declares 1 GiB and ends after 200 bytes."""
    return png_ihdr(1, 1) + chunk(kind, b"key\x00" + b"A" * 196, length=1 << 30)


def png_ztxt_bomb():
    """A good 1 x 1 picture after a compressed text that inflates to 64 MiB."""
    text = b"Comment\x00\x00" + zlib.compress(b"\x00" * (64 << 20), 9)
    return png_ihdr(1, 1) + chunk(b"zTXt", text) + png_small_image()


def png_huge_image():
    return png_ihdr(16384, 16384, 6) + chunk(b"IDAT", zlib.compress(b"\x00" * 64)) + chunk(b"IEND", b"")


# --- the other codecs -------------------------------------------------------------------

def bmp_rle(width, height):
    palette = b"\x00\x00\x00\x00\xFF\xFF\xFF\x00"
    data = b"\x10\x01\x00\x00\x00\x01"  # a run, end of line, end of bitmap
    offset = 14 + 40 + len(palette)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 1, len(data), 0, 0, 2, 0)
    return b"BM" + struct.pack("<III", offset + len(data), 0, offset) + info + palette + data


def gif(width, height, frames):
    out = b"GIF89a" + struct.pack("<HHBBB", width, height, 0x80, 0, 0) + b"\x00\x00\x00\xFF\xFF\xFF"
    frame = b"\x2C" + struct.pack("<HHHHB", 0, 0, 1, 1, 0) + b"\x02\x02\x44\x01\x00"  # clear, 0, end
    return out + frame * frames + b"\x3B"


def tga_rle(width, height):
    return struct.pack("<BBBHHBHHHHBB", 0, 0, 10, 0, 0, 0, 0, 0, width, height, 32, 0x20) + b"\xFF\x01\x02\x03\x04" * 8


def pcx(width, height):
    header = bytearray(128)
    header[0:4] = bytes([10, 5, 1, 8])
    struct.pack_into("<HHHH", header, 4, 0, 0, width - 1, height - 1)
    header[65] = 1
    struct.pack_into("<H", header, 66, width)
    return bytes(header) + b"\xFF\x00" * 32


def dds(width, height):
    words = [0] * 31
    words[0], words[2], words[3] = 124, height, width
    words[19], words[22], words[25] = 0x41, 0x00FF0000, 0xFF000000
    return b"DDS " + struct.pack("<31I", *words) + b"\x00" * 64


def btn(width, height):
    return struct.pack("<HH", width, height) + b"\x07" * 64


def igf(width, height):
    return struct.pack("<BBIHHI", 1, 32, 1, width, height, 0) + b"\x00" * 64


def ico(width, height):
    directory = struct.pack("<HHH", 0, 1, 1) + bytes([0, 0, 0, 0]) + struct.pack("<HHII", 1, 8, 0, 22)
    info = struct.pack("<IiiHHIIiiII", 40, width, 2 * height, 1, 8, 0, 0, 0, 0, 0, 0)
    return directory + info + b"\x00" * 64


FILES = {
    "img_jpeg/hostile_huge_progressive.jpg": lambda: jpeg_without_data(0xC2, 25872, 7168, True, 10),
    "img_jpeg/hostile_progressive_16k.jpg": lambda: jpeg_without_data(0xC2, 16384, 16384, False, 12),
    "img_jpeg/hostile_baseline_16k.jpg": lambda: jpeg_without_data(0xC0, 16384, 16384, True, 1),
    "img_jpeg/hostile_many_scans.jpg": lambda: jpeg_many_scans(512, 300),
    "img_png/hostile_huge_itxt.png": lambda: png_huge_chunk(b"iTXt"),
    "img_png/hostile_huge_pcal.png": lambda: png_huge_chunk(b"pCAL"),
    "img_png/hostile_huge_scal.png": lambda: png_huge_chunk(b"sCAL"),
    "img_png/hostile_huge_splt.png": lambda: png_huge_chunk(b"sPLT"),
    "img_png/hostile_huge_text.png": lambda: png_huge_chunk(b"tEXt"),
    "img_png/hostile_huge_ztxt.png": lambda: png_huge_chunk(b"zTXt"),
    "img_png/hostile_huge_image.png": png_huge_image,
    "img_png/ztxt_bomb.png": png_ztxt_bomb,
    "img_bmp/hostile_rle_16k.bmp": lambda: bmp_rle(16384, 16384),
    "img_gif/hostile_huge_canvas.gif": lambda: gif(16384, 16384, 1),
    "img_gif/hostile_many_frames.gif": lambda: gif(8192, 8192, 4),
    "img_tga/hostile_rle_16k.tga": lambda: tga_rle(16384, 16384),
    "img_pcx/hostile_16k.pcx": lambda: pcx(16384, 16384),
    "img_dds/hostile_16k.dds": lambda: dds(16384, 16384),
    "img_btn/hostile_16k.btn": lambda: btn(16384, 16384),
    "img_igf/hostile_16k.igf": lambda: igf(16384, 16384),
    "img_ico/hostile_16k.ico": lambda: ico(16384, 16384),
}


def main():
    corpus = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "tests", "fuzz", "corpus")
    for name, make in FILES.items():
        path = os.path.join(corpus, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(make())


if __name__ == "__main__":
    main()
