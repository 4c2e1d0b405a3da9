"""Bodies of the terminal's upload frames: a collected feature (13), an
inspection (30) or repair (31) record, each followed by its photo records,
and the arrival report (34), which the server hands back as its
confirmation with the last word set to 2.

Collected feature (13): a 314-byte head, then G bytes of WKB, A bytes of
attribute text (GBK, ending in a zero) and P bytes of photo records:
  0 32 the envelope, four little-endian doubles: left, top, right, bottom
  32 128 layer name; 160 128 project name
  288 feature id; 292 ledger id; 296 G; 300 A; 304 P; 308 fix time (u32)
  312 operation (u16)
Inspection and repair (30, 31): a 1342-byte head whose last u32 counts the
photo records that follow it.
A photo record: u32 R little-endian (4 + name + 1 + content), the file
name in GBK, a zero byte, the content.

Every stored record is acknowledged with a data acknowledgement (21):
acknowledged type, 0, result, the layer name, an empty text, then the
feature id, operation and fix time (13) or the defect id and operation (30,
31).

Options read (--options):
  "upload_result": n   the acknowledgement's result (default 30, stored);
  "photo_dir": path    a folder where received photos are written, each
      under its own name (names that are not one plain file name are not
      written).
"""

import hashlib
import os
import struct

GATHER, INSPECT, REPAIR, IN_PLACE, CONFIRM = 13, 30, 31, 34, 21
STORED = 30
GATHER_HEAD = struct.Struct(">32s128s128sIIIIIIH")
ENVELOPE = struct.Struct("<dddd")
DEFECT_HEAD = struct.Struct(">IIII128s128s128s128s32s32s32s512s32s128s32sIIHI")
DEFECT_FIELDS = ("value1", "geoId", "senderId", "faultId", "layerName", "projectName",
                 "text1", "text2", "text3", "text4", "text5", "faultInfo", "inspecter",
                 "text6", "text7", "value2", "value3", "disType", "dataLength")
IN_PLACE_BODY = struct.Struct(">128s128sIII")
CONFIRM_BODY = struct.Struct(">HHH128s128sIHI")
RECORD_LENGTH = struct.Struct("<I")
WKB_SHOWN = 4096  # geometry bytes the log shows as hex


def text(field):
    return field.split(b"\0", 1)[0].decode("gbk", "replace")


def photo_records(data):
    """[(name bytes, content bytes)] of a block of photo records."""
    photos, at = [], 0
    while at < len(data):
        if len(data) - at < RECORD_LENGTH.size:
            raise ValueError("photo record cut at %d" % at)
        (length,) = RECORD_LENGTH.unpack_from(data, at)
        end = at + length
        zero = data.find(b"\0", at + RECORD_LENGTH.size, end)
        if end > len(data) or zero < 0:
            raise ValueError("photo record of %d bytes at %d" % (length, at))
        photos.append((data[at + RECORD_LENGTH.size:zero], data[zero + 1:end]))
        at = end
    return photos


def photo_list(photos):
    return [{"name": name.decode("gbk", "replace"), "size": len(content),
             "sha256": hashlib.sha256(content).hexdigest()} for name, content in photos]


def split_gather(body):
    fields = GATHER_HEAD.unpack_from(body)
    envelope, layer, project, geo_id, ledger_id, g, a, p, time, operation = fields
    at = GATHER_HEAD.size
    if at + g + a + p != len(body):
        raise ValueError("blocks of %d bytes in a body of %d" % (g + a + p, len(body)))
    geometry = body[at:at + g]
    attributes = body[at + g:at + g + a]
    if a == 0 or attributes[-1] != 0:
        raise ValueError("attribute text without its zero")
    head = {"envelope": list(ENVELOPE.unpack(envelope)), "layerName": text(layer),
            "projectName": text(project), "geoId": geo_id, "ledgerId": ledger_id,
            "geometryLength": g, "attributeLength": a, "pictureLength": p, "gpsTime": time,
            "disType": operation,
            "attributes": attributes[:-1].decode("gbk", "replace")}
    if g <= WKB_SHOWN:
        head["wkb"] = geometry.hex()
    return head, layer, photo_records(body[at + g + a:])


def split_defect(body):
    fields = dict(zip(DEFECT_FIELDS, DEFECT_HEAD.unpack_from(body)))
    if DEFECT_HEAD.size + fields["dataLength"] != len(body):
        raise ValueError("data of %d bytes in a body of %d" % (fields["dataLength"], len(body)))
    layer = fields["layerName"]
    head = {name: text(value) if isinstance(value, bytes) else value
            for name, value in fields.items()}
    return head, layer, photo_records(body[DEFECT_HEAD.size:])


def decode_gather(body):
    head, _layer, photos = split_gather(body)
    head["photos"] = photo_list(photos)
    return head


def decode_defect(body):
    head, _layer, photos = split_defect(body)
    head["photos"] = photo_list(photos)
    return head


def is_plain_name(name):
    return (name not in ("", ".", "..") and "/" not in name and "\\" not in name
            and all(ord(c) >= 32 for c in name))


def keep_photos(photos, options):
    folder = options.get("photo_dir")
    if not folder:
        return
    for name, content in photos:
        name = name.decode("gbk", "replace")
        if is_plain_name(name):
            with open(os.path.join(folder, name), "wb") as f:
                f.write(content)


def confirm(acked, layer, numbers, options):
    key1, key2, key3 = numbers
    result = options.get("upload_result", STORED)
    return [(CONFIRM, CONFIRM_BODY.pack(acked, 0, result, layer, b"", key1, key2, key3))]


def answer_gather(body, options):
    head, layer, photos = split_gather(body)
    keep_photos(photos, options)
    return confirm(GATHER, layer, (head["geoId"], head["disType"], head["gpsTime"]), options)


def answer_defect(acked):
    def answer(body, options):
        head, layer, photos = split_defect(body)
        keep_photos(photos, options)
        return confirm(acked, layer, (head["faultId"], head["disType"], 0), options)
    return answer


def answer_in_place(body, _options):
    project, layer, feature, word, _state = IN_PLACE_BODY.unpack(body)
    return [(IN_PLACE, IN_PLACE_BODY.pack(project, layer, feature, word, 2))]


DECODERS = {GATHER: decode_gather, INSPECT: decode_defect, REPAIR: decode_defect}
ANSWERS = {GATHER: answer_gather, INSPECT: answer_defect(INSPECT),
           REPAIR: answer_defect(REPAIR), IN_PLACE: answer_in_place}
