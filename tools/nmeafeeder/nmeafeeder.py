#!/usr/bin/python3
"""A stand-in for the GNSS bridge service and for NMEA sources, for tests.

Three modes; each sends the bytes of an NMEA log file (--nmea) as it is,
cut into pieces by --chunks ("lines": one line a piece, the default;
"random:SEED": 1 to 2048 bytes a piece, sizes drawn from SEED) with
--pause-ms between the pieces (--repeat sends the log that many times):

  bridge  listens on 127.0.0.1, --port (else OMBRIX_GNSS_BRIDGE_PORT, else
          2000), and serves one client at a time: a new client replaces the one
          before, whose stream ends (what it sent before is still read). Each receive is searched for one command
          between "$GPCMD," and ",$GPEND" (from the first "$GPCMD" to the end
          of the last "$GPEND"; text around it is ignored) and logged as one
          JSON line to --log (keys sorted):
            {"command":"opengps","conn":1,"hex":"74657374..."}
          ("command" is null when the receive held none; the text is GBK),
          and connections as {"conn":n,"event":"connect"|"close"}.
            opengps   starts sending the log to the client, unless it runs
            closegps  stops sending it
            setconfig with twelve values: applies Port, Baud and DGPSSource
                      (0, 3 or 7; with 7 also the eight VRS values); with at
                      least six values: answers with $GPRCG
            setgps    answers with $GPRCG
            svrexit   logs {"event":"exit"} and ends the process
          startvrs, stopvrs and other words are logged and change nothing.
          $GPRCG carries twelve values: --receiver-type, the port number,
          the baud rate, the differential source, then the VRS port,
          address, source base, server type, server name, user name,
          password and station id as last read (read again only while the
          source is 7; at first 80, 127.0.0.1, 0, 0, three empty texts and
          0). --silent never answers; --close-after-log closes the client
          once the log is sent. The process ends by itself after
          --max-seconds.
  udp     sends each piece as one datagram to 127.0.0.1:--port.
  serial  writes the pieces to --device, or to the inherited descriptor
          --fd (the controlling side of a pseudo-terminal pair).

Sentences the bridge builds end in "*" and the XOR of the GBK bytes after
"$" as two lower-case hexadecimal digits, then CR LF.
Standard library only.
"""

import argparse
import json
import os
import random
import socket
import sys
import threading
import time

GBK = "gbk"
MAX_PIECE = 2048


def pieces(data, chunks):
    """The log cut as --chunks says."""
    if chunks.startswith("random:"):
        rng = random.Random(int(chunks.split(":", 1)[1]))
        out, at = [], 0
        while at < len(data):
            size = rng.randint(1, MAX_PIECE)
            out.append(data[at:at + size])
            at += size
        return out
    return data.splitlines(keepends=True)


def to_int(text):
    """The leading decimal number of a text, 0 when there is none."""
    text = text.strip()
    sign, digits = 1, ""
    if text and text[0] in "+-":
        sign = -1 if text[0] == "-" else 1
        text = text[1:]
    for c in text:
        if not c.isdigit():
            break
        digits += c
    return sign * int(digits) if digits else 0


def sentence(body):
    """'$' + body + '*' + two lower-case checksum digits + CR LF, in GBK."""
    data = body.encode(GBK)
    check = 0
    for b in data:
        check ^= b
    return b"$" + data + b"*%02x\r\n" % check


def extract_command(data):
    """The command text of one receive, or None."""
    first = data.find(b"$GPCMD")
    if first < 0:
        return None
    last = data.rfind(b"$GPEND")
    if last < first:
        return None
    text = data[first:last + len(b"$GPEND")]
    if text.startswith(b"$GPCMD,"):
        text = text[len(b"$GPCMD,"):]
    if text.endswith(b",$GPEND"):
        text = text[:-len(b",$GPEND")]
    return text.decode(GBK, errors="replace") or None


class Receiver:
    """What the bridge's receiver holds: port, baud, source and VRS values."""

    def __init__(self, receiver_type):
        self.receiver_type = receiver_type
        self.port, self.baud, self.source = 1, 38400, 0
        self.vrs = [80, "127.0.0.1", 0, 0, "", "", "", 0]
        self.vrs_read = list(self.vrs)

    def apply(self, values):
        self.port = to_int(values[0])
        self.baud = to_int(values[1])
        source = to_int(values[3])
        if source in (0, 3, 7):
            self.source = source
        if source == 7:
            v = values[4:12]
            self.vrs = [to_int(v[0]), v[1], to_int(v[2]), to_int(v[3]),
                        v[4], v[5], v[6], to_int(v[7])]

    def reply(self):
        if self.source == 7:
            self.vrs_read = list(self.vrs)
        values = [self.receiver_type, self.port, self.baud, self.source] + self.vrs_read
        return sentence("GPRCG," + ",".join(str(v) for v in values))


