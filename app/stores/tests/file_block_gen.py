#!/usr/bin/python3
"""Writes a multi-file block to standard output from record lines on
standard input: "<name hex> <content hex> [declared length]" (an empty field
is written as "-"). The layout table below is the block's, field by field;
the declared length replaces the computed one for records that lie."""

import struct
import sys

# (field, how it is packed)
LAYOUT = [
    ("record length", "<I"),  # unsigned 32-bit little-endian: the whole record
    ("name", "bytes"),
    ("terminator", b"\x00"),
    ("content", "bytes"),
]


def field_bytes(text):
    return b"" if text == "-" else bytes.fromhex(text)


def record(name, content, declared=None):
    values = {"name": name, "content": content}
    length = 4 + len(name) + 1 + len(content)
    out = b""
    for field, packing in LAYOUT:
        if field == "record length":
            out += struct.pack(packing, length if declared is None else declared)
        elif packing == "bytes":
            out += values[field]
        else:
            out += packing
    return out


def main():
    block = b""
    for line in sys.stdin.read().splitlines():
        parts = line.split()
        if not parts:
            continue
        declared = int(parts[2]) if len(parts) > 2 else None
        block += record(field_bytes(parts[0]), field_bytes(parts[1]), declared)
    sys.stdout.buffer.write(block)


if __name__ == "__main__":
    main()
