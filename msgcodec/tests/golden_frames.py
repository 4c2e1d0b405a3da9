#!/usr/bin/python3
"""Golden frames of the fixed-size server messages, for the codec's tests.

Written from the message tables of the protocol, independently of the C++
field lists: each message below is its body table (body offset, type, field)
with its fixed `length` and type ids. For every message and every type id
the script packs one frame with struct.pack, big-endian, with a distinct
random value in every field, and prints it with the values the decoder must
produce:

  frame <parser class> <type id> <decoded|refused> <frame bytes in hex>
  head <length> <type> <seq> <idFrom> <idTo>
  field <name> <kind> <frame offset> <width> <value>
  end

A number's value is decimal (f32: the hex of its 32 bits), a text's or
skipped span's value is its bytes in hex. Usage: golden_frames.py OUTFILE [SEED]
"""

import random
import struct
import sys

# kind -> (struct code, width)
KINDS = {"U8": ("B", 1), "U16": ("H", 2), "U32": ("I", 4),
         "I32": ("i", 4), "F32": ("I", 4)}


def text(n):
    return ("TEXT", n)


def skip(n):
    return ("SKIP", n)


# class, record, length, accepted ids, refused ids, body table
MESSAGES = [
    ("Comm_Heart_Parse", 12, [18, 115], [], []),
    ("Comm_Login_Parse", 56, [1, 100], [], [
        (0, text(12), "userName"), (12, text(32), "password")]),
    ("Comm_LoginAck_Parse", 24, [2, 120], [], [
        (0, "U32", "terminalId"), (4, "U32", "result"), (8, "U32", "value1")]),
    ("Comm_TaskQuery_Parse", 30, [3, 106], [], [
        (0, "U32", "value1"), (4, "U16", "terminalId"), (6, "U32", "value2"),
        (10, "U32", "value3"), (14, "U32", "value4")]),
    ("Comm_UpTaskAck_Parse", 459, [4, 9, 105, 107], [], [
        (0, "U32", "taskType"), (4, text(128), "taskName"),
        (132, text(255), "text1"), (387, text(32), "text2"),
        (419, "U32", "value1"), (423, "U32", "value2"),
        (427, "U32", "taskState"), (431, "U32", "taskSerial"),
        (435, "U32", "value3"), (439, "U32", "value4"),
        (443, "U32", "value5")]),
    ("Comm_DownTaskAck_Parse", 144, [8, 10, 103, 110], [], [
        (0, text(128), "taskName"), (128, "U32", "result")]),
    ("Comm_PosOrReport_Parse", 97, [11, 12, 121, 127, 128], [], [
        (0, "U32", "terminalId"), (4, "U32", "longitude"),
        (8, "U32", "latitude"), (12, "U16", "speed"), (14, "U16", "course"),
        (16, "U32", "fixTime"), (20, "U8", "value1"),
        (21, text(32), "text1"), (53, text(32), "text2")]),
    ("Comm_ChangePWD_Parse", 88, [19, 118], [], [
        (0, text(12), "userName"), (12, text(32), "password"),
        (44, text(32), "newPassword")]),
    ("Comm_ChangePWDAck_Parse", 28, [20, 119], [], [
        (0, text(12), "userName"), (12, "U32", "result")]),
    ("Comm_MsgConfirm_Parse", 284, [21], [], [
        (0, "U16", "ackType"), (2, "U16", "value1"), (4, "U16", "result"),
        (6, text(128), "layerName"), (134, text(128), "text1"),
        (262, "U32", "keyNumber1"), (266, "U16", "keyNumber2"),
        (268, "U32", "keyNumber3")]),
    ("Comm_Config_Parse", 20, [22, 133], [], [
        (0, "U32", "value1"), (4, "U32", "reportInterval")]),
    ("Comm_PgLayers_Request_Parse", 16, [38, 181], [], [(0, "U32", "value1")]),
    ("Comm_PgLayer_Parse", 96, [39, 182], [], [
        (0, text(64), "text1"), (64, "I32", "value1"), (68, "I32", "value2"),
        (72, "I32", "value3"), (76, "I32", "value4"), (80, "I32", "value5")]),
    ("Comm_DataSendInfo_Request_Parase", 526, [41], [], [
        (0, "U32", "value1"), (4, text(255), "projectName"),
        (259, text(255), "text1")]),
    ("Comm_GetReplay_Parse", 28, [101], [], [
        (0, "U32", "value1"), (4, "U32", "value2"), (8, "U32", "value3"),
        (12, skip(4), "trailer")]),
    ("Comm_GetReport_Parse", 28, [116], [], [
        (0, "U32", "value1"), (4, "U32", "value2"), (8, "U32", "value3"),
        (12, skip(4), "trailer")]),
    ("Comm_RegUser_Parse", 432, [117], [], [
        (0, text(12), "userName"), (12, text(32), "password"),
        (44, text(32), "text1"), (76, "U16", "value1"), (78, "U16", "value2"),
        (80, "U32", "value3"), (84, text(64), "text2"),
        (148, text(128), "text3"), (276, text(16), "text4"),
        (292, text(128), "text5")]),
    ("Comm_RegUserAck_Parse", 104, [131], [], [
        (0, text(12), "userName"), (12, text(64), "text1"),
        (76, "U32", "value1"), (80, "U32", "value2"), (84, "U16", "value3"),
        (86, "U16", "value4"), (88, "U32", "value5")]),
    ("Comm_GetInit_Parse", 16, [132], [], [(0, "U32", "value1")]),
    ("Comm_NewProj_Ack_Parse", 80, [135], [], [
        (0, text(64), "text1"), (64, "U32", "value1")]),
    ("Comm_GetNewProj_Parse", 80, [136], [], [
        (0, text(64), "text1"), (64, "U32", "value1")]),
    ("Comm_Defect_Detail_Parse", 100, [144], [], [
        (0, "U32", "value1"), (4, "U32", "value2"), (8, text(64), "text1"),
        (72, text(16), "text2")]),
    ("Comm_ElimDefect_Sta_Request_Parse", 172,
     [33, 154, 155, 156, 157, 158, 159, 160, 161], [], [
        (0, "U32", "value1"), (4, "U32", "value2"), (8, "U32", "value3"),
        (12, "U32", "value4"), (16, "U32", "value5"), (20, text(128), "text1"),
        (148, "U32", "value6"), (152, "U32", "value7"),
        (156, "U32", "value8")]),
    ("Comm_Group_PrjStart_Parse", 20, [169], [], [
        (0, "U32", "value1"), (4, "U32", "value2")]),
    ("Comm_Defect_InPlace_Parse", 280, [34], [], [
        (0, text(128), "projectName"), (128, text(128), "layerName"),
        (256, "U32", "geoId"), (260, "U32", "reserved"),
        (264, "U32", "state")]),
    ("Comm_Task_Progress_Parse", 192, [170, 172], [], [
        (0, text(128), "text1"), (128, text(32), "text2"),
        (160, "U32", "value1"), (164, "U32", "value2"),
        (168, "U32", "value3"), (172, "U32", "value4"),
        (176, "U32", "value5")]),
    ("Comm_GeoStatisAck_Parse", 108, [23, 112, 114, 146, 188], [147], [
        (0, "U32", "value1"), (4, "U32", "value2"), (8, "U32", "value3"),
        (12, "U32", "value4"), (16, "U32", "value5"), (20, "U32", "value6"),
        (24, "U32", "value7"), (28, "U32", "value8"),
        (32, text(64), "text1")]),
    ("Comm_GeoMetry_Request_Parse", 400, [14, 16, 123, 125, 152, 153], [], [
        (0, text(256), "text1"), (256, text(128), "text2"),
        (384, "U32", "value1")]),
    ("Comm_GeoMetry_Layer_Request_Parse", 280, [25, 150, 151, 190], [], [
        (0, text(256), "text1"), (256, "U32", "value1"),
        (260, "U32", "value2"), (264, "U32", "value3")]),
    ("Comm_GeoMetry_Task_Request_Parse", 140, [27, 148, 149, 192], [], [
        (0, text(128), "text1")]),
    ("Comm_GeoMetry_Group_Request_Parse", 44, [194], [], [
        (0, text(32), "text1")]),
    ("Comm_Meter_Parse", 381, [35, 37, 173, 175, 176, 177, 178, 179, 180], [], [
        (0, "U32", "value1"), (4, text(32), "gid"), (36, text(16), "groupid"),
        (52, text(16), "usr"), (68, text(64), "addr"), (132, "U32", "value2"),
        (136, "U32", "value3"), (140, text(16), "text1"),
        (156, text(16), "phone"), (172, "U8", "value4"),
        (173, "F32", "ratio1"), (177, "F32", "ratio2"), (181, "F32", "ratio3"),
        (185, "F32", "price1"), (189, "F32", "price2"), (193, "F32", "price3"),
        (197, "U32", "value5"), (201, text(32), "text2"),
        (233, text(32), "text3"), (265, "U8", "value6"),
        (266, text(32), "text4"), (298, "F32", "numthis"),
        (302, "F32", "numpre"), (306, "F32", "amtthis"),
        (310, "F32", "amtpre"), (314, "F32", "amtpre2"),
        (318, "F32", "amtpre3"), (322, "U32", "value7"),
        (326, "U32", "value8"), (330, "U32", "value9"),
        (334, text(16), "text5"), (350, "U32", "value10"),
        (354, "U8", "value11"), (355, "I32", "myear"), (359, "I32", "mmonth"),
        (363, "I32", "id"), (367, "U16", "value12")]),
]

