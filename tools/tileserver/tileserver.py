#!/usr/bin/python3
"""A stand-in for the online map services, for tests and demos.

Listens on 127.0.0.1 and 127.0.0.2 on one port (--port 0: a free one) and
prints "listening <port>" as its first line on standard output. For each
HTTP GET the server reads the request up to its empty line, logs it as one JSON line (keys sorted, no spaces) to --log:
    {"conn":1,"hex":"474554...","local":"127.0.0.2","path":"/vt/lyrs=..."}
("hex" is every byte received) and answers; it closes the connection after
a request with "Connection: Close" (any case), else waits for the next
request on it (keep-alive). With --tile CODE X Y
it prints the hex of the tile it would serve and ends.

Answers, unless a script step says otherwise:
- /vt/lyrs=<code>&...&x=<x>&y=<y>&z=<z>...: a 256 x 256 PNG tile. Road and
  satellite tiles are one opaque colour: red 16 + x mod 200, green 16 +
  y mod 200, blue 40 (code "m@...") or 160 (others). Label tiles (code
  "h@...") are transparent except an opaque square of (250, 250, 10) over
  pixels 96..159 in both directions.
- /maps/api/directions/xml...: a DirectionsResponse whose route's
  overview_polyline holds the points "_p~iF~ps|U_ulLnnqC_mqNvxq`@".
- /ag/coord/convert...: {"error":0,"x":"<121.50440207>","y":"<31.2401954>"}
  with both numbers in base64 whose "+" and "/" are "*" and "-".
- /staticimage?...&width=<w>&height=<h>: a w x h PNG of (30, 60, 90).
- anything else: 404.

--script names a file of JSON steps, one per line, each used by the next
request whose first line contains its "match" text (default: any), once:
    "status": "HTTP/1.1 404 Not Found"   status line (default 200 OK)
    "length_name": "content-length"      the length header's name; null: none
    "length": n                          the length it states (default: the body's)
    "body_text": "..." / "body_hex": ".." the body instead of the answer
    "extra_hex": ".."                    bytes after the body, not counted
    "pause_ms": n                        wait before answering
    "silent": true                       never answer; close when the client does
    "chunk": n, "chunk_pause_ms": m      send the reply n bytes at a time
Written from the HTTP exchange only: asyncio, zlib and struct.
"""

import argparse
import asyncio
import base64
import functools
import json
import re
import struct
import sys
import zlib

POLYLINE = "_p~iF~ps|U_ulLnnqC_mqNvxq`@"
ADDRESSES = ("127.0.0.1", "127.0.0.2")
HEADER_END = b"\r\n\r\n"


def png(width, height, rows):
    """An RGBA PNG of the given rows (each width x 4 bytes, top first)."""
    data = b"".join(b"\x00" + row for row in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(data)) + chunk(b"IEND", b""))


@functools.lru_cache(maxsize=4096)
def tile(code, x, y):
    if code.startswith("h@"):
        clear, label = bytes(4), bytes((250, 250, 10, 255))
        marked = clear * 96 + label * 64 + clear * 96
        return png(256, 256, [marked if 96 <= row < 160 else clear * 256 for row in range(256)])
    colour = bytes((16 + x % 200, 16 + y % 200, 40 if code.startswith("m@") else 160, 255))
    return png(256, 256, [colour * 256] * 256)


def variant_base64(text):
    return base64.b64encode(text.encode()).decode().replace("+", "*").replace("/", "-")


def default_answer(path):
    """(status, body) for a request path."""
    query = dict(re.findall(r"([a-z]+)=([^&]*)", path))
    if path.startswith("/vt/"):
        return "HTTP/1.1 200 OK", tile(query.get("lyrs", ""), int(query["x"]), int(query["y"]))
    if path.startswith("/maps/api/directions/xml"):
        body = ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DirectionsResponse>"
                "<status>OK</status><route><summary>test</summary><overview_polyline>"
                "<points>%s</points></overview_polyline></route></DirectionsResponse>" % POLYLINE)
        return "HTTP/1.1 200 OK", body.encode()
    if path.startswith("/ag/coord/convert"):
        body = '{"error":0,"x":"%s","y":"%s"}' % (variant_base64("121.50440207"),
                                                  variant_base64("31.2401954"))
        return "HTTP/1.1 200 OK", body.encode()
    if path.startswith("/staticimage"):
        width, height = int(query.get("width", "1")), int(query.get("height", "1"))
        return "HTTP/1.1 200 OK", png(width, height, [bytes((30, 60, 90, 255)) * width] * height)
    return "HTTP/1.1 404 Not Found", b"not here"


class Server:
    def __init__(self, log_path, steps):
        self.log = open(log_path, "a", buffering=1)
        self.steps = steps
        self.connections = 0

    def take_step(self, first_line):
        for i, step in enumerate(self.steps):
            if step.get("match", "") in first_line:
                return self.steps.pop(i)
        return {}

    async def handle(self, reader, writer):
        local = writer.get_extra_info("sockname")[0]
        try:
            while await self.answer(reader, writer, local):
                pass
        except (ConnectionError, OSError):
            pass
        finally:
            writer.close()

    async def answer(self, reader, writer, local):
        """Answers one request; False when the connection is to end."""
        self.connections += 1
        conn = self.connections
        received = b""
        while HEADER_END not in received:
            data = await reader.read(4096)
            if not data:
                return False
            received += data
        text = received.decode("latin-1")
        first = text.split("\r\n", 1)[0]
        parts = first.split(" ")
        path = parts[1] if len(parts) > 1 else ""
        self.log.write(json.dumps({"conn": conn, "hex": received.hex(), "local": local,
                                   "path": path}, sort_keys=True,
                                  separators=(",", ":")) + "\n")
        step = self.take_step(first)
        await asyncio.sleep(step.get("pause_ms", 0) / 1000)
        if step.get("silent"):
            await reader.read()
            return False
        status, body = default_answer(path)
        status = step.get("status", status)
        if "body_text" in step:
            body = step["body_text"].encode("latin-1")
        if "body_hex" in step:
            body = bytes.fromhex(step["body_hex"])
        name = step.get("length_name", "Content-Length")
        header = status + "\r\nContent-Type: application/octet-stream\r\n"
        if name is not None:
            header += "%s: %d\r\n" % (name, step.get("length", len(body)))
        reply = (header + "\r\n").encode() + body + bytes.fromhex(step.get("extra_hex", ""))
        size = step.get("chunk", len(reply)) or len(reply)
        for at in range(0, len(reply), size):
            writer.write(reply[at:at + size])
            await writer.drain()
            if at + size < len(reply):
                await asyncio.sleep(step.get("chunk_pause_ms", 0) / 1000)
        return "connection: close" not in text.lower()


async def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--log")
    parser.add_argument("--script")
    parser.add_argument("--tile", nargs=3)
    args = parser.parse_args()
    if args.tile:
        print(tile(args.tile[0], int(args.tile[1]), int(args.tile[2])).hex())
        return
    steps = []
    if args.script:
        with open(args.script) as lines:
            steps = [json.loads(line) for line in lines if line.strip()]
    server = Server(args.log, steps)
    first = await asyncio.start_server(server.handle, ADDRESSES[0], args.port)
    port = first.sockets[0].getsockname()[1]
    second = await asyncio.start_server(server.handle, ADDRESSES[1], port)
    print("listening %d" % port, flush=True)
    async with first, second:
        await asyncio.gather(first.serve_forever(), second.serve_forever())


if __name__ == "__main__":
    try:
        asyncio.run(main())
    except KeyboardInterrupt:
        sys.exit(0)
