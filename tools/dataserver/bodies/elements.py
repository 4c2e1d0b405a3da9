"""The element frames of the server's record lists: inside the body of a
list message, every record travels as a whole frame of its own ('{', the
12-byte header with sender 1000 and receiver 0, the record, the XOR of
header and record, '}')."""

import struct

SERVER_ID = 1000


def xor(data):
    value = 0
    for byte in data:
        value ^= byte
    return value


def element_frame(msg_type, record):
    inner = struct.pack(">IHHHH", 12 + len(record), msg_type, 0, SERVER_ID, 0) + record
    return b"{" + inner + bytes([xor(inner), 0x7D])