# The keep-alive's record is the header itself.
HEADER = [(0, "U32", "length"), (4, "U16", "type"), (6, "U16", "seq"),
          (8, "U16", "idFrom"), (10, "U16", "idTo")]


class Values:
    """Random values, none repeated within a frame, none whose bytes read
    the same in both orders, so a missed or doubled swap shows."""

    def __init__(self, rng):
        self.rng = rng
        self.used = set()

    def number(self, kind):
        code, width = KINDS[kind]
        while True:
            if kind == "F32":
                # a finite single: exponent 1..254
                bits = (self.rng.getrandbits(1) << 31 |
                        self.rng.randint(1, 254) << 23 |
                        self.rng.getrandbits(23))
                raw = struct.pack(">I", bits)
                value = bits
            elif kind == "I32":
                value = self.rng.randint(-2**31, 2**31 - 1)
                raw = struct.pack(">i", value)
            else:
                value = self.rng.randint(1, 2**(8 * width) - 1)
                raw = struct.pack(">" + code, value)
            if raw in self.used or (width > 1 and raw == raw[::-1]) or value == 0:
                continue
            self.used.add(raw)
            return value, raw

    def text(self, width):
        while True:
            raw = bytes(self.rng.getrandbits(8) for _ in range(width))
            if raw not in self.used and len(set(raw)) > 1:
                self.used.add(raw)
                return raw


