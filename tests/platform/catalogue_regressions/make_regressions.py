#!/usr/bin/env python3
"""Writes the catalogue of this folder: a message catalogue whose every entry points into one
long text. What the reader must make of it is in message_catalogue_test.cpp."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

# 4096 entries; the originals are the text from one of its first 4096 bytes on, shortest first
# as msgfmt sorts them, every translation the whole text: each was copied out, 1.5 times the
# text an entry, 800 MB for a file of 192 KB.
COUNT = 4096
TEXT = b"x" * (128 << 10)
originals = 28
translations = originals + 8 * COUNT
text = translations + 8 * COUNT
header = struct.pack("<7I", 0x950412DE, 0, COUNT, originals, translations, 0, 0)
table_o = b"".join(struct.pack("<II", len(TEXT) - s, text + s) for s in reversed(range(COUNT)))
table_t = b"".join(struct.pack("<II", len(TEXT), text) for _ in range(COUNT))
with open(os.path.join(HERE, "every_text_the_whole_file.mo"), "wb") as f:
    f.write(header + table_o + table_t + TEXT)
