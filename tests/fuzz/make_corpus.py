#!/usr/bin/env python3
"""Writes the hand-made seed files of the chara_file fuzz corpus.

Run from anywhere; the files go to corpus/chara_file beside this script.
Each name says what the file exercises. The fuzzer's own finds are added to
the same folder by hand, under their hash names.
"""

import os
import random
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "corpus", "chara_file")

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


def main():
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

    os.makedirs(OUT, exist_ok=True)
    for name, data in files.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)
    print(f"{len(files)} files in {OUT}")


if __name__ == "__main__":
    main()