def checked_layout(length, body):
    """The body table must cover length - 12 bytes without gap or overlap."""
    at = 0
    for offset, kind, name in body:
        width = kind[1] if isinstance(kind, tuple) else KINDS[kind][1]
        assert offset == at, (name, offset, at)
        at += width
    assert at == length - 12, (length, at)


def frame_lines(cls, length, type_id, accepted, body, rng):
    values = Values(rng)
    seq, _ = values.number("U16")
    id_from, _ = values.number("U16")
    id_to, _ = values.number("U16")
    header = struct.pack(">IHHHH", length, type_id, seq, id_from, id_to)
    payload = b""
    fields = []
    for offset, kind, name in body:
        if isinstance(kind, tuple):
            raw = values.text(kind[1])
            fields.append((name, kind[0], 13 + offset, kind[1], raw.hex()))
        else:
            value, raw = values.number(kind)
            shown = "%08x" % value if kind == "F32" else str(value)
            fields.append((name, kind, 13 + offset, len(raw), shown))
        payload += raw
    checksum = 0
    for b in header + payload:
        checksum ^= b
    frame = b"{" + header + payload + bytes([checksum]) + b"}"
    assert len(frame) == length + 3
    if not body:
        head_values = [length, type_id, seq, id_from, id_to]
        fields = [(name, kind, 1 + offset, KINDS[kind][1], str(v))
                  for (offset, kind, name), v in zip(HEADER, head_values)]
    lines = ["frame %s %d %s %s" % (cls, type_id,
                                    "decoded" if accepted else "refused",
                                    frame.hex()),
             "head %d %d %d %d %d" % (length, type_id, seq, id_from, id_to)]
    lines += ["field %s %s %d %d %s" % f for f in fields]
    lines.append("end")
    return lines


def main():
    out = sys.argv[1]
    rng = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 20261214)
    lines = []
    for cls, length, ids, refused, body in MESSAGES:
        checked_layout(length, body)
        for type_id in ids:
            lines += frame_lines(cls, length, type_id, True, body, rng)
        for type_id in refused:
            lines += frame_lines(cls, length, type_id, False, body, rng)
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
