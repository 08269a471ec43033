#!/usr/bin/env python3
"""Writes the hand-made seed files of the fuzz corpora.

Run from anywhere; the files go to corpus/<target> beside this script. Each name says what the file exercises. The fuzzers' own
finds are added to the same folders by hand, under their hash names.
"""

import hashlib
import json
import os
import random
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus")

PARAM_BYTES = 100
IMAGE_BYTES = 324


def pack(block):
    """The greedy run-length scan, one position at a time."""
    out, seg, p = bytearray(), 0, 0
    while p < IMAGE_BYTES:
        r, at_end = 0, False
        q = p + 1
        while True:
            if q == IMAGE_BYTES:
                at_end = True
                break
            if block[q] != block[p]:
                break
            r += 1
            if r == 129:
                break
            q += 1
        if r >= 2:
            if p > seg:
                out += bytes([p - seg - 1]) + block[seg:p]
            out += bytes([r + 126, block[p]])
            p += r + 1
            seg = p
            continue
        n = p - seg + 1
        if n == 128 or at_end:
            stop = p + 1 if n == 128 else p + 1 + r
            out += bytes([stop - seg - 1]) + block[seg:stop]
            p = seg = stop
        else:
            p += 1
    return bytes(out)


def params(rec_len, weight=0, seed=None):
    """A parameter block as a new pet has it: PetNo 1, life-stone fields 1."""
    b = bytearray(PARAM_BYTES)
    if seed is not None:
        rnd = random.Random(seed)
        for i in range(4, PARAM_BYTES):
            b[i] = rnd.randrange(100)
    struct.pack_into("<HH", b, 0, rec_len & 0xFFFF, 1)
    b[4] = weight
    for slot in range(3):
        struct.pack_into("<HH", b, 81 + 4 * slot, 1, 1)
    return bytes(b)


def record(stream, rec_len=None, **kw):
    if rec_len is None:
        rec_len = PARAM_BYTES + len(stream)
    return params(rec_len, **kw) + stream


def header(count, magic=b"MKC"):
    return magic + struct.pack("<H", count & 0xFFFF)


