#!/usr/bin/python3
"""Golden meter frames (a reading and a query) for the terminal's tests.

Written from the protocol's table of the meter record body (369 bytes,
numbers big-endian, singles as the bits of 32-bit IEEE values, texts GBK
and zero-padded) as the data server simulator holds it
(tools/dataserver/bodies/meters.py), independently of the terminal's codec. Each frame has a
distinct random value in every field: Chinese account holders and
addresses, a customer number that fills its field (no terminator) in one
of them, random bytes in the fields the terminal passes through. Prints

  frame <type> <seq> <idFrom> <hex of the 384 bytes>
  field <name> <kind> <value>
  body <what the data server's log shows of the body, compact JSON>
  end

per frame; a number's value is decimal (f32: the hex of its 32 bits), a
text's value the hex of the whole field. The frames' sequence numbers
follow each other. Usage: meter_frames.py OUTFILE [SEED]
"""

import json
import os
import random
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "..", "..", "tools", "dataserver"))
# The record table: body offset, kind (a number's struct code, or text
# width), name; and the two message types.
from bodies.meters import QUERY, READING, RECORD as BODY, RECORD_SIZE  # noqa: E402


HEADER = struct.Struct(">IHHHH")  # length, type, seq, idFrom, idTo
LENGTH = 12 + RECORD_SIZE
SERVER_ID = 1000

USED_TEXTS = {"gid", "groupid", "usr", "addr", "phone"}
SURNAMES = "张王李赵陈刘杨黄周吴"
GIVEN = "建国秀英志强丽娟海燕红梅"
STREETS = ["人民路", "解放大街", "和平里", "滨江东路", "光明巷"]


def xor(data):
    value = 0
    for byte in data:
        value ^= byte
    return value


def check_table():
    at = 0
    for offset, kind, name in BODY:
        assert offset == at, name
        at += kind if isinstance(kind, int) else struct.calcsize(">" + kind)
    assert at == LENGTH - 12


def padded(text_bytes, width):
    assert len(text_bytes) <= width
    return text_bytes + bytes(width - len(text_bytes))


def texts(rng, full_gid):
    gid_len = 32 if full_gid else rng.randint(8, 20)
    name = rng.choice(SURNAMES) + "".join(rng.sample(GIVEN, 2))
    addr = "%s%d号%d栋%d室" % (rng.choice(STREETS), rng.randint(1, 999),
                             rng.randint(1, 30), rng.randint(101, 2808))
    return {
        "gid": "".join(rng.choice("0123456789") for _ in range(gid_len)).encode(),
        "groupid": ("B%05d" % rng.randint(0, 99999)).encode(),
        "usr": name.encode("gbk"),
        "addr": addr.encode("gbk"),
        "phone": ("1%010d" % rng.randint(0, 10**10 - 1)).encode(),
    }


def single(rng, used):
    """A finite single of a few decimals, its bits not yet used, not the
    same read in either byte order."""
    while True:
        value = round(rng.uniform(0.05, 9999.0), rng.randint(0, 3))
        raw = struct.pack(">f", value)
        if raw not in used and raw != raw[::-1]:
            used.add(raw)
            return raw


def frame(rng, msg_type, seq, id_from, full_gid):
    used = set()
    chosen = texts(rng, full_gid)
    body = b""
    fields = []
    shown = {}
    for _, kind, name in BODY:
        if isinstance(kind, int):
            raw = padded(chosen[name], kind) if name in USED_TEXTS else rng.randbytes(kind)
            fields.append("field %s TEXT %s" % (name, raw.hex()))
            if name in USED_TEXTS:
                shown[name] = chosen[name].decode("gbk")
        elif kind == "f":
            raw = single(rng, used)
            fields.append("field %s F32 %s" % (name, raw.hex()))
            shown[name] = struct.unpack(">f", raw)[0]
        else:
            if name == "myear":
                value = rng.randint(2010, 2030)
            elif name == "mmonth":
                value = rng.randint(1, 12)
            elif name == "id":
                value = rng.randint(1, 2**31 - 1)
            else:
                value = rng.randint(1, 2**(8 * struct.calcsize(kind)) - 1)
            raw = struct.pack(">" + kind, value)
            kinds = {"I": "U32", "i": "I32", "H": "U16", "B": "U8"}
            fields.append("field %s %s %d" % (name, kinds[kind], value))
            if name in ("myear", "mmonth", "id"):
                shown[name] = value
        body += raw
    inner = HEADER.pack(LENGTH, msg_type, seq, id_from, SERVER_ID) + body
    wire = b"{" + inner + bytes([xor(inner), 0x7D])
    assert len(wire) == 384
    return (["frame %d %d %d %s" % (msg_type, seq, id_from, wire.hex())] + fields +
            ["body " + json.dumps(shown, sort_keys=True, separators=(",", ":")), "end"])


def main():
    check_table()
    rng = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 3581)
    seq = rng.randint(2, 60000)
    id_from = rng.randint(1, 65535)
    lines = (frame(rng, READING, seq, id_from, False) +
             frame(rng, QUERY, seq + 1, id_from, True))
    with open(sys.argv[1], "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
