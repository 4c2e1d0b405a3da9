"""Water-meter records: a reading (35) and a query for a customer's record
(37) from the terminal, both the 369-byte meter record; the server answers
a query with a list of records (36) and a reading with a data
acknowledgement (21).

Options read (--options):
  "meters": [record, ...]  the records a query is answered with, in order;
      a record is an object of the fields below (texts as text, GBK on the
      wire, cut to their widths; numbers as numbers); gid defaults to the
      query's, myear and mmonth to the month asked (the server's current
      month when the query names none), every other field to zero. Without
      "meters" a query is not answered.
  "meter_result": n  the result code of the acknowledgement of a reading
      (default 30, stored).
"""

import struct
import time

from .elements import element_frame

# The meter record (body of 35, 36's elements and 37): offset, struct code
# or text width, name. Fields named valueN and textN are the server's own;
# the terminal sends back what it received in them.
RECORD = [
    (0, "I", "value1"), (4, 32, "gid"), (36, 16, "groupid"), (52, 16, "usr"),
    (68, 64, "addr"), (132, "I", "value2"), (136, "I", "value3"),
    (140, 16, "text1"), (156, 16, "phone"), (172, "B", "value4"),
    (173, "f", "ratio1"), (177, "f", "ratio2"), (181, "f", "ratio3"),
    (185, "f", "price1"), (189, "f", "price2"), (193, "f", "price3"),
    (197, "I", "value5"), (201, 32, "text2"), (233, 32, "text3"),
    (265, "B", "value6"), (266, 32, "text4"),
    (298, "f", "numthis"), (302, "f", "numpre"), (306, "f", "amtthis"),
    (310, "f", "amtpre"), (314, "f", "amtpre2"), (318, "f", "amtpre3"),
    (322, "I", "value7"), (326, "I", "value8"), (330, "I", "value9"),
    (334, 16, "text5"), (350, "I", "value10"), (354, "B", "value11"),
    (355, "i", "myear"), (359, "i", "mmonth"), (363, "i", "id"),
    (367, "H", "value12"),
]
RECORD_SIZE = 369
# What the log shows: the fields the terminal fills.
SHOWN = {"gid", "groupid", "usr", "addr", "phone", "ratio1", "ratio2", "ratio3",
         "price1", "price2", "price3", "numthis", "numpre", "amtthis", "amtpre",
         "amtpre2", "amtpre3", "myear", "mmonth", "id"}

READING, QUERY, RECORDS, CONFIRM = 35, 37, 36, 21
ELEMENT_TYPE = 35  # the type of each record frame inside a list
STORED = 30
CONFIRM_BODY = struct.Struct(">HHH128s128sIHI")  # type, value, result, two texts, id, n2, n3
LIST_HEAD = struct.Struct(">I")


def record_fields(body):
    """Every field of a record body, texts as their bytes up to the first
    zero (the whole field when it has none)."""
    if len(body) != RECORD_SIZE:
        raise ValueError("meter record of %d bytes" % len(body))
    fields = {}
    for offset, kind, name in RECORD:
        if isinstance(kind, int):
            fields[name] = body[offset:offset + kind].split(b"\0", 1)[0]
        else:
            fields[name] = struct.unpack_from(">" + kind, body, offset)[0]
    return fields


def decode_record(body):
    fields = record_fields(body)
    shown = {}
    for name in SHOWN:
        value = fields[name]
        shown[name] = value.decode("gbk", "replace") if isinstance(value, bytes) else value
    return shown


def pack_record(values):
    body = bytearray(RECORD_SIZE)
    for offset, kind, name in RECORD:
        value = values.get(name)
        if value is None:
            continue
        if isinstance(kind, int):
            raw = value if isinstance(value, bytes) else str(value).encode("gbk")
            body[offset:offset + kind] = raw[:kind].ljust(kind, b"\0")
        else:
            struct.pack_into(">" + kind, body, offset, value)
    return bytes(body)


def month_asked(fields):
    """The year and month a query asks for; the current month when it
    names none (year 0 or a month outside 1..12)."""
    if fields["myear"] > 0 and 1 <= fields["mmonth"] <= 12:
        return fields["myear"], fields["mmonth"]
    today = time.localtime()
    return today.tm_year, today.tm_mon


def answer_query(body, options):
    if "meters" not in options:
        return []
    asked = record_fields(body)
    year, month = month_asked(asked)
    records = b""
    for meter in options["meters"]:
        values = {"gid": asked["gid"], "myear": year, "mmonth": month}
        values.update(meter)
        records += element_frame(ELEMENT_TYPE, pack_record(values))
    return [(RECORDS, LIST_HEAD.pack(0) + records)]


def answer_reading(body, options):
    meter_id = record_fields(body)["id"] & 0xFFFFFFFF
    result = options.get("meter_result", STORED)
    return [(CONFIRM, CONFIRM_BODY.pack(READING, 0, result, b"", b"", meter_id, 0, 0))]


DECODERS = {READING: decode_record, QUERY: decode_record}
ANSWERS = {READING: answer_reading, QUERY: answer_query}