def frames(pixels_per_frame, rnd):
    """Nine 16x16 one-bit frames, each opened by the header 16,0,16,0."""
    block = bytearray(IMAGE_BYTES)
    for f in range(9):
        base = f * 36
        block[base] = block[base + 2] = 16
        for _ in range(pixels_per_frame):
            x, y = rnd.randrange(16), rnd.randrange(16)
            block[base + 4 + y * 2 + x // 8] |= 0x80 >> (x % 8)
    return bytes(block)


def chara_files():
    rnd = random.Random(2024)
    zeros = bytes(IMAGE_BYTES)
    empty_stream = pack(zeros)
    assert empty_stream == bytes([255, 0, 255, 0, 189, 0])

    sparse = frames(3, rnd)
    noisy = bytes(rnd.randrange(256) for _ in range(IMAGE_BYTES))
    # A run longer than 130 with a two-byte leftover, then stretches of 3 and 4.
    stretches = bytes([7] * 132 + [1, 2] + [9] * 3 + [4] * 4) + bytes(range(183))
    assert len(stretches) == IMAGE_BYTES

    one_pet = header(1) + record(empty_stream)
    files = {
        "good_1_pet": one_pet,
        "good_3_pets": header(3)
        + record(pack(sparse), weight=12, seed=1)
        + record(pack(noisy), weight=40, seed=2)
        + record(pack(stretches), weight=99, seed=3),
        # Stream length 0: the image keeps what it had.
        "rec_len_100": header(1) + record(b"", rec_len=100),
        # A negative stream length reads nothing either; the next record follows.
        "rec_len_below_100": header(2) + record(b"", rec_len=60) + record(pack(sparse)),
        # L = 1, but the literal that starts inside it is read whole (10 bytes),
        # and the second record starts after it.
        "last_segment_overruns_len": header(2)
        + record(bytes([9]) + bytes(range(1, 11)), rec_len=101)
        + record(empty_stream),
        "cut_in_header": one_pet[:4],
        "cut_in_params": one_pet[:5 + 60],
        "cut_in_run": one_pet[:-3],
        "cut_in_literal": header(1) + record(pack(noisy))[:-20],
        "count_0": header(0) + record(empty_stream),
        "count_500_truncated": header(500) + record(empty_stream) * 3,
        # The largest count, in the smallest records (no image data).
        "count_500": header(500) + record(b"", rec_len=100) * 500,
        "count_501": header(501) + record(empty_stream) * 2,
        "count_ffff": header(0xFFFF) + record(empty_stream),
        # 130 + 130 + 65 bytes: one past the image block.
        "stream_325_bytes": header(1) + record(bytes([255, 0, 255, 0, 190, 0])),
        # The magic is not checked: this decodes like good_1_pet.
        "wrong_magic": b"XYZ" + one_pet[3:],
        "trailing_bytes": one_pet + b"trailing",
    }
    return files


# Pictures: raw ".mmp" files and small bitmaps.

def raw(w, h, data_bytes, extra=b""):
    head = struct.pack("<HH", w, h)
    return head + bytes((i * 37 + 11) & 0xFF for i in range(data_bytes)) + extra


SIDE = 16
PALETTE = [(255, 255, 255), (0, 0, 0), (1, 1, 1), (255, 0, 0)]


def index(x, y):
    """The test picture (y counted from the top): a diagonal, a bar, a dot."""
    if x == y or (x == 15 and y < 4) or (y == 12 and x > 9):
        return 1
    if x == 3 and y == 0:
        return 2
    return 3 if (x + y) % 7 == 0 else 0


def bitmap(bpp, pixels, compression=0, height=SIDE, info=40, colours=None):
    """A bitmap file around `pixels` (already coded), with a palette for
    bpp <= 8 and bit masks for compression 3."""
    pal = b""
    if bpp <= 8:
        entry = 3 if info == 12 else 4
        for i in range(colours or 1 << bpp):
            r, g, b = PALETTE[i] if i < len(PALETTE) else (200, 200, 200)
            pal += bytes([b, g, r, 0][:entry])
    if compression == 3:
        pal = struct.pack("<III", 0x7C00, 0x03E0, 0x001F)
    if info == 12:
        head = struct.pack("<IHHHH", 12, SIDE, height, 1, bpp)
    else:
        head = struct.pack("<IiiHHIIiiII", 40, SIDE, height, 1, bpp, compression,
                           len(pixels), 2835, 2835, colours or 0, 0)
    off = 14 + len(head) + len(pal)
    return b"BM" + struct.pack("<IHHI", off + len(pixels), 0, 0, off) + head + pal + pixels


def plain_pixels(bpp, top_down=False):
    out = b""
    row_bytes = (SIDE * bpp + 31) // 32 * 4
    for r in range(SIDE):
        y = r if top_down else SIDE - 1 - r
        row = bytearray(row_bytes)
        for x in range(SIDE):
            i = index(x, y)
            red, green, blue = PALETTE[i]
            if bpp == 1:
                row[x // 8] |= (i & 1) << (7 - x % 8)
            elif bpp == 4:
                row[x // 2] |= i << (0 if x % 2 else 4)
            elif bpp == 8:
                row[x] = i
            elif bpp == 16:
                struct.pack_into("<H", row, 2 * x, (red >> 3) << 10 | (green >> 3) << 5 | blue >> 3)
            else:
                n = bpp // 8
                row[n * x:n * x + 3] = bytes([blue, green, red])
                if n == 4:
                    row[n * x + 3] = 255
        out += row
    return out


def rle_row(indices, four_bit):
    """Runs of equal pixels; three or more single pixels in a row as a literal."""
    out, x = b"", 0
    while x < len(indices):
        n = 1
        while x + n < len(indices) and indices[x + n] == indices[x]:
            n += 1
        if n >= 2:
            v = indices[x]
            out += bytes([n, v << 4 | v if four_bit else v])
            x += n
            continue
        lit = x
        while lit < len(indices) and (lit + 1 == len(indices) or indices[lit + 1] != indices[lit]):
            lit += 1
        n = lit - x
        if n < 3:
            out += bytes([1, indices[x] << 4 | indices[x] if four_bit else indices[x]])
            x += 1
            continue
        px = indices[x:x + n]
        if four_bit:
            px = px + [0] * (n % 2)
            data = bytes(px[i] << 4 | px[i + 1] for i in range(0, len(px), 2))
        else:
            data = bytes(px)
        out += bytes([0, n]) + data + b"\0" * (len(data) % 2)
        x += n
    return out


def rle_pixels(four_bit):
    """Rows bottom up; the upper rows leave pixels unpainted in every way a
    run-length picture can: end of line early, a move, and end of bitmap."""
    row = lambda y, a=0, b=SIDE: [index(x, y) for x in range(a, b)]
    out = b""
    for r in range(12):
        out += rle_row(row(SIDE - 1 - r), four_bit) + b"\0\0"
    out += rle_row(row(3, 0, 6), four_bit) + b"\0\0"      # rest of row 12 skipped
    out += b"\0\2\4\1"                                     # to column 4 of row 14
    out += rle_row(row(1, 4), four_bit) + b"\0\0"
    out += rle_row(row(0, 0, 3), four_bit) + b"\0\1"        # the rest never painted
    return out


def picture_files():
    files = {
        "raw_16x16": raw(16, 16, 32),
        # 12 rows still make two bands, drawn eight rows deep.
        "raw_16x12": raw(16, 12, 32),
        "raw_20x16": raw(20, 16, 40),
        "raw_8x8": raw(8, 8, 8),
        # Three bands: only the first two reach the grid.
        "raw_24x20": raw(24, 20, 72),
        "raw_width_0": raw(0, 16, 0),
        "raw_height_0": raw(16, 0, 0),
        "raw_truncated": raw(16, 16, 31),
        "raw_trailing": raw(16, 16, 32, b"\xff" * 10),
        "raw_width_high_byte": raw(0x8000, 1, 0),
        "raw_height_high_byte": raw(1, 0x8010, 0),
        "raw_huge_bands": raw(0x7FFF, 0x7FFF, 64),
    }
    for bpp in (1, 4, 8, 16, 24, 32):
        files[f"bmp_{bpp}bit"] = bitmap(bpp, plain_pixels(bpp))
    files["bmp_24bit_top_down"] = bitmap(24, plain_pixels(24, top_down=True), height=-SIDE)
    files["bmp_16bit_masks"] = bitmap(16, plain_pixels(16), compression=3)
    files["bmp_core_header"] = bitmap(8, plain_pixels(8), info=12)
    files["bmp_4_colours"] = bitmap(8, plain_pixels(8), colours=4)
    files["bmp_cut_short"] = bitmap(24, plain_pixels(24))[:-5]

    for bpp, compression, name in ((8, 1, "rle8"), (4, 2, "rle4")):
        four = bpp == 4
        good = rle_pixels(four)
        assert good.endswith(b"\0\1")
        files[f"{name}_good"] = bitmap(bpp, good, compression)
        files[f"{name}_no_end"] = bitmap(bpp, good[:-2], compression)
        files[f"{name}_run_past_row"] = bitmap(bpp, bytes([9, 1, 8, 1]) + good, compression)
        files[f"{name}_literal_cut"] = bitmap(bpp, b"\0\0" + bytes([0, 8, 1, 2, 3]), compression)
        files[f"{name}_delta_past"] = bitmap(bpp, b"\0\2\x11\0\0\1", compression)
    # A move may reach the start of the row past the picture, not beyond it.
    files["rle8_delta_to_top"] = bitmap(8, b"\0\2\0\x10\0\1", 1)
    files["rle8_delta_off_the_top"] = bitmap(8, b"\0\2\5\x10\0\1", 1)
    return files


def table_text_files():
    return {
        "good_comma": b"pet,Weight,GetupHour\n1,10,7\n2,20,8\n3,30,9\n",
        "good_tab_crlf": b"\xef\xbb\xbfpet\tGetupMin\tSleepHour\r\n2\t30\t21\r\n",
        "quoted_cells": b'"pet","Weight"\n"1","1""0"\n"2","a,b"\n',
        "quote_never_closed": b'pet,Weight\n1,"10\n',
        "blank_lines_cr": b"pet,LSUse.1\r\r\n3,1\r",
        "pet_past_count": b"pet,Weight\n4,10\n",
        "repeated_pet": b"pet,Weight\n1,10\n1,11\n",
        "cell_count_differs": b"pet,Weight\n1\n",
        "no_pet_column": b"Weight,GetupHour\n10,7\n",
        "unknown_column_cond": b"pet,ShinkaCond.2.Chinou,Nothing\n1,5,x\n",
        "one_empty_cell": b'pet\n""\n',
    }


def recovery(count, current, path=b"", changed_at=0, rows=None, hash_ok=True):
    rows_bytes = rows if rows is not None else bytes(501 * (PARAM_BYTES + IMAGE_BYTES))
    body = (b"MKCRECOV" + struct.pack("<IqHHI", 1, changed_at, count, current, len(path)) + path
            + rows_bytes)
    digest = hashlib.sha256(body).digest()
    return body + (digest if hash_ok else bytes(32))


def recovery_files():
    # A pattern that differs from row to row but packs well in the repository.
    rows = bytes((i * 7 // 3) & 0xFF for i in range(501 * (PARAM_BYTES + IMAGE_BYTES)))
    return {
        "good_3_pets_path": recovery(3, 2, "/tmp/ペット.dat".encode(), 1765700000000, rows),
        "good_no_path": recovery(1, 1),
        "bad_checksum": recovery(2, 1, b"/x", hash_ok=False),
        "current_past_count": recovery(2, 3),
        # Not UTF-8: the path must not grow past its limit when written again.
        "path_not_utf8": recovery(1, 1, b"\xff" * 4096),
    }


def pet_clip(pets, version=1, count=None):
    out = b"MKCPETS\0" + struct.pack("<II", version, len(pets) if count is None else count)
    for number, block in pets:
        out += struct.pack("<H", number) + block
    return out


def pet_clip_files():
    rnd = random.Random(3)
    block = lambda: bytes(rnd.getrandbits(8) for _ in range(PARAM_BYTES + IMAGE_BYTES))
    return {
        "good_1_pet": pet_clip([(1, block())]),
        "good_3_pets": pet_clip([(500, block()), (2, block()), (2, block())]),
        "count_0": pet_clip([]),
        "count_more_than_pets": pet_clip([(1, block())], count=2),
        "number_0": pet_clip([(0, block())]),
        "version_2": pet_clip([(1, block())], version=2),
        "cut_short": pet_clip([(1, block())])[:-1],
    }


def json_files():
    frame = ["................"] * 16
    frame[3] = "....##....##...."
    pets = [
        {"number": 1, "param": "00" * 100, "fields": {"Weight": 12, "GetupHour": 6,
                                                       "ShinkaCond": [{"Chinou": 3}]}},
        {"number": 2, "image": "ff" * 324, "frames": [frame, None]},
    ]
    docs = {
        "good_2_pets": {"petCount": 2, "pets": pets},
        "count_only": {"petCount": 5},
        "repeated_pet": {"petCount": 2, "pets": [{"number": 2}, {"number": 2}]},
        "number_past_count": {"petCount": 1, "pets": [{"number": 2}]},
        "bad_hex": {"petCount": 1, "pets": [{"number": 1, "param": "zz"}]},
        "frame_row_short": {"petCount": 1, "pets": [{"number": 1, "frames": [["#"]]}]},
        "pets_not_array": {"petCount": 1, "pets": {}},
        "count_not_number": {"petCount": "1"},
    }
    return {name: json.dumps(doc).encode() for name, doc in docs.items()}


def png(width, height, rows, colour_type, text=None, interlace=0):
    """rows: each row's pixel bytes, unfiltered."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    out = b"\x89PNG\r\n\x1a\n"
    out += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, interlace))
    for key, value in (text or {}).items():
        out += chunk(b"tEXt", key.encode() + b"\0" + value.encode())
    out += chunk(b"IDAT", zlib.compress(b"".join(b"\0" + r for r in rows)))
    return out + chunk(b"IEND", b"")


SHEET_W, SHEET_H = 1 + 48 + 9 * (1 + 60) + 1, 1 + 20 + 17 + 1  # one pet at scale 1


def sheet_rows(channels, rnd):
    white = bytes([255] * channels)
    black = bytes([0] * (channels - 1)) + bytes([255 if channels in (2, 4) else 0])
    if channels in (1, 3):
        black = bytes(channels)
    rows = []
    for y in range(SHEET_H):
        row = bytearray(white * SHEET_W)
        for s in range(9):
            left = 2 + 48 + s * 61 + 22
            if 22 <= y < 22 + 16:
                for x in range(16):
                    if rnd.random() < 0.3:
                        row[(left + x) * channels:(left + x + 1) * channels] = black
        rows.append(bytes(row))
    return rows


def sheet_files():
    rnd = random.Random(5)
    layout = {"mkc-sheet-scale": "1", "mkc-sheet-columns": "9", "mkc-sheet-first-pet": "1",
              "mkc-sheet-last-pet": "1", "mkc-sheet-pet-count": "1"}
    rgba = sheet_rows(4, rnd)
    good = png(SHEET_W, SHEET_H, rgba, 6, layout)
    return {
        "good_rgba_layout": good,
        "grey_no_layout": png(SHEET_W, SHEET_H, sheet_rows(1, rnd), 0),
        "rgb_interlaced_layout": png(SHEET_W, SHEET_H, sheet_rows(3, rnd), 2, layout, 1),
        "layout_partial": png(SHEET_W, SHEET_H, rgba, 6, {"mkc-sheet-scale": "1"}),
        "layout_pet_past_count": png(SHEET_W, SHEET_H, rgba, 6,
                                     dict(layout, **{"mkc-sheet-pet-count": "9",
                                                     "mkc-sheet-first-pet": "4",
                                                     "mkc-sheet-last-pet": "4"})),
        "cut_in_idat": good[:len(good) // 2],
        "too_wide": png(1 << 20, 1, [b"\0" * 0], 0)[:33],
        "tiny_grey": png(2, 2, [b"\0\xff", b"\xff\0"], 0),
        # A text chunk announcing 1.3 GB in a file of a kilobyte.
        "text_length_past_end": good[:good.index(b"tEXt") - 4] + b"\x4e\xe7\x00\x15"
        + good[good.index(b"tEXt"):],
        # Not a PNG: the image reader had no format to tell for it.
        "jpeg_start_only": b"\xff\xd8\xff",
        # A GIF whose header tells no size and which decodes 24,842 wide.
        "gif_hides_its_width": b"GIF89a\na,\x01\xd0\x00\x93\x8bIF89a,\x01\x00a"
        + b"\x00" * 7 + b" \xaf",
    }


def anim_gif_files():
    rnd = random.Random(11)
    out = {}
    for scale, cell in ((0, 0), (1, 3), (2, 6)):
        block = bytes(rnd.getrandbits(8) for _ in range(IMAGE_BYTES))
        out[f"scale_{scale + 1}_cell_{cell - 1}"] = bytes([scale, cell]) + block
    out["short_block"] = b"\0\0\xff\x0f"
    return out



def selection_parts_files():
    """A limit byte, then parts each led by its length."""
    part = lambda b: bytes([len(b)]) + b
    return {
        "three_parts_then_end": bytes([64]) + part(b"abc") + part(b"de" * 10) + part(b"f")
        + part(b""),
        "exactly_the_limit": bytes([6]) + part(b"abc") + part(b"def") + part(b""),
        "one_past_the_limit": bytes([5]) + part(b"abc") + part(b"def") + part(b"") + part(b"g"),
        "limit_0_empty": bytes([0]) + part(b""),
        "no_end": bytes([200]) + part(b"x" * 100),
        "parts_after_end": bytes([9]) + part(b"ab") + part(b"") + part(b"cd"),
    }


def main():
    for folder, files in (
        ("chara_file", chara_files()),
        ("pictures", picture_files()),
        ("table_text", table_text_files()),
        ("recovery", recovery_files()),
        ("pet_clip", pet_clip_files()),
        ("json", json_files()),
        ("sheet", sheet_files()),
        ("anim_gif", anim_gif_files()),
        ("selection_parts", selection_parts_files()),
    ):
        out = os.path.join(CORPUS, folder)
        os.makedirs(out, exist_ok=True)
        for name, data in files.items():
            with open(os.path.join(out, name), "wb") as f:
                f.write(data)
        print(f"{len(files)} files in {out}")


if __name__ == "__main__":
    main()
