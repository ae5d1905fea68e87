#!/usr/bin/env python3
"""Writes the small files of this folder: one per fixed fault or quirk of the readers of
video and HEIC files. What ReadShootingInfo makes of each is in expectations.tsv."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
UUID = bytes.fromhex("17ee8c60f84d11d98cd60800200c9a66")


def box(kind, body):
    return struct.pack(">I", 8 + len(body)) + kind + body


def full(kind, version, body):
    return box(kind, bytes([version, 0, 0, 0]) + body)


def mvhd(created):
    return full(b"mvhd", 0, struct.pack(">IIII", created, created, 600, 6000) + bytes(80))


SECONDS_1904 = 2082844800
# 2024-05-01 10:00:00 UTC
HEADER = 1714557600 + SECONDS_1904
FTYP = box(b"ftyp", b"qt  " + bytes(4) + b"qt  ")


def packets(payloads, pid=0x1011):
    """192-byte MTS packets (4-byte time code first), each payload padded with an adaptation
    field."""
    out = b""
    for p_pid, payload in payloads:
        assert len(payload) <= 182
        fill = 184 - len(payload) - 1
        header = bytes([0x47, (p_pid >> 8) & 0x1F, p_pid & 0xFF, 0x30, fill])
        out += bytes(4) + header + (bytes([0]) + b"\xff" * (fill - 1) if fill else b"") + payload
    return out


def mdpm(entries):
    return UUID + b"MDPM" + bytes([len(entries)]) + b"".join(bytes([t]) + v for t, v in entries)


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


DATE = bytes.fromhex("02200812")  # +01:00, 2008-12
TIME = bytes.fromhex("31231624")  # 31st, 23:16:24

write("mdpm_zone_past_any_offset.mts",
      packets([(0x1011, b"\x00\x00\x01\x06" + mdpm([(0x18, bytes.fromhex("7f200812")), (0x19, TIME)]))]))
# 00 00 01 in the stream gets an 03 after its zeros.
write("mdpm_emulation_byte.mts",
      packets([(0x1011, b"\x00\x00\x01\x06" + UUID + b"MDPM\x02\x18" + DATE + b"\x19\x31\x00\x00\x03\x01")]))
split = mdpm([(0x18, DATE), (0x19, TIME)])
write("mdpm_across_packets.mts",
      packets([(0x1011, split[:26]), (0x1100, b"\x00" * 30), (0x1011, split[26:])]))
write("mdpm_first_date_counts.mts",
      packets([(0x1011, mdpm([(0x18, DATE), (0x19, TIME), (0x18, bytes.fromhex("02201999"))]))]))

write("mp4_moov_to_end_of_file.mp4", FTYP + struct.pack(">I", 0) + b"moov" + mvhd(HEADER))
write("mp4_moov_cut_short.mp4", FTYP + struct.pack(">I", 5000) + b"moov" + mvhd(HEADER))
write("mp4_large_size_moov.mp4",
      FTYP + struct.pack(">I", 1) + b"moov" + struct.pack(">Q", 16 + len(mvhd(HEADER))) + mvhd(HEADER))
write("mp4_header_epoch_1904.mp4", FTYP + box(b"moov", mvhd(0)))
write("mp4_mdat_larger_than_file.mp4", FTYP + struct.pack(">I", 1 << 30) + b"mdat" + bytes(32))

# A HEIC whose Exif item lies in the metadata box's own data (construction method 1).
tiff = (b"II*\x00" + struct.pack("<I", 8) + struct.pack("<H", 1) +
        struct.pack("<HHII", 0x0132, 2, 20, 26) + struct.pack("<I", 0) + b"2024:05:01 08:09:10\x00")
item = struct.pack(">I", 0) + tiff
iinf = full(b"iinf", 0, struct.pack(">H", 1) + full(b"infe", 2, struct.pack(">HH", 1, 0) + b"Exif\x00"))
iloc = full(b"iloc", 1, bytes([0x44, 0x00]) + struct.pack(">HHHHHII", 1, 1, 1, 0, 1, 0, len(item)))
meta = full(b"meta", 0, full(b"hdlr", 0, bytes(4) + b"pict" + bytes(13)) + iinf + iloc + box(b"idat", item))
write("heic_exif_in_idat.heic", box(b"ftyp", b"heic" + bytes(4) + b"mif1heic") + meta)


def chunk(kind, body):
    return kind + struct.pack("<I", len(body)) + body + (b"\x00" if len(body) % 2 else b"")


idit = chunk(b"IDIT", b"2009/10/27 12:14:34\x00")
hdrl = b"LIST" + struct.pack("<I", 4000) + b"hdrl" + chunk(b"avih", bytes(56)) + idit
write("avi_idit_in_list_cut_short.avi", b"RIFF" + struct.pack("<I", 100000) + b"AVI " + hdrl)
odd = b"hdrl" + chunk(b"strn", b"odd") + chunk(b"IDIT", b"Tue Oct 27 12:14:34 2009\n\x00")
write("avi_odd_chunk_before_date.avi",
      b"RIFF" + struct.pack("<I", 4 + 8 + len(odd)) + b"AVI " + b"LIST" + struct.pack("<I", len(odd)) + odd)

# Item locations whose extents have no bytes: 65535 empty extents for each of many items made
# the walk take minutes (found by fuzzing); such a location locates nothing.
empty = struct.pack(">HHHH", 2, 0, 0, 0xFFFF)  # not the Exif item, so every one is walked
iloc = full(b"iloc", 0, bytes([0x00, 0x00]) + struct.pack(">H", 3000) + empty * 3000)
meta = full(b"meta", 0, full(b"hdlr", 0, bytes(4) + b"pict" + bytes(13)) + iinf + iloc)
write("heic_item_locations_without_sizes.heic", box(b"ftyp", b"heic" + bytes(4) + b"mif1heic") + meta)

# Nikon's AVI: no IDIT, its date in the tags of its own list, the month's name in capitals
# elsewhere.
tags = struct.pack("<HH", 0x03, 6) + b"NIKON\x00" + struct.pack("<HH", 0x13, 20) + b"2012:09:10 20:52:00\x00"
ncdt = b"ncdt" + chunk(b"nctg", tags)
write("avi_nikon_tags.avi", b"RIFF" + struct.pack("<I", 4 + 8 + len(ncdt)) + b"AVI " + b"LIST" +
      struct.pack("<I", len(ncdt)) + ncdt)
caps = b"hdrl" + chunk(b"IDIT", b"MON SEP 10 20:52:00 2012\n\x00")
write("avi_idit_in_capitals.avi", b"RIFF" + struct.pack("<I", 4 + 8 + len(caps)) + b"AVI " + b"LIST" +
      struct.pack("<I", len(caps)) + caps)

# A phone's user-data date with an offset written without a colon.
write("mp4_user_data_date_offset.mp4",
      FTYP + box(b"moov", mvhd(HEADER) + box(b"udta", box(b"date", b"2024-05-01T11:00:00+0100"))))


def klv(key, kind, size, count, value):
    out = key + bytes([ord(kind) if kind else 0, size]) + struct.pack(">H", count) + value
    return out + bytes(-len(out) % 4)


# An action camera's movie: its header holds the camera's clock (12:00 at two hours east of
# UTC), the first GPS time of its telemetry track 10:00:01 UTC.
strm = klv(b"GPSU", "U", 16, 1, b"240501100001.000") + klv(b"GPS5", "l", 20, 1, bytes(20))
sample = klv(b"DEVC", None, 1, len(klv(b"STRM", None, 1, len(strm), strm)),
             klv(b"STRM", None, 1, len(strm), strm))
MP41 = box(b"ftyp", b"mp41" + bytes(4) + b"mp41")
at = len(MP41) + 8
stbl = box(b"stbl", full(b"stsd", 0, struct.pack(">II", 1, 16) + b"gpmd" + bytes(8)) +
           full(b"stco", 0, struct.pack(">II", 1, at)) + full(b"stsz", 0, struct.pack(">III", 0, 1, len(sample))))
trak = box(b"trak", box(b"mdia", full(b"hdlr", 0, bytes(4) + b"meta" + bytes(13)) + box(b"minf", stbl)))
write("mp4_gpmf_camera_clock.mp4",
      MP41 + box(b"mdat", sample) + box(b"moov", mvhd(HEADER + 2 * 3600) + trak))

# A damaged QuickTime video under a picture's name. Our box walk finds no Exif item; libexiv2,
# which picks its reader by content, took it for a video and ran a loop of millions of failing
# reads (an stsd declaring 5.8 M sample descriptions; a dref whose count holds text), a minute
# or two a file. Such content is not given to the library, under any name.
video_handler = full(b"hdlr", 0, b"mhlr" + b"vide" + bytes(12) + b"\x00")
stsd = full(b"stsd", 0, struct.pack(">I", 5800000) + bytes(64))
dref = full(b"dref", 0, b"ABCD" + bytes(64))  # 1.75 G entries
track = box(b"trak", box(b"mdia", video_handler + box(b"minf", box(b"dinf", dref) + box(b"stbl", stsd))))
damaged = FTYP + box(b"moov", full(b"mvhd", 0, bytes(96)) + track) + bytes(3000)
for name in ("quicktime_sample_count_as_heic.heic", "quicktime_sample_count_as_cr3.cr3",
             "quicktime_sample_count_as_nef.nef"):
    write(name, damaged)
