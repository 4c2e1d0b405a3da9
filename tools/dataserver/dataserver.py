#!/usr/bin/python3
"""A stand-in for the data server, for tests and demos.

Listens on 127.0.0.1 on the given port (0: any free port) and prints
"listening <port>" as its first line on standard output. For every client it

- checks every received frame: opening brace 0x7B, a length of at least 12,
  the XOR of bytes 1..length, closing brace 0x7D, and receiver id 1000;
- logs each frame as one JSON line (keys sorted, no spaces) to --log:
    {"conn":1,"dir":"in","errors":[],"hex":"7b...","idFrom":258,"idTo":1000,
     "length":12,"seq":5,"size":15,"type":18}
  "hex" is left out for frames above 256 bytes and for login and password
  frames, which carry a password; bytes that do not start a frame are
  skipped to the next 0x7B and logged as {"conn":..,"dir":"in","garbage":n};
  connections are logged as {"conn":..,"event":"connect"|"close"};
- decodes the bodies of the types that a module of bodies/ knows into the
  log entry's "body" (never a password), and sends the answers such a module
  gives for a frame it received (see bodies/__init__.py):
  bodies/tasks.py decodes the login (the user name only), the task-list
  query (3), the task download request (6), the task submission (9), the
  arrival report (34) and the send-status request (41); the submission's
  acknowledgement (10) goes out as a --script step, the task list (5) as
  one too or as the answer to every task-list query from the option
  "task_list", the send-status answers (42, 43) from the option
  "send_status"; with the option "task_dir", a folder of task folders, it
  answers a task download request with the task's files (7) and, without
  "task_list", a task-list query with those tasks;
  bodies/meters.py decodes meter readings (35) and queries (37), acknowledges a reading with a data
  acknowledgement (21) carrying the record's id and the result of the
  option "meter_result" (default 30), and answers a query with a list of
  records (36) from the option "meters", of the month asked (the current
  month when the query names none); bodies/uploads.py decodes
  uploaded features (13) and defects (30, 31) with their photo records,
  writes the photos to the option "photo_dir", acknowledges each with a
  data acknowledgement (21) of the option "upload_result" (default 30) and
  hands an arrival report (34) back with its last word 2;
- with the option "stall": {"type": t, "bytes": n, "until_file": path}
  (type left out: any), stops reading a connection once n bytes of an
  incoming frame of that type are in, the first time only, logging
  {"conn":..,"event":"stall"}, until the file exists; the connection's
  receive buffer is kept small then, so that its peer is held up soon;
- with the option "frame_dir": path, writes every whole frame received to
  that folder as "<conn>-<n>.bin", n counting the connection's frames
  from 1;
- logs every answer as {"conn":..,"dir":"out","type":t,"size":n};
- logs a frame still incomplete when its connection closes as
  {"conn":..,"event":"incomplete","received":bytes,"length":..,"type":..}
  (length and type when its header came), before the close;
- with the option "cut": {"type": t, "bytes": n, "times": k} (type left
  out: any; times default 1), closes the connection once n bytes of an
  incoming frame of that type are in, k times in all, logging
  {"conn":..,"event":"cut"} before the incomplete frame and the close;
- answers a login (type 1) with a login answer (type 2) from the user table
  (--users, a JSON object {"name": {"password": "..", "terminal": n,
  "result": 10..14}}; an unknown user gets 11, a wrong password 12); an
  answer never cuts into a scripted frame being sent in pieces: it follows
  that frame, as a real server's one writer per connection would;
- plays the steps of --script (one JSON object per line) in order:
    {"send_hex": "7b..."} or {"send_file": "path"}, either with optional
      "pieces": [sizes...] and "pause_ms": n between the pieces;
    {"pause_ms": n}; {"wait_type": t} (until a frame of type t came in);
    {"flood": n} (n bytes of 0x00, no frame at all); {"close": true}.
- drops every open connection on SIGUSR1, as a lost link would, logging
  {"conn":..,"event":"drop"} for each before its "close".

Frames follow the protocol: '{', a 12-byte big-endian header (length, type,
seq, idFrom, idTo), the body, the XOR of the header and body bytes, '}'.
Written independently of the terminal's codec: only the struct module.
"""

import argparse
import asyncio
import json
import os
import signal
import socket
import struct
import sys

import bodies

OPEN, CLOSE = 0x7B, 0x7D
HEADER = struct.Struct(">IHHHH")     # length, type, seq, idFrom, idTo
SERVER_ID = 1000
LOGIN, LOGIN_ANSWER = 1, 2
LOGIN_BODY = struct.Struct(">12s32s")  # user name, password
ANSWER_BODY = struct.Struct(">III")    # terminal id, result, value1
SECRET_TYPES = {1, 100, 19, 118}       # login and password change frames
HEX_LIMIT = 256

ACCEPTED, NO_USER, WRONG_PASSWORD = 10, 11, 12

DEFAULT_USERS = {
    "survey01": {"password": "field-pass", "terminal": 0x0102, "result": ACCEPTED},
    "elsewhere": {"password": "field-pass", "terminal": 0x0103, "result": 13},
    "portfail": {"password": "field-pass", "terminal": 0x0104, "result": 14},
}


