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
"""

import json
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


def gbk_cut(value, room):
    data = value.encode("gbk")[:room]
    while data:
        try:
            data.decode("gbk")
            return data
        except UnicodeDecodeError:
            data = data[:-1]
    return data


def frame(case):
    fields = case.get("fields", {})
    values = []
    for code, name, room in BODIES[case["type"]]:
        values.append(gbk_cut(fields.get(name, ""), room) if code.endswith("s")
                      else fields.get(name, 0))
    body = struct.pack(">" + "".join(code for code, _, _ in BODIES[case["type"]]), *values)
    body += bytes.fromhex(fields.get("blob", ""))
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
