#!/usr/bin/python3
"""Checks the frames the terminal builds, decoded here from the protocol
with the struct module, independently of the terminal's codec.

Reads lines "<name> <hex>" on standard input. Each named frame must decode
to the values below and equal its expected bytes. Prints one line per
problem and exits 1 when there is any.
"""

import calendar
import struct
import sys

HEADER = struct.Struct(">IHHHH")  # length, type, seq, idFrom, idTo
POSITION = struct.Struct(">IiiHHIB32s32s")
TASK_ANSWER = struct.Struct(">128sI")


def xor(data):
    value = 0
    for byte in data:
        value ^= byte
    return value


def envelope(frame, problems):
    """The header fields and the body, after the frame's own checks."""
    length, msg_type, seq, id_from, id_to = HEADER.unpack_from(frame, 1)
    if frame[0] != 0x7B or frame[-1] != 0x7D:
        problems.append("delimiters")
    if len(frame) != length + 3:
        problems.append("length %d for %d bytes" % (length, len(frame)))
    if xor(frame[1:length + 1]) != frame[length + 1]:
        problems.append("checksum")
    return (msg_type, seq, id_from, id_to), frame[13:length + 1]


def check_position(frame, problems):
    head, body = envelope(frame, problems)
    if head != (11, 1, 0x0102, 1000):
        problems.append("header %r" % (head,))
    terminal, lon, lat, speed, course, when, flag, text1, text2 = POSITION.unpack(body)
    local = calendar.timegm((2025, 1, 1, 0, 30, 0))  # 16:30 UTC on 31 Dec 2024, at UTC + 8
    expected = (0x0102, 116500000, -30500000, 150, 9000, local, 0, bytes(32), bytes(32))
    got = (terminal, lon, lat, speed, course, when, flag, text1, text2)
    if got != expected:
        problems.append("body %r, expected %r" % (got, expected))
    golden = bytes.fromhex("7B 00 00 00 61 00 0B 00 01 01 02 03 E8 00 00 01 02 06 F1 A6 20"
                           " FE 2E 9B 60 00 96 23 28 67 74 8C 88 00") + bytes(64) + \
        bytes.fromhex("50 7D")
    if frame != golden:
        problems.append("bytes differ from the golden report")


def check_task_answer(frame, problems):
    head, body = envelope(frame, problems)
    if head[0] != 8 or head[3] != 1000:
        problems.append("header %r" % (head,))
    name, result = TASK_ANSWER.unpack(body)
    if name != "任务一".encode("gbk").ljust(128, b"\0") or result != 25:
        problems.append("body %r %d" % (name.rstrip(b"\0"), result))
    if len(frame) != 147 or not frame.startswith(bytes.fromhex("7B 00 00 00 90 00 08")):
        problems.append("not the 147-byte answer frame")


CHECKS = {"position": check_position, "task_answer": check_task_answer}


def main():
    failed = False
    for line in sys.stdin:
        if not line.strip():
            continue
        name, hex_text = line.split()
        problems = []
        CHECKS[name](bytes.fromhex(hex_text), problems)
        for problem in problems:
            print("%s: %s" % (name, problem))
            failed = True
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
