#!/usr/bin/python3
"""Golden frames of the server messages, for the codec's tests.

Written from the message tables of the protocol, independently of the C++
field lists: each message below is its body table (body offset, type, field)
with its `length` (for a message with attached data or a list, its head
length) and type ids, plus the blocks of a message with attached data and
the element message of a list. The script packs frames with struct.pack,
big-endian, with a distinct random value in every field, and prints each
with what the decoder must produce:

  frame <parser class> <type id> <decoded|refused> <frame bytes in hex>
  head <length> <type> <seq> <idFrom> <idTo>
  field <name> <kind> <frame offset> <width> <value>
  block <name> <frame offset> <size> <bytes in hex, "-" when empty>
  item
  end

A number's value is decimal (f32: the hex of its 32 bits), a text's or
skipped span's value is its bytes in hex. The field and block lines after
"head" are the message's own; each "item" line starts one decoded element of
a list, whose field and block lines follow it (offsets inside the list
frame). "refused" frames are consumed without a record.

Frames: fixed-size messages, one per type id. Messages with attached data,
one per type id with short blocks that hold 0x7B and 0x7D, one with every
block empty and one with a 300,000-byte block. Lists, one per type id with
three elements, an empty one, one whose middle element has a bad checksum
(the list ends before it), one with stray bytes behind two elements, and
one whose first element carries a type the element does not accept (it is
skipped). Usage: golden_frames.py OUTFILE [SEED]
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


# class, length, accepted ids, refused ids, body table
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

# class, head length, accepted ids, head body table, blocks
# (name, length field) in wire order
ATTACHED = [
    ("Comm_DownTask_Parse", 148, [6, 102, 109], [
        (0, "U32", "value1"), (4, text(128), "taskName"),
        (132, "U32", "dataLength")], [("data", "dataLength")]),
    ("Comm_UpTask_Parse", 427, [7, 104], [
        (0, "U32", "value1"), (4, "U32", "value2"), (8, text(128), "taskName"),
        (136, "U32", "value3"), (140, "U32", "value4"),
        (144, text(255), "text1"), (399, "U32", "value5"),
        (403, "U32", "value6"), (407, "U32", "taskFileLength"),
        (411, "U32", "dataLength2")],
     [("taskFile", "taskFileLength"), ("data2", "dataLength2")]),
    ("Comm_NewProj_Parse", 156, [134], [
        (0, text(64), "text1"), (64, text(64), "text2"), (128, "U32", "value1"),
        (132, "U32", "dataLength1"), (136, "U32", "dataLength2"),
        (140, "U32", "value2")],
     [("data1", "dataLength1"), ("data2", "dataLength2")]),
    ("Comm_MOnlineSta_Parse", 112, [130, 185], [
        (0, text(12), "text1"), (12, "U32", "value1"), (16, "U32", "value2"),
        (20, "U32", "value3"), (24, "U32", "value4"), (28, "U32", "value5"),
        (32, text(64), "text2"), (96, "U32", "dataLength")],
     [("data", "dataLength")]),
    ("Comm_DataSendInfo_Parase", 276, [42], [
        (0, "U32", "value1"), (4, text(128), "projectName"),
        (132, text(128), "text1"), (260, "U32", "dataLength")],
     [("data", "dataLength")]),
    ("Comm_Defect_Parse", 1354, [30, 31, 141, 142], [
        (0, "U32", "value1"), (4, "U32", "geoId"), (8, "U32", "senderId"),
        (12, "U32", "faultId"), (16, text(128), "layerName"),
        (144, text(128), "projectName"), (272, text(128), "text1"),
        (400, text(128), "text2"), (528, text(32), "text3"),
        (560, text(32), "text4"), (592, text(32), "text5"),
        (624, text(512), "faultInfo"), (1136, text(32), "inspecter"),
        (1168, text(128), "text6"), (1296, text(32), "text7"),
        (1328, "U32", "value2"), (1332, "U32", "value3"),
        (1336, "U16", "disType"), (1338, "U32", "dataLength")],
     [("data", "dataLength")]),
    ("Comm_Line_Parse", 452, [162, 163, 164, 165, 166], [
        (0, "U32", "value1"), (4, "U32", "value2"), (8, "U32", "value3"),
        (12, text(256), "text1"), (268, "U32", "value4"),
        (272, text(64), "text2"), (336, "U32", "value5"),
        (340, "U32", "value6"), (344, "U32", "value7"),
        (348, "U32", "value8"), (352, text(64), "text3"),
        (416, text(16), "text4"), (432, "U32", "value9"),
        (436, "U32", "dataLength")], [("data", "dataLength")]),
    ("Comm_Lines_Info_Parse", 20, [168], [
        (0, "U32", "dataLength"), (4, "U32", "value1")],
     [("data", "dataLength")]),
    ("Comm_Farm_Static_Parse", 80, [184], [
        (0, "U32", "value1"), (4, "U32", "value2"), (8, "U32", "value3"),
        (12, "U32", "value4"), (16, text(32), "text1"), (48, "U32", "value5"),
        (52, "U32", "value6"), (56, "U32", "value7"), (60, "U32", "value8"),
        (64, "U32", "dataLength")], [("data", "dataLength")]),
    ("Comm_Farm_Driver_Parse", 20, [186], [
        (0, "U32", "value1"), (4, "U32", "dataLength")],
     [("data", "dataLength")]),
    ("Comm_GeoMetry_Parse", 326, [13, 15, 17, 122, 124, 126], [
        (0, text(32), "dataId"), (32, text(128), "layerName"),
        (160, text(128), "projectName"), (288, "U32", "geoId"),
        (292, "U32", "ledgerId"), (296, "U32", "geometryLength"),
        (300, "U32", "attributeLength"), (304, "U32", "pictureLength"),
        (308, "U32", "gpsTime"), (312, "U16", "disType")],
     [("geometry", "geometryLength"), ("attributes", "attributeLength"),
      ("pictures", "pictureLength")]),
    ("Comm_GeoStatis_Parse", 28, [24, 111, 113, 189], [
        (0, "U32", "value1"), (4, "U32", "value2"), (8, "U32", "value3"),
        (12, "U32", "dataLength")], [("data", "dataLength")]),
    ("Comm_Legder_Parse", 86, [137, 138, 139, 140], [
        (0, "U16", "value1"), (2, text(64), "text1"), (66, "U32", "dataLength"),
        (70, "U32", "value2")], [("data", "dataLength")]),
]

# class, head length, accepted ids, refused ids, head words, element class.
# The layer list is made for 40 as well, but its checks accept 183 only.
LISTS = [
    ("Comm_TQueryAck_Group_Parse", 12, [5, 108], [], [], "Comm_UpTaskAck_Parse"),
    ("Comm_GeoMetry_Group_Parse", 12, [26, 28, 29, 187, 191, 193], [], [],
     "Comm_GeoMetry_Parse"),
    ("Comm_Defect_Group_Parse", 20, [32, 143], [], [
        (0, "U32", "value1"), (4, "U32", "value2")], "Comm_Defect_Parse"),
    ("Comm_Meter_Group_Parse", 16, [36, 174], [], [(0, "U32", "value1")],
     "Comm_Meter_Parse"),
    ("Comm_PgLayer_Group_Parse", 12, [183], [40], [], "Comm_PgLayer_Parse"),
    ("Comm_DataSendInfo_Group_Parase", 12, [43], [], [],
     "Comm_DataSendInfo_Parase"),
    ("Comm_PosOrReport_Group_Parse", 12, [129], [], [], "Comm_PosOrReport_Parse"),
    ("Comm_Defect_Detail_Group_Parse", 16, [145], [], [(0, "U32", "value1")],
     "Comm_Defect_Detail_Parse"),
    ("Comm_Line_Group_Parse", 16, [167], [], [(0, "U32", "value1")],
     "Comm_Line_Parse"),
    ("Comm_Task_Progress_Group_Parse", 16, [171], [], [(0, "U32", "value1")],
     "Comm_Task_Progress_Parse"),
]

# The keep-alive's record is the header itself.
HEADER = [(0, "U32", "length"), (4, "U16", "type"), (6, "U16", "seq"),
          (8, "U16", "idFrom"), (10, "U16", "idTo")]

BIG_BLOCK = 300000


class Message:
    """One message class: head length h (the fixed length of a fixed-size
    message), accepted ids, body table and blocks (none when fixed)."""

    def __init__(self, cls, h, ids, body, blocks):
        self.cls, self.h, self.ids, self.body, self.blocks = cls, h, ids, body, blocks
        checked_layout(h, body)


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


def block_bytes(rng, size):
    """Random bytes; short blocks carry both delimiters inside."""
    if size == BIG_BLOCK:
        return rng.randbytes(size)
    raw = bytearray(rng.randbytes(size))
    for i in range(0, size, 3):
        raw[i] = 0x7D if i % 2 else 0x7B
    return bytes(raw)


def xor(data):
    x = 0
    for b in data:
        x ^= b
    return x


def message_frame(msg, type_id, rng, sizes=(), at=0):
    """One frame of msg with blocks of the given sizes; returns its bytes,
    head values and field and block lines (frame offsets counted from at)."""
    values = Values(rng)
    seq, _ = values.number("U16")
    id_from, _ = values.number("U16")
    id_to, _ = values.number("U16")
    length_fields = {field: size for (_, field), size in zip(msg.blocks, sizes)}
    length = msg.h + sum(sizes)
    payload = b""
    lines = []
    for offset, kind, name in msg.body:
        if isinstance(kind, tuple):
            raw = values.text(kind[1])
            lines.append("field %s %s %d %d %s" % (name, kind[0], at + 13 + offset,
                                                 kind[1], raw.hex()))
        else:
            if name in length_fields:
                value = length_fields[name]
                raw = struct.pack(">I", value)
            else:
                value, raw = values.number(kind)
            shown = "%08x" % value if kind == "F32" else str(value)
            lines.append("field %s %s %d %d %s" % (name, kind, at + 13 + offset,
                                                 len(raw), shown))
        payload += raw
    blocks = b""
    for (name, _), size in zip(msg.blocks, sizes):
        raw = block_bytes(rng, size)
        lines.append("block %s %d %d %s" % (name, at + 1 + msg.h + len(blocks), size,
                                          raw.hex() or "-"))
        blocks += raw
    header = struct.pack(">IHHHH", length, type_id, seq, id_from, id_to)
    inner = header + payload + blocks
    frame = b"{" + inner + bytes([xor(inner)]) + b"}"
    assert len(frame) == length + 3
    head = (length, type_id, seq, id_from, id_to)
    if not msg.body:
        lines = ["field %s %s %d %d %d" % (name, kind, at + 1 + offset, KINDS[kind][1], v)
                 for (offset, kind, name), v in zip(HEADER, head)]
    return frame, head, lines


def small_sizes(msg, rng):
    return [rng.randint(1, 40) for _ in msg.blocks]


def entry(cls, type_id, decoded, frame, head, lines):
    return (["frame %s %d %s %s" % (cls, type_id, "decoded" if decoded else "refused",
                                    frame.hex()),
             "head %d %d %d %d %d" % head] + lines + ["end"])


def fixed_and_attached_frames(msg, refused, rng):
    out = []
    for type_id in msg.ids:
        out += entry(msg.cls, type_id, True,
                     *message_frame(msg, type_id, rng, small_sizes(msg, rng)))
    for type_id in refused:
        out += entry(msg.cls, type_id, False,
                     *message_frame(msg, type_id, rng, small_sizes(msg, rng)))
    if msg.blocks:
        first = msg.ids[0]
        out += entry(msg.cls, first, True, *message_frame(msg, first, rng, [0] * len(msg.blocks)))
        # The big block is not always the first one of a multi-block message.
        big = [0] * len(msg.blocks)
        big[len(msg.cls) % len(big)] = BIG_BLOCK
        out += entry(msg.cls, first, True, *message_frame(msg, first, rng, big))
    return out


def list_frame(lst, type_id, elements, rng, stray=b""):
    """A list frame of the given element specs: (type id, corruption) with
    corruption None, "checksum" or "type". Returns the frame, head, its
    own lines and the lines of the elements the decoder must keep, which
    end at a bad checksum and step over a wrong type."""
    _, h, _, _, words, element = lst
    checked_layout(h, words)
    element = MESSAGE_BY_CLASS[element]
    values = Values(rng)
    seq, _ = values.number("U16")
    id_from, _ = values.number("U16")
    id_to, _ = values.number("U16")
    payload = b""
    lines = []
    for offset, kind, name in words:
        value, raw = values.number(kind)
        lines.append("field %s %s %d %d %d" % (name, kind, 13 + offset, 4, value))
        payload += raw
    attached = b""
    items = []
    ended = False
    for element_id, corruption in elements:
        at = 1 + h + len(attached)
        frame, _, element_lines = message_frame(
            element, element_id if corruption != "type" else wrong_id(element),
            rng, small_sizes(element, rng), at)
        if corruption == "checksum":
            frame = frame[:-2] + bytes([frame[-2] ^ 0x5A]) + frame[-1:]
            ended = True
        elif corruption is None and not ended:
            items += ["item"] + element_lines
        attached += frame
    attached += stray
    length = h + len(attached)
    header = struct.pack(">IHHHH", length, type_id, seq, id_from, id_to)
    inner = header + payload + attached
    return (b"{" + inner + bytes([xor(inner)]) + b"}",
            (length, type_id, seq, id_from, id_to), lines + items)


def wrong_id(element):
    return next(i for i in range(1, 44) if i not in element.ids)


def list_frames(lst, rng):
    cls, _, ids, refused, _, element = lst
    pick = MESSAGE_BY_CLASS[element].ids
    out = []
    three = [(rng.choice(pick), None) for _ in range(3)]
    for type_id in ids:
        out += entry(cls, type_id, True, *list_frame(lst, type_id, three, rng))
    for type_id in refused:
        out += entry(cls, type_id, False, *list_frame(lst, type_id, three, rng))
    first = ids[0]
    cases = [
        [],
        [(pick[0], None), (pick[-1], "checksum"), (pick[0], None)],
        [(pick[-1], "type"), (pick[0], None)],
    ]
    for elements in cases:
        out += entry(cls, first, True, *list_frame(lst, first, elements, rng))
    two = [(pick[0], None), (pick[-1], None)]
    out += entry(cls, first, True, *list_frame(lst, first, two, rng, rng.randbytes(50)))
    return out


MESSAGE_BY_CLASS = {}


def main():
    out = sys.argv[1]
    rng = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 20261214)
    for cls, length, ids, _, body in MESSAGES:
        MESSAGE_BY_CLASS[cls] = Message(cls, length, ids, body, [])
    for cls, h, ids, body, blocks in ATTACHED:
        MESSAGE_BY_CLASS[cls] = Message(cls, h, ids, body, blocks)
    lines = []
    for cls, _, _, refused, _ in MESSAGES:
        lines += fixed_and_attached_frames(MESSAGE_BY_CLASS[cls], refused, rng)
    for cls, *_ in ATTACHED:
        lines += fixed_and_attached_frames(MESSAGE_BY_CLASS[cls], [], rng)
    for lst in LISTS:
        lines += list_frames(lst, rng)
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
