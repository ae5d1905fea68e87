#!/usr/bin/env python3
"""Writes seeds for the fuzz targets whose first byte picks a file's extension: each file behind
the byte of its extension's place in the target's list.

Usage: extension_seeds.py TARGET SEED_FOLDER FILES...
TARGET: raw_readers, shooting_info or embedded_preview (the lists of those targets). Files of an
extension the target does not list are left out."""
import os
import sys

LISTS = {
    "raw_readers": ["MRW", "RAF"],
    "shooting_info": ["JPG", "CR2", "NEF", "ORF", "RW2", "DNG", "MRW", "RAF", "CRW", "HEIC",
                      "AVIF", "CR3", "MOV", "MP4", "AVI", "MTS"],
    "embedded_preview": ["NEF", "RAF", "CR2", "CRW", "MRW", "RW2", "CR3", "HEIC", "AVIF"],
}
# Extensions read as one of the listed ones.
SAME = {"JPEG": "JPG", "THM": "JPG", "HEIF": "HEIC", "HIF": "HEIC", "M4V": "MP4", "3GP": "MP4",
        "M2TS": "MTS", "IIQ": "NEF", "ARW": "NEF", "PEF": "NEF", "SRW": "NEF"}


def main():
    target, folder, files = sys.argv[1], sys.argv[2], sys.argv[3:]
    extensions = LISTS[target]
    os.makedirs(folder, exist_ok=True)
    for path in files:
        ext = os.path.splitext(path)[1][1:].upper()
        ext = SAME.get(ext, ext)
        if ext not in extensions:
            continue
        with open(path, "rb") as f:
            data = f.read()
        name = os.path.join(folder, os.path.basename(path))
        with open(name, "wb") as f:
            f.write(bytes([extensions.index(ext)]) + data)


main()
