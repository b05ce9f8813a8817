#!/usr/bin/env python3
"""Writes the small input files of the conversion tests and the outputs expected from them.

The expected NMEA, track and waypoint texts are computed here, independently of the tool, from the
file layouts; the GPX and KML files are what gpsbabel makes of the expected NMEA and track files
(run with TZ=UTC and GPSBABEL_FREEZE_TIME=y). Run from this folder: python3 make_fixtures.py
"""
import os
import struct
import subprocess
from datetime import date

MONTHS = ["000", "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]


def with_checksum(sentence):
    c = 0
    for ch in sentence[1:]:
        c ^= ord(ch)
    return sentence + "*%02X\r\n" % c


def day_number(y, m, d, h, mi, s, ms=0):
    return (date(y, m, d) - date(1899, 12, 30)).days + (h * 3600 + mi * 60 + s + ms / 1000.0) / 86400.0


def coordinate(e7, latitude):
    mag = abs(e7)
    degrees = mag // 10000000
    minutes = (mag % 10000000) * 60 / 1e7
    hemisphere = ("N" if e7 >= 0 else "S") if latitude else ("E" if e7 >= 0 else "W")
    return ("%02d" if latitude else "%03d") % degrees + "%07.4f" % minutes, hemisphere


def hundredths(v):
    return "%s%d.%02d" % ("-" if v < 0 else "", abs(v) // 100, abs(v) % 100)


def write(name, data):
    if isinstance(data, str):
        data = data.encode("ascii")
    with open(name, "wb") as f:
        f.write(data)


# ---- SBP -------------------------------------------------------------------------------------------

def sbp_header():
    text = b"\xfdRIDER,123456789,1,FW1.0"
    checksum = sum(text) & 0x7FFF
    frame = b"\xa0\xa2" + struct.pack(">H", len(text)) + text + struct.pack(">H", checksum) + b"\xb0\xb3"
    header = bytes([len(frame) + 2, 0]) + frame
    return header + b"\xff" * (64 - len(header))


# (hdop*5, sats, y, mo, d, h, mi, s*1000+ms, lat, lon, alt cm, speed cm/s, course*100, flags)
SBP_FIXES = [
    (6, 7, 2024, 5, 17, 10, 0, 0, 521000000, 45000000, 1234, 1000, 9000, 0x01),
    (9, 8, 2024, 5, 17, 10, 0, 1200, 521000500, 45001000, -250, 1050, 9012, 0x00),
    (7, 9, 2024, 5, 17, 12, 30, 5000, -339000000, -184000000, 5, 333, 27000, 0x09),
]
# No header; track starts at records 0, 2 and 4; record 2 has second 60 (kept out of the track file),
# record 3 is dated in month value 0 (December 1999).
SBP_SPLIT_FIXES = [
    (6, 7, 2024, 5, 17, 10, 0, 0, 521000000, 45000000, 1234, 1000, 9000, 0x01),
    (9, 8, 2024, 5, 17, 10, 0, 1200, 521000500, 45001000, -250, 1050, 9012, 0x00),
    (5, 6, 2024, 5, 17, 10, 0, 60500, 521001000, 45002000, 1300, 1100, 9025, 0x01),
    (5, 6, 1999, 12, 31, 23, 59, 59999, 521001000, 45002000, 1300, 1100, 9025, 0x00),
    (7, 9, 2024, 5, 17, 12, 30, 5000, -339000000, -184000000, 5, 333, 27000, 0x09),
]


def sbp_record(f):
    hdop5, sats, y, mo, d, h, mi, msec, lat, lon, alt, speed, course, flags = f
    months = (y - 2000) * 12 + mo if y >= 2000 else 0  # 0 stands for December 1999
    packed = (msec // 1000) | (mi << 6) | (h << 12) | (d << 17) | (months << 22)
    return struct.pack("<BBHIIiiiHHhBB", hdop5, sats, msec, packed, 0x80000000, lat, lon, alt, speed, course, 0,
                       flags, 0)


def sbp_nmea(fixes):
    out = ""
    for hdop5, sats, y, mo, d, h, mi, msec, lat, lon, alt, speed, course, flags in fixes:
        a, ah = coordinate(lat, True)
        b, bh = coordinate(lon, False)
        s, ms = msec // 1000, msec % 1000
        out += with_checksum("$GPGGA,%02d%02d%02d.%03d,%s,%s,%s,%s,1,%02d,%d.%d,%s,M,,,," % (
            h, mi, s, ms, a, ah, b, bh, sats, hdop5 // 5, hdop5 % 5 * 2, hundredths(alt)))
        out += with_checksum("$GPRMC,%02d%02d%02d.%03d,A,%s,%s,%s,%s,%.2f,%s,%02d%02d%02d,," % (
            h, mi, s, ms, a, ah, b, bh, speed * 36.0 / 1852.0, hundredths(course), d, mo, y % 100))
    return out


def sbp_plt(fixes):
    valid = [f for f in fixes if f[7] // 1000 <= 59]
    out = ("OziExplorer Track Point File Version 2.1\r\nWGS 84\r\nAltitude is in feet,UTC \r\nTrack \r\n"
           "0,2,255,GPS Track 0 ,0,0,2,8421376\r\n%-8d\r\n" % len(valid))
    for hdop5, sats, y, mo, d, h, mi, msec, lat, lon, alt, speed, course, flags in valid:
        s, ms = msec // 1000, msec % 1000
        out += "%10.6f,%10.6f,%2d,%8d, %15.7f, %02d-%s-%02d, %02d:%02d:%02d.%03d\r\n" % (
            lat * 1e-7, lon * 1e-7, 1 if flags & 8 else 0, int(alt * 0.03280839 + 0.5),
            day_number(y, mo, d, h, mi, s, ms), d, MONTHS[mo], y, h, mi, s, ms)
    return out


# ---- SBN -------------------------------------------------------------------------------------------

def sbn_frame(payload, corrupt=False):
    checksum = (sum(payload) & 0x7FFF) ^ (0x0100 if corrupt else 0)
    return b"\xa0\xa2" + struct.pack(">H", len(payload)) + payload + struct.pack(">H", checksum) + b"\xb0\xb3"


# (y, mo, d, h, mi, s*1000+ms, lat, lon, alt cm, speed cm/s, course*100, sats, hdop*5)
SBN_FIXES = [
    (2023, 8, 2, 14, 5, 7250, 425000000, -712500000, 4567, 812, 18050, 9, 7),
    (2023, 8, 2, 14, 5, 8250, 425000400, -712499000, 4590, 820, 18100, 10, 6),
]


def sbn_geodetic(f):
    y, mo, d, h, mi, msec, lat, lon, alt, speed, course, sats, hdop5 = f
    p = bytearray(91)
    p[0] = 41
    struct.pack_into(">HBBBBH", p, 11, y, mo, d, h, mi, msec)
    struct.pack_into(">iii", p, 23, lat, lon, alt)
    p[39] = 21
    struct.pack_into(">HH", p, 40, speed, course)
    p[88] = sats
    p[89] = hdop5
    return bytes(p)


def sbn_nmea(fixes):
    out = ""
    for y, mo, d, h, mi, msec, lat, lon, alt, speed, course, sats, hdop5 in fixes:
        a, ah = coordinate(lat, True)
        b, bh = coordinate(lon, False)
        s, ms = msec // 1000, msec % 1000
        out += with_checksum("$GPGGA,%02d%02d%02d.%03d,%s,%s,%s,%s,1,%d,%d,%s,M,,,," % (
            h, mi, s, ms, a, ah, b, bh, sats, hdop5 // 5, hundredths(alt)))
        out += with_checksum("$GPRMC,%02d%02d%02d.%03d,A,%s,%s,%s,%s,%.2f,%s,%02d%02d%02d,," % (
            h, mi, s, ms, a, ah, b, bh, speed * 36.0 / 1852.0, hundredths(course), d, mo, y % 100))
    return out


# ---- device records ----------------------------------------------------------------------------------

def device_record(kind, number, name, lat, lon, alt, y, mo, d, h, mi, s, symbol, speed, marker, valid):
    return struct.pack("<HH8siihBBBBBBBBBB", kind, number, name.encode(), lat, lon, alt, y - 2000, mo, d, h, mi, s,
                       symbol, speed, ord(marker), valid)


# (lat, lon, alt ft, h, mi, s, speed units, course)
TRACK = [
    (521000000, 45000000, 30, 10, 20, 30, 10, 123),
    (521001000, 45002000, 31, 10, 20, 31, 11, 124),
    (521002000, 45004000, 32, 10, 20, 60, 12, 125),
    (-339000000, -184000000, -7, 23, 59, 59, 0, 0),
]


def track_dump():
    out = b""
    for lat, lon, alt, h, mi, s, speed, course in TRACK:
        out += device_record(0, course, "", lat, lon, alt, 2024, 5, 17, h, mi, s, 0, speed, "Z", ord("~"))
    out += b"\xff" * 32  # erased: the dump ends here
    out += device_record(0, 0, "", 1, 1, 1, 2024, 5, 17, 1, 1, 1, 0, 0, "Z", ord("~"))
    return out


def track_plt(points, serial):
    out = ("OziExplorer Track Point File Version 2.1\r\nWGS 84\r\nAltitude is in feet,UTC \r\nDevice N%08d,Track \r\n"
           "0,2,255,GPS Track 0 ,0,0,2,8421376\r\n%-8d\r\n" % (serial, len(points)))
    first = True
    for lat, lon, alt, h, mi, s, speed, course in points:
        if s >= 60:
            continue
        out += "%10.6f,%10.6f,%2d,%8d, %15.7f, %02d-%s-%02d, %02d:%02d:%02d\r\n" % (
            lat * 1e-7, lon * 1e-7, 1 if first else 0, alt, day_number(2024, 5, 17, h, mi, s), 17, "May", 2024, h, mi, s)
        first = False
    return out


def track_nmea(points):
    out = ""
    for lat, lon, alt, h, mi, s, speed, course in points:
        a, ah = coordinate(lat, True)
        b, bh = coordinate(lon, False)
        out += with_checksum("$GPRMC,%02d%02d%02d.000,A,%s,%s,%s,%s,%.2f,%d.00,170524,," % (
            h, mi, s, a, ah, b, bh, speed * 2000.0 / 1852.0, course))
        out += with_checksum("$GPGGA,%02d%02d%02d,%s,%s,%s,%s,1,,,%.1f,M,,,," % (
            h, mi, s, a, ah, b, bh, alt * 0.3048 + 0.5))
    return out


# (number, name, lat, lon, alt ft, symbol)
WAYPOINTS = [(0, "HOME", 521234567, 45000000, 12, 3), (1, "BUOY7", -339000000, -184000000, -5, 17)]


def waypoint_dump():
    out = b""
    for number, name, lat, lon, alt, symbol in WAYPOINTS:
        out += device_record(0x4000, number, name, lat, lon, alt, 2024, 5, 17, 9, 30, 0, symbol, 0, "Z", ord("~"))
    return out + b"\xff" * 32


def waypoint_file(serial):
    out = ("OziExplorer Waypoint File Version 1.0\r\nWGS 84\r\nReserved 2,Device N%08d,Total waypoints:%3d\r\n"
           "Reserved 3\r\n" % (serial, len(WAYPOINTS)))
    for i, (number, name, lat, lon, alt, symbol) in enumerate(WAYPOINTS):
        out += "%3d,%s,%10.7f,%10.7f,0,%d,1,0,0,65535,, 0, 0,0,%d,6,0,17,0,10.0,2,,, \r\n" % (
            i + 1, name, lat * 1e-7, lon * 1e-7, symbol, alt)
    return out


def gpsbabel(*args):
    env = dict(os.environ, TZ="UTC", GPSBABEL_FREEZE_TIME="y")
    subprocess.run(["gpsbabel", *args], check=True, env=env, stderr=subprocess.DEVNULL)


def main():
    records = [sbp_record(f) for f in SBP_FIXES]
    write("sbp_header.sbp", sbp_header() + b"".join(records))
    write("sbp_header.expected.NMEA", sbp_nmea(SBP_FIXES))
    write("sbp_header.expected.plt", sbp_plt(SBP_FIXES))
    gpsbabel("-t", "-i", "nmea", "-f", "sbp_header.expected.NMEA", "-x", "track,split=2h", "-o", "gpx", "-F",
             "sbp_header.expected.gpx")

    write("sbp_split.sbp", b"".join(sbp_record(f) for f in SBP_SPLIT_FIXES))
    write("sbp_split.expected.NMEA", sbp_nmea(SBP_SPLIT_FIXES))
    write("sbp_split.expected.plt", sbp_plt(SBP_SPLIT_FIXES))

    stream = sbn_frame(sbn_geodetic(SBN_FIXES[0]))
    stream += b"\x00\x11junk\xa0"
    stream += sbn_frame(sbn_geodetic(SBN_FIXES[0]), corrupt=True)
    stream += sbn_frame(bytes([13, 0]))  # another message, skipped
    stream += sbn_frame(sbn_geodetic(SBN_FIXES[1]))
    stream += sbn_frame(sbn_geodetic(SBN_FIXES[1]))[:40]  # cut short by the end of the file
    write("sbn_bad_frame.sbn", stream)
    write("sbn_bad_frame.expected.NMEA", sbn_nmea(SBN_FIXES))
    gpsbabel("-t", "-i", "nmea", "-f", "sbn_bad_frame.expected.NMEA", "-o", "ozi", "-F", "sbn_bad_frame.expected.plt")

    write("track_dump.bin", track_dump())
    write("track_dump.expected.plt", track_plt(TRACK, 0))
    write("track_dump.expected.NMEA", track_nmea(TRACK))
    gpsbabel("-t", "-i", "ozi", "-f", "track_dump.expected.plt", "-o",
             "kml,lines=1,points=0,line_width=4,line_color=A00000AA,floating=0", "-F", "track_dump.expected.kml")

    write("waypoints_dump.bin", waypoint_dump())
    write("waypoints_dump.expected.wpt", waypoint_file(0))
    gpsbabel("-w", "-i", "ozi", "-f", "waypoints_dump.expected.wpt", "-o", "gpx", "-F", "waypoints_dump.expected.gpx")


if __name__ == "__main__":
    main()