def xor(data):
    """XOR of all bytes: the bytes as one integer, folded in halves."""
    width = 1
    while width < len(data):
        width *= 2
    value = int.from_bytes(data, "little")
    while width > 1:
        width //= 2
        value = (value >> (8 * width)) ^ (value & ((1 << (8 * width)) - 1))
    return value


def build_frame(msg_type, seq, id_from, id_to, body=b""):
    inner = HEADER.pack(12 + len(body), msg_type, seq, id_from, id_to) + body
    return bytes([OPEN]) + inner + bytes([xor(inner), CLOSE])


def frame_reaches(buf, wanted):
    """Where the frame of buf starts of which the first wanted["bytes"] are
    in, when it is longer and of the type wanted["type"] (any when left
    out); None while there is none."""
    at = 0
    while len(buf) - at >= 13 and buf[at] == OPEN:
        length, msg_type = HEADER.unpack_from(buf, at + 1)[:2]
        if length < 12:
            return None
        if wanted.get("type", msg_type) == msg_type and length + 3 > wanted["bytes"]:
            return at if len(buf) - at >= wanted["bytes"] else None
        at += length + 3
    return None


class Server:
    def __init__(self, log_path, script, users, options=None):
        self.log = open(log_path, "a", encoding="utf-8") if log_path else None
        self.options = options or {}  # what answering modules read (--options)
        self.script = script
        self.users = users
        self.connections = 0
        self.open = {}  # conn -> writer, while connected
        self.seq = 0
        self.cuts = 0  # connections closed by the option "cut"
        self.kept = {}  # conn -> frames written to the option "frame_dir"
        self.stalled = False  # the option "stall" was used

    def write_log(self, entry):
        if self.log:
            self.log.write(json.dumps(entry, sort_keys=True, separators=(",", ":")) + "\n")
            self.log.flush()

    def next_seq(self):
        self.seq = (self.seq + 1) & 0xFFFF
        return self.seq

    def login_answer(self, frame, id_from):
        name, password = LOGIN_BODY.unpack_from(frame, 13)
        name = name.split(b"\0", 1)[0].decode("gbk", "replace")
        password = password.split(b"\0", 1)[0].decode("gbk", "replace")
        user = self.users.get(name)
        if user is None:
            terminal, result = 0, NO_USER
        elif user["password"] != password:
            terminal, result = 0, WRONG_PASSWORD
        elif user["result"] != ACCEPTED:
            terminal, result = 0, user["result"]
        else:
            terminal, result = user["terminal"], ACCEPTED
        body = ANSWER_BODY.pack(terminal, result, 0)
        return build_frame(LOGIN_ANSWER, self.next_seq(), SERVER_ID, id_from, body)

    async def serve(self, reader, writer):
        self.connections += 1
        conn = self.connections
        self.write_log({"conn": conn, "event": "connect"})
        self.open[conn] = writer
        seen = asyncio.Condition()
        types_seen = set()
        sending = asyncio.Lock()  # held while a scripted step or an answer goes out
        player = asyncio.ensure_future(self.play(writer, seen, types_seen, sending))
        buf = bytearray()
        stall = self.options.get("stall")
        if stall:
            sock = writer.get_extra_info("socket")
            sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 65536)
        try:
            while True:
                data = await reader.read(65536)
                if not data:
                    break
                buf += data
                if stall and not self.stalled and frame_reaches(buf, stall) is not None:
                    self.stalled = True
                    self.write_log({"conn": conn, "event": "stall"})
                    while not os.path.exists(stall["until_file"]):
                        await asyncio.sleep(0.02)
                cut = self.cut_frame(buf)
                types, answers = self.take_frames(conn, buf)
                for frame_type in types:
                    async with seen:
                        types_seen.add(frame_type)
                        seen.notify_all()
                # All answers are logged before any goes out: a peer gone
                # meanwhile fails the sending, not the log of what was answered.
                for answer in answers:
                    self.write_log({"conn": conn, "dir": "out", "size": len(answer),
                                    "type": HEADER.unpack_from(answer, 1)[1]})
                if answers:
                    async with sending:
                        for answer in answers:
                            writer.write(answer)
                        await writer.drain()
                if cut:
                    self.write_log({"conn": conn, "event": "cut"})
                    break
        except ConnectionError:
            pass
        finally:
            player.cancel()
            self.open.pop(conn, None)
            self.log_incomplete(conn, buf)
            self.write_log({"conn": conn, "event": "close"})
            writer.close()

    def keep_frame(self, conn, frame):
        folder = self.options.get("frame_dir")
        if folder:
            self.kept[conn] = self.kept.get(conn, 0) + 1
            with open(os.path.join(folder, "%d-%d.bin" % (conn, self.kept[conn])), "wb") as f:
                f.write(frame)

    def log_incomplete(self, conn, buf):
        if not buf or buf[0] != OPEN:
            return
        entry = {"conn": conn, "event": "incomplete", "received": len(buf)}
        if len(buf) >= 13:
            length, msg_type = HEADER.unpack_from(buf, 1)[:2]
            entry.update({"length": length, "type": msg_type})
        self.write_log(entry)

    def cut_frame(self, buf):
        """With the option "cut" still due: when buf holds the wanted bytes
        of a frame of its type, drops what came after them and answers
        True."""
        cut = self.options.get("cut")
        if not cut or self.cuts >= cut.get("times", 1):
            return False
        at = frame_reaches(buf, cut)
        if at is None:
            return False
        del buf[at + cut["bytes"]:]
        self.cuts += 1
        return True

    def drop_all(self):
        for conn, writer in list(self.open.items()):
            self.write_log({"conn": conn, "event": "drop"})
            writer.close()

    def take_frames(self, conn, buf):
        """Checks and logs every whole frame at the front of buf; gives the
        types of the frames taken and the answers to send."""
        types, answers = [], []
        while buf:
            if buf[0] != OPEN:
                start = buf.find(OPEN)
                skipped = len(buf) if start < 0 else start
                del buf[:skipped]
                self.write_log({"conn": conn, "dir": "in", "garbage": skipped})
                continue
            if len(buf) < 13:
                break
            length, msg_type, seq, id_from, id_to = HEADER.unpack_from(buf, 1)
            if length < 12:
                self.write_log({"conn": conn, "dir": "in", "garbage": 1})
                del buf[:1]
                continue
            if len(buf) < length + 3:
                break
            frame = bytes(buf[:length + 3])
            del buf[:length + 3]
            self.keep_frame(conn, frame)
            errors = []
            if xor(frame[1:length + 1]) != frame[length + 1]:
                errors.append("checksum")
            if frame[length + 2] != CLOSE:
                errors.append("closing brace")
            if id_to != SERVER_ID:
                errors.append("idTo")
            entry = {"conn": conn, "dir": "in", "errors": errors, "idFrom": id_from,
                     "idTo": id_to, "length": length, "seq": seq, "size": len(frame),
                     "type": msg_type}
            if len(frame) <= HEX_LIMIT and msg_type not in SECRET_TYPES:
                entry["hex"] = frame.hex()
            body = frame[13:length + 1]
            if not errors:
                decoded = bodies.decode(msg_type, body)
                if decoded is not None:
                    entry["body"] = decoded
            types.append(msg_type)
            if msg_type == LOGIN and not errors and length == 12 + LOGIN_BODY.size:
                answers.append(self.login_answer(frame, id_from))
            elif not errors:
                for answer_type, answer_body in bodies.answers(msg_type, body, self.options):
                    answers.append(build_frame(answer_type, self.next_seq(), SERVER_ID,
                                               id_from, answer_body))
            # Logged once answered: what answering keeps (photos) is there by then.
            self.write_log(entry)
        return types, answers

    async def play(self, writer, seen, types_seen, sending):
        for step in self.script:
            if "wait_type" in step:
                async with seen:
                    await seen.wait_for(lambda: step["wait_type"] in types_seen)
            elif "send_hex" in step or "send_file" in step:
                if "send_hex" in step:
                    data = bytes.fromhex(step["send_hex"])
                else:
                    with open(step["send_file"], "rb") as f:
                        data = f.read()
                async with sending:
                    await self.send_pieces(writer, data, step.get("pieces", []),
                                           step.get("pause_ms", 0))
            elif "flood" in step:
                left = step["flood"]
                block = bytes(65536)
                while left > 0:
                    writer.write(block[:min(left, len(block))])
                    left -= len(block)
                    await writer.drain()
            elif "close" in step:
                writer.close()
                return
            elif "pause_ms" in step:
                await asyncio.sleep(step["pause_ms"] / 1000)

    @staticmethod
    async def send_pieces(writer, data, pieces, pause_ms):
        at = 0
        for size in pieces:
            writer.write(data[at:at + size])
            await writer.drain()
            at += size
            if pause_ms:
                await asyncio.sleep(pause_ms / 1000)
        if at < len(data):
            writer.write(data[at:])
            await writer.drain()


def read_script(path):
    if not path:
        return []
    with open(path, encoding="utf-8") as f:
        return [json.loads(line) for line in f if line.strip()]


async def main():
    parser = argparse.ArgumentParser(description="data-server simulator")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--log")
    parser.add_argument("--script")
    parser.add_argument("--users")
    parser.add_argument("--options", help="JSON object the answering modules of bodies/ read")
    args = parser.parse_args()
    users = DEFAULT_USERS
    if args.users:
        with open(args.users, encoding="utf-8") as f:
            users = json.load(f)
    options = {}
    if args.options:
        with open(args.options, encoding="utf-8") as f:
            options = json.load(f)
    server = Server(args.log, read_script(args.script), users, options)
    asyncio.get_running_loop().add_signal_handler(signal.SIGUSR1, server.drop_all)
    listener = await asyncio.start_server(server.serve, "127.0.0.1", args.port)
    port = listener.sockets[0].getsockname()[1]
    print("listening", port, flush=True)
    async with listener:
        await listener.serve_forever()


if __name__ == "__main__":
    try:
        asyncio.run(main())
    except KeyboardInterrupt:
        sys.exit(0)
