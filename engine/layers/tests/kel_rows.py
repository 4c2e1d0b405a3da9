#!/usr/bin/python3
"""Independent reader of a vector layer's table `prop` in BASE.db.

Written from the row format alone: MBR and F_Geo are binary values kept as
text (an offset byte e, then each byte as (x - e) mod 256 with 0, 1 and 39
escaped as 01 01, 01 02 and 01 03; "x" is empty). MBR holds u32 dimension
and the low then high coordinates as f64; F_Geo holds u32 geometry type and
its body (1 point: x, y, z; 6 polygon: rings u32, per ring n u32 and n x
(x, y, z f64, flag u8)). Prints per row, in table order:

    row ID box LEFT BOTTOM RIGHT TOP geo TYPE X Y ...

with the coordinates of every vertex (x and y, as %g), and exits with
status 1 and a message on stderr at a text or record it cannot read.
"""
import sqlite3
import struct
import sys


def decode(text):
    raw = text.encode("utf-8") if isinstance(text, str) else bytes(text)
    if raw == b"x":
        return b""
    e, out, i = raw[0], bytearray(), 1
    while i < len(raw):
        b = raw[i]
        if b == 1:
            i += 1
            d = raw[i]
            if d not in (1, 2, 3):
                raise ValueError("bad escape")
            b = (0, 1, 39)[d - 1]
        out.append((b + e) & 0xFF)
        i += 1
    return bytes(out)


def vertices(body, pos, flagged):
    (n,) = struct.unpack_from("<I", body, pos)
    pos += 4
    points = []
    for _ in range(n):
        x, y, _z = struct.unpack_from("<3d", body, pos)
        pos += 24 + (1 if flagged else 0)
        points.append((x, y))
    return points, pos


def geometry(data):
    (kind,) = struct.unpack_from("<I", data, 0)
    if kind == 1:
        return kind, [struct.unpack_from("<2d", data, 4)]
    if kind == 6:
        (rings,) = struct.unpack_from("<I", data, 4)
        pos, points = 8, []
        for _ in range(rings):
            ring, pos = vertices(data, pos, True)
            points += ring
        if pos != len(data):
            raise ValueError("polygon body of the wrong length")
        return kind, points
    raise ValueError("geometry type %d not read here" % kind)


def main():
    db = sqlite3.connect(sys.argv[1] + ".db")
    db.text_factory = bytes
    for mbr, geo, fid in db.execute("select MBR, F_Geo, F_id from prop"):
        box = decode(mbr)
        (dimension,) = struct.unpack_from("<I", box, 0)
        if dimension != 2 or len(box) != 36:
            raise ValueError("box of %d bytes, dimension %d" % (len(box), dimension))
        low_x, low_y, high_x, high_y = struct.unpack_from("<4d", box, 4)
        kind, points = geometry(decode(geo))
        coords = " ".join("%g %g" % p for p in points)
        print("row %d box %g %g %g %g geo %d %s" % (fid, low_x, low_y, high_x, high_y, kind, coords))


if __name__ == "__main__":
    try:
        main()
    except (ValueError, struct.error, IndexError) as error:
        sys.stderr.write("kel_rows: %s\n" % error)
        sys.exit(1)
