#!/usr/bin/python3
"""Expected frames of the terminal's login, upload-queue and task requests,
packed with the struct module from the protocol's tables, independently of
the terminal's codec.

Reads one JSON object a line on standard input:
  {"type": t, "seq": s, "idFrom": f, "idTo": r, "fields": {name: value}}
and prints the frame of each as one line of hex. Numbers missing from
"fields" are 0, texts missing are empty. A text is written in GBK, cut to
what its field carries without splitting a character, and zero-padded; the
password carries at most 28 bytes of its 32. The download request's "blob"
is hex.

The uploads carry more keys: "photos", a list of file paths, each sent as
a photo record (u32 length little-endian = 4 + name + 1 + content, the
name without folder in GBK, a zero, the content) unless the file is
missing or empty; for a collected feature (13) "rings", an area's rings as
[[[x, y], ...], ...], written as a little-endian WKB MultiPolygon of one
Polygon a ring (as the terminal sends areas), whose bounds become the
envelope (four little-endian doubles left, top, right, bottom), and
"attributes", [[name, type, value], ...], written "name*#*type*#*value"
joined by "*#*" in GBK with a closing zero. The size fields of the blocks
are the blocks' sizes.
"""

import json
import os
import struct
import sys

HEADER = struct.Struct(">IHHHH")  # length, type, seq, idFrom, idTo

# type -> body table: (struct code, field name, bytes of text it carries)
BODIES = {
    1: [("12s", "userName", 12), ("32s", "password", 28)],
    3: [("I", "value1", 0), ("H", "terminalId", 0), ("I", "value2", 0), ("I", "value3", 0),
        ("I", "value4", 0)],
    6: [("I", "value1", 0), ("128s", "taskName", 128), ("I", "dataLength", 0)],
    9: [("I", "taskType", 0), ("128s", "taskName", 128), ("255s", "text1", 255),
        ("32s", "text2", 32), ("I", "value1", 0), ("I", "value2", 0), ("I", "taskState", 0),
        ("I", "taskOrder", 0), ("I", "value3", 0), ("I", "value4", 0), ("I", "value5", 0)],
    34: [("128s", "projectName", 128), ("128s", "layerName", 128), ("I", "geoId", 0),
         ("I", "reserved", 0), ("I", "state", 0)],
    41: [("I", "value1", 0), ("255s", "projectName", 255), ("255s", "text1", 255)],
}

GATHER_HEAD = [("128s", "layerName", 128), ("128s", "projectName", 128), ("I", "geoId", 0),
               ("I", "ledgerId", 0), ("I", "geometryLength", 0), ("I", "attributeLength", 0),
               ("I", "pictureLength", 0), ("I", "gpsTime", 0), ("H", "disType", 0)]
DEFECT_HEAD = [("I", "value1", 0), ("I", "geoId", 0), ("I", "senderId", 0), ("I", "faultId", 0),
               ("128s", "layerName", 128), ("128s", "projectName", 128), ("128s", "text1", 128),
               ("128s", "text2", 128), ("32s", "text3", 32), ("32s", "text4", 32),
               ("32s", "text5", 32), ("512s", "faultInfo", 512), ("32s", "inspecter", 32),
               ("128s", "text6", 128), ("32s", "text7", 32), ("I", "value2", 0),
               ("I", "value3", 0), ("H", "disType", 0), ("I", "dataLength", 0)]


def gbk_cut(value, room):
    data = value.encode("gbk")[:room]
    while data:
        try:
            data.decode("gbk")
            return data
        except UnicodeDecodeError:
            data = data[:-1]
    return data


def pack(table, fields):
    values = []
    for code, name, room in table:
        values.append(gbk_cut(fields.get(name, ""), room) if code.endswith("s")
                      else fields.get(name, 0))
    return struct.pack(">" + "".join(code for code, _, _ in table), *values)


def photo_records(paths):
    records = b""
    for path in paths:
        if not os.path.isfile(path) or os.path.getsize(path) == 0:
            continue
        with open(path, "rb") as f:
            content = f.read()
        name = os.path.basename(path).encode("gbk")
        records += struct.pack("<I", 4 + len(name) + 1 + len(content)) + name + b"\0" + content
    return records


def area_wkb(rings):
    wkb = struct.pack("<BII", 1, 6, len(rings))
    for ring in rings:
        wkb += struct.pack("<BIII", 1, 3, 1, len(ring))
        for x, y in ring:
            wkb += struct.pack("<dd", x, y)
    return wkb


def gather_body(case):
    points = [point for ring in case["rings"] for point in ring]
    xs, ys = [x for x, _ in points], [y for _, y in points]
    geometry = area_wkb(case["rings"])
    attributes = "*#*".join("*#*".join(field) for field in case["attributes"])
    attributes = attributes.encode("gbk") + b"\0"
    photos = photo_records(case.get("photos", []))
    fields = dict(case.get("fields", {}), geometryLength=len(geometry),
                  attributeLength=len(attributes), pictureLength=len(photos))
    envelope = struct.pack("<dddd", min(xs), max(ys), max(xs), min(ys))
    return envelope + pack(GATHER_HEAD, fields) + geometry + attributes + photos


def defect_body(case):
    photos = photo_records(case.get("photos", []))
    fields = dict(case.get("fields", {}), dataLength=len(photos))
    return pack(DEFECT_HEAD, fields) + photos


def body_of(case):
    if case["type"] == 13:
        return gather_body(case)
    if case["type"] in (30, 31):
        return defect_body(case)
    fields = case.get("fields", {})
    return pack(BODIES[case["type"]], fields) + bytes.fromhex(fields.get("blob", ""))


def frame(case):
    body = body_of(case)
    inner = HEADER.pack(12 + len(body), case["type"], case["seq"], case["idFrom"],
                        case["idTo"]) + body
    check = 0
    for byte in inner:
        check ^= byte
    return b"{" + inner + bytes([check]) + b"}"


def main():
    for line in sys.stdin:
        if line.strip():
            print(frame(json.loads(line)).hex())


if __name__ == "__main__":
    main()
