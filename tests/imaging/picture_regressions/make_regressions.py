#!/usr/bin/env python3
"""Writes the files of this folder (needs cjpeg): JPEG pictures that once cost a decode far more
than their size. What the decoder must make of each is in picture_regressions_test.cpp."""
import os
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))

# A 16 x 16 progressive picture of fixed noise; its frame header then declares another size.
pixels = bytes((i * 7 + (i // 3) * 13) % 256 for i in range(16 * 16 * 3))
small = subprocess.run(["cjpeg", "-progressive", "-quality", "50"], input=b"P6\n16 16\n255\n" + pixels,
                       stdout=subprocess.PIPE, check=True).stdout


def declaring(width, height):
    data = bytearray(small)
    at = data.find(b"\xff\xc2")
    data[at + 5:at + 7] = height.to_bytes(2, "big")
    data[at + 7:at + 9] = width.to_bytes(2, "big")
    return bytes(data)


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


# 754 megapixels: libjpeg took 2.2 GB for its coefficients, once per preparation thread.
write("progressive_declaring_754_megapixels.jpg", declaring(24001, 31423))
# Under the pixel limit, but its coefficients alone would take 216 MB (205 MiB).
write("progressive_coefficients_past_the_memory_limit.jpg", declaring(12000, 6000))
