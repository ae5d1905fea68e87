#!/usr/bin/env python3
"""Seeds for exif_fuzz and exif_fallback_fuzz: the start of image and the Exif APP1 segment of
each JPEG file given (folders are searched), one small file per picture.

    fuzz/exif_seeds.py OUT_FOLDER PICTURES...
"""
import pathlib
import sys


def exif_head(data: bytes):
    """SOI + the first APP1 that starts with Exif\\0\\0 among the segments before the image data."""
    if data[:2] != b"\xff\xd8":
        return None
    at = 2
    while at + 4 <= len(data) and data[at] == 0xFF:
        marker = data[at + 1]
        if marker in (0xDA, 0xD9):
            return None
        length = int.from_bytes(data[at + 2:at + 4], "big")
        if marker == 0xE1 and data[at + 4:at + 10] == b"Exif\0\0":
            return b"\xff\xd8" + data[at:at + 2 + length]
        at += 2 + length
    return None


def main() -> int:
    if len(sys.argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    out = pathlib.Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    count = 0
    for arg in sys.argv[2:]:
        path = pathlib.Path(arg)
        files = sorted(path.rglob("*")) if path.is_dir() else [path]
        for file in files:
            if file.suffix.lower() not in (".jpg", ".jpeg"):
                continue
            head = exif_head(file.read_bytes())
            if head:
                (out / (file.name + ".exif")).write_bytes(head)
                count += 1
    print(f"{count} seeds written to {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