class Bridge:
    def __init__(self, args):
        self.args = args
        self.log = open(args.log, "a", encoding="utf-8") if args.log else None
        self.lock = threading.Lock()
        self.client = None
        self.conn = 0
        self.streaming = None
        self.readers = []
        self.receiver = Receiver(args.receiver_type)
        with open(args.nmea, "rb") if args.nmea else open(os.devnull, "rb") as f:
            self.nmea = f.read()

    def write_log(self, entry):
        if self.log:
            with self.lock:
                self.log.write(json.dumps(entry, sort_keys=True, ensure_ascii=False,
                                          separators=(",", ":")) + "\n")
                self.log.flush()

    def serve(self):
        listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        listener.bind(("127.0.0.1", self.args.port))
        listener.listen(5)
        threading.Timer(self.args.max_seconds, lambda: os._exit(3)).start()
        while True:
            client, _ = listener.accept()
            with self.lock:
                old, self.client = self.client, client
                self.conn += 1
                conn = self.conn
                self.streaming = None
            if old is not None:
                end_writing(old)
            self.write_log({"conn": conn, "event": "connect"})
            reader = threading.Thread(target=self.receive, args=(client, conn), daemon=True)
            with self.lock:
                self.readers.append(reader)
            reader.start()

    def receive(self, client, conn):
        while True:
            try:
                data = client.recv(4096)
            except OSError:
                data = b""
            if not data:
                self.write_log({"conn": conn, "event": "close"})
                client.close()
                return
            command = extract_command(data)
            if command == "svrexit":
                self.let_other_readers_finish()
            self.write_log({"command": command, "conn": conn, "hex": data.hex()})
            if command is not None:
                self.dispatch(command, client, conn)

    def let_other_readers_finish(self):
        """A closegps sent on the previous connection just before svrexit may
        not have been read yet: the other readers reach their peer's end (or
        a second passes) before svrexit is logged and run."""
        with self.lock:
            others = [r for r in self.readers if r is not threading.current_thread()]
        for reader in others:
            reader.join(timeout=1.0)

    def dispatch(self, command, client, conn):
        word = command.split(",")[0]
        if word == "opengps":
            with self.lock:
                if self.streaming is not None:
                    return
                self.streaming = conn
            threading.Thread(target=self.stream, args=(client, conn), daemon=True).start()
        elif word == "closegps":
            with self.lock:
                self.streaming = None
        elif word == "setgps":
            self.answer(client)
        elif word == "setconfig":
            values = command.split(",")[1:]
            if len(values) >= 12:
                self.receiver.apply(values)
            if len(values) >= 6:
                self.answer(client)
        elif word == "svrexit":
            self.write_log({"event": "exit"})
            os._exit(0)

    def answer(self, client):
        if not self.args.silent:
            send_quietly(client, self.receiver.reply())

    def stream(self, client, conn):
        for _ in range(self.args.repeat):
            for piece in pieces(self.nmea, self.args.chunks):
                with self.lock:
                    if self.streaming != conn:
                        return
                if not send_quietly(client, piece):
                    return
                time.sleep(self.args.pause_ms / 1000.0)
        if self.args.close_after_log:
            close_quietly(client)


def send_quietly(sock, data):
    try:
        sock.sendall(data)
        return True
    except OSError:
        return False


def end_writing(sock):
    """Ends a replaced client's stream; what it sent before is still read,
    so a command it sent just before the new client came is not lost."""
    try:
        sock.shutdown(socket.SHUT_WR)
    except OSError:
        pass


def close_quietly(sock):
    try:
        sock.shutdown(socket.SHUT_RDWR)
    except OSError:
        pass
    sock.close()


def write_all(fd, data):
    while data:
        data = data[os.write(fd, data):]


def feed(args, write):
    with open(args.nmea, "rb") as f:
        data = f.read()
    for _ in range(args.repeat):
        for piece in pieces(data, args.chunks):
            write(piece)
            time.sleep(args.pause_ms / 1000.0)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("mode", choices=["bridge", "udp", "serial"])
    parser.add_argument("--port", type=int,
                        default=int(os.environ.get("OMBRIX_GNSS_BRIDGE_PORT") or 2000))
    parser.add_argument("--nmea")
    parser.add_argument("--chunks", default="lines")
    parser.add_argument("--pause-ms", type=int, default=20)
    parser.add_argument("--repeat", type=int, default=1)
    parser.add_argument("--log")
    parser.add_argument("--receiver-type", type=int, default=0)
    parser.add_argument("--silent", action="store_true")
    parser.add_argument("--close-after-log", action="store_true")
    parser.add_argument("--max-seconds", type=float, default=120.0)
    parser.add_argument("--device")
    parser.add_argument("--fd", type=int)
    args = parser.parse_args(argv)

    if args.mode == "bridge":
        Bridge(args).serve()
    elif args.mode == "udp":
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
            feed(args, lambda piece: s.sendto(piece, ("127.0.0.1", args.port)))
    else:
        fd = args.fd if args.fd is not None else os.open(args.device, os.O_WRONLY | os.O_NOCTTY)
        feed(args, lambda piece: write_all(fd, piece))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
