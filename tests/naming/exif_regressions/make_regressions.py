#!/usr/bin/env python3
"""Writes the EXIF regression inputs of this folder, one small JPEG per fixed fault or quirk.

The files are committed; this script documents how each was built and remakes them
(python3 make_regressions.py). What the reader must make of each is in expectations.tsv.
"""
import struct
from pathlib import Path

ASCII, SHORT, LONG = 2, 3, 4
MAKE, MODEL, ORIENTATION, DATE_TIME, EXIF_IFD, DATE_ORIGINAL = (
    0x010F, 0x0110, 0x0112, 0x0132, 0x8769, 0x9003)


class Tiff:
    """A TIFF block: header, IFD0, an optional Exif IFD, then the longer values."""

    def __init__(self, big_endian=False):
        self.e = '>' if big_endian else '<'
        self.order = b'MM' if big_endian else b'II'
        self.ifd0 = []
        self.exif = []

    def entry(self, tag, type_, count, data=b'', value=None, exif=False):
        (self.exif if exif else self.ifd0).append((tag, type_, count, data, value))
        return self

    def text(self, tag, text, exif=False):
        data = text.encode('latin-1') + b'\0'
        return self.entry(tag, ASCII, len(data), data, exif=exif)

    def short(self, tag, value):
        return self.entry(tag, SHORT, 1, struct.pack(self.e + 'H', value))

    def build(self, next_pointer=True):
        e = self.e
        ifd0_at = 8
        ifd0_size = 2 + 12 * len(self.ifd0) + (4 if next_pointer else 0)
        exif_at = ifd0_at + ifd0_size
        exif_size = 2 + 12 * len(self.exif) + 4 if self.exif else 0
        data_at = exif_at + exif_size
        data = b''

        def directory(entries):
            nonlocal data
            out = struct.pack(e + 'H', len(entries))
            for tag, type_, count, value_bytes, value in entries:
                if tag == EXIF_IFD and value is None:
                    value = exif_at
                if value is not None:
                    field = struct.pack(e + 'I', value)
                elif len(value_bytes) <= 4:
                    field = value_bytes.ljust(4, b'\0')
                else:
                    field = struct.pack(e + 'I', data_at + len(data))
                    data += value_bytes
                out += struct.pack(e + 'HHI', tag, type_, count) + field
            return out

        block = self.order + struct.pack(e + 'HI', 42, ifd0_at) + directory(self.ifd0)
        if next_pointer:
            block += b'\0' * 4
        if self.exif:
            block += directory(self.exif) + b'\0' * 4
        return block + data


def jpeg(tiff_block, length_change=0, before=b''):
    """SOI, segments `before`, the Exif APP1 (its length field changed by `length_change`),
    EOI."""
    payload = b'Exif\0\0' + tiff_block
    app1 = b'\xff\xe1' + struct.pack('>H', len(payload) + 2 + length_change) + payload
    return b'\xff\xd8' + before + app1 + b'\xff\xd9'


def camera(big_endian=False):
    return (Tiff(big_endian).text(MAKE, 'ACME').text(MODEL, 'DS-7').short(ORIENTATION, 6)
            .text(DATE_TIME, '2005:03:15 22:12:02')
            .entry(EXIF_IFD, LONG, 1)
            .text(DATE_ORIGINAL, '2005:03:14 10:00:00', exif=True))


def last_date():
    # The date's text is the last value, so it ends on the segment's last byte.
    return Tiff().short(ORIENTATION, 3).text(DATE_TIME, '2007:08:09 10:11:12').build()


def last_entry():
    # No next-directory pointer and no values: the Orientation entry ends the segment.
    return Tiff().entry(MAKE, ASCII, 4, b'XYZ\0').short(ORIENTATION, 8).build(next_pointer=False)


def last_text():
    # The maker's eight bytes without a zero byte end the segment.
    return Tiff().short(ORIENTATION, 5).entry(MAKE, ASCII, 8, b'BUSHNELL').build()


def count_past_segment():
    block = bytearray(camera(True).build())
    block[8:10] = b'\xff\xff'  # IFD0 entry count
    return bytes(block)


def negative_first_directory():
    block = bytearray(camera().build())
    block[4:8] = struct.pack('<I', 0xFFFFFFF4)
    return bytes(block)


FILES = {
    'date_ends_on_last_byte.jpg': jpeg(last_date()),
    'date_one_byte_over.jpg': jpeg(last_date(), -1),
    'entry_ends_on_last_byte.jpg': jpeg(last_entry()),
    'entry_one_byte_over.jpg': jpeg(last_entry(), -1),
    'maker_ends_on_last_byte.jpg': jpeg(last_text()),
    'maker_one_byte_over.jpg': jpeg(last_text(), -1),
    'maker_without_zero_byte.jpg': jpeg(
        Tiff().entry(MAKE, ASCII, 3, b'HTC').entry(MODEL, ASCII, 10, b'HTC One_M8').build()),
    'maker_zero_padded.jpg': jpeg(
        Tiff(True).entry(MAKE, ASCII, 32, b'  PENTAX Corporation'.ljust(32, b'\0'))
        .entry(MODEL, ASCII, 20, b' PENTAX *ist D      \0').build()),
    'camera_little_endian.jpg': jpeg(camera().build()),
    'camera_big_endian.jpg': jpeg(camera(True).build()),
    'exif_pointer_of_other_type_last.jpg': jpeg(
        camera().entry(EXIF_IFD, SHORT, 1, b'\x10\0').build()),
    'blank_original_keeps_datetime.jpg': jpeg(
        Tiff().text(DATE_TIME, '2005:03:15 22:12:02').entry(EXIF_IFD, LONG, 1)
        .text(DATE_ORIGINAL, '    :  :     :  :  ', exif=True).build()),
    'zero_dates_mean_no_date.jpg': jpeg(
        Tiff().text(MAKE, 'ACME').text(DATE_TIME, '0000:00:00 00:00:00').entry(EXIF_IFD, LONG, 1)
        .text(DATE_ORIGINAL, '0000:00:00 00:00:00', exif=True).build()),
    'zero_month_and_day_clamped.jpg': jpeg(Tiff().text(DATE_TIME, '2005:00:00 00:00:00').build()),
    'date_with_wrong_count.jpg': jpeg(
        Tiff().text(MAKE, 'ACME').entry(DATE_TIME, ASCII, 19, b'2005:03:15 22:12:02').build()),
    # The last second the time conversion takes is 3000-12-31 23:59:59 UTC (09:00 in Tokyo).
    'date_last_second_taken.jpg': jpeg(Tiff().text(DATE_TIME, '3001:01:01 08:59:59').build()),
    'date_one_second_later.jpg': jpeg(Tiff().text(DATE_TIME, '3001:01:01 09:00:00').build()),
    'directory_count_past_segment.jpg': jpeg(count_past_segment()),
    'negative_first_directory.jpg': jpeg(negative_first_directory()),
    'jfif_before_exif.jpg': jpeg(camera().build(), before=(
        b'\xff\xe0\x00\x10JFIF\0\x01\x01\x00\x00\x01\x00\x01\x00\x00')),
    'segment_longer_than_file.jpg': jpeg(camera().build(), 400)[:-2],
}

if __name__ == '__main__':
    here = Path(__file__).resolve().parent
    for name, data in FILES.items():
        (here / name).write_bytes(data)
