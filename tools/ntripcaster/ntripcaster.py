#!/usr/bin/python3
"""A stand-in for an NTRIP caster, for tests and demos.

Listens on 127.0.0.1 on the given port (0: any free port) and prints
"listening <port>" as its first line on standard output. Each connection
sends one HTTP request (its header, at most 8 KiB, ended by an empty line);
the caster then

- logs it as one JSON line (keys sorted, no spaces) to --log:
    {"agent":"NTRIP x/1.0","auth":"none","conn":1,"event":"request",
     "hex":"474554...","path":"/","version":2}
  "hex" is the request byte for byte, except that the value of an
  Authorization header is replaced by "matched" or "wrong"; "auth" says the
  same ("none" without the header); "version" is 2 when the request carries
  "Ntrip-Version: Ntrip/2.0", else 1;
- refuses a request whose User-Agent does not begin "NTRIP " with
  "HTTP/1.1 400 Bad Request" (logged {"event":"refused","reason":"agent"});
- answers the root path with the source table (--table, a file of STR
  lines; "ENDSOURCETABLE" is appended): as version 1 ("SOURCETABLE 200 OK")
  to a version 1 request, as version 2 with a Content-Length, or chunked;
- answers a mount point of the table as a session: "ICY 200 OK" (version 1)
  or "HTTP/1.1 200 OK" with a chunked body (version 2; "session" in the
  script sets either, whatever the request), after checking the
  Basic credentials against --users (a JSON object {"user": "password"});
  wrong or missing ones get "HTTP/1.1 401 Unauthorized"; an unknown mount
  point gets "HTTP/1.1 404 Not Found". GGA sentences the client sends in a
  session are logged as {"event":"gga","text":"$GPGGA,..."}.

--script holds one JSON object per line; connection n plays line n (past
the end: {}). Keys:
    "table": "v1" | "length" | "chunked"   how the table is sent (default:
        v1 to a version 1 request, length to a version 2 one);
    "chunk": n               bytes per chunk of a chunked body (default 100);
    "reply_hex": "..."       these bytes instead of the answer (an error
        text, or status and data in one write);
    "session": "v1" | "v2"   the form of a session's answer (default: as
        the request's version);
    "data_hex": "..."        correction bytes sent after a session's status,
        "repeat" times (default 1) every "interval_ms" (default 200); with
        "one_write": true the status and the first data go in one write; a
        version 2 session sends each in chunks of "chunk" bytes (default:
        one chunk); with "close": true the connection ends after the last;
    "close_after": n         the connection ends after n bytes of answer;
    "silence": true          nothing is answered; the connection stays open
        until the client closes it;
    "drop": true             the connection ends at once, unanswered;
    "keep_open": true        the connection stays open after the answer.
Connections are logged as {"conn":..,"event":"connect"|"close"}.

Written from the protocol, standard library only.
"""

import argparse
import base64
import json
import socket
import sys
import threading
import time

HEADER_LIMIT = 8192
V2_MARK = b"ntrip-version: ntrip/2.0"


class Caster:
    def __init__(self, log_path, script, table, users):
        self.log_file = open(log_path, "a", encoding="utf-8") if log_path else None
        self.log_lock = threading.Lock()
        self.script = script
        self.table = table
        self.mounts = {line.split(b";")[1].decode("latin-1")
                       for line in table.splitlines()
                       if line.startswith(b"STR;") and len(line.split(b";")) > 1}
        self.users = users
        self.count = 0
        self.count_lock = threading.Lock()

    def log(self, **entry):
        if self.log_file is None:
            return
        with self.log_lock:
            self.log_file.write(json.dumps(entry, sort_keys=True, separators=(",", ":")) + "\n")
            self.log_file.flush()

    def next_connection(self):
        with self.count_lock:
            self.count += 1
            return self.count

    def serve(self, conn):
        number = self.next_connection()
        step = self.script[number - 1] if number <= len(self.script) else {}
        self.log(conn=number, event="connect")
        try:
            Connection(self, conn, number, step).run()
        except OSError:
            pass
        finally:
            # Shut down first: a GGA reader blocked on the socket would keep
            # it open, and the client would never see the end.
            try:
                conn.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            conn.close()
            self.log(conn=number, event="close")

    def table_body(self):
        return self.table + b"ENDSOURCETABLE\r\n"


class Connection:
    def __init__(self, caster, sock, number, step):
        self.caster = caster
        self.sock = sock
        self.number = number
        self.step = step
        self.sent = 0
        self.rest = b""

    def send(self, data):
        """Sends data, honouring close_after; False once the limit is hit."""
        limit = self.step.get("close_after")
        if limit is not None:
            data = data[:max(0, limit - self.sent)]
        if data:
            self.sock.sendall(data)
            self.sent += len(data)
        return limit is None or self.sent < limit

    def read_request(self):
        data = b""
        while b"\r\n\r\n" not in data:
            if len(data) > HEADER_LIMIT:
                return None
            piece = self.sock.recv(1024)
            if not piece:
                return None
            data += piece
        end = data.index(b"\r\n\r\n") + 4
        self.rest = data[end:]
        return data[:end]

    def run(self):
        request = self.read_request()
        if request is None:
            return
        lines = request.split(b"\r\n")
        parts = lines[0].split(b" ")
        path = parts[1].decode("latin-1") if len(parts) > 1 else ""
        headers = {}
        for line in lines[1:]:
            name, sep, value = line.partition(b":")
            if sep:
                headers[name.strip().lower()] = value.strip()
        auth = self.check_auth(headers.get(b"authorization"))
        logged = request
        if b"authorization" in headers:
            logged = b"\r\n".join(
                line.split(b":", 1)[0] + b": " + auth.encode()
                if line.lower().startswith(b"authorization:") else line
                for line in lines)
        version = 2 if V2_MARK in request.lower() else 1
        agent = headers.get(b"user-agent", b"").decode("latin-1")
        self.caster.log(conn=self.number, event="request", hex=logged.hex(), path=path,
                        agent=agent, auth=auth, version=version)
        if self.step.get("drop"):
            return
        if self.step.get("silence"):
            self.wait_for_close()
            return
        if not agent.startswith("NTRIP "):
            self.caster.log(conn=self.number, event="refused", reason="agent")
            self.send(b"HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n")
            return
        if "reply_hex" in self.step:
            self.send(bytes.fromhex(self.step["reply_hex"]))
        elif path in ("", "/"):
            self.send_table(version)
        elif path.lstrip("/") not in self.caster.mounts:
            self.send(b"HTTP/1.1 404 Not Found\r\nConnection: close\r\n\r\n")
        elif auth != "matched":
            self.send(b"HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"/"
                      + path.lstrip("/").encode("latin-1") + b"\"\r\nConnection: close\r\n\r\n")
        else:
            self.session({"v1": 1, "v2": 2}.get(self.step.get("session"), version))
            return
        if self.step.get("keep_open"):
            self.wait_for_close()

    def check_auth(self, value):
        if value is None:
            return "none"
        scheme, _, token = value.partition(b" ")
        if scheme.lower() != b"basic":
            return "wrong"
        try:
            user, _, password = base64.b64decode(token, validate=True).decode("latin-1").partition(":")
        except ValueError:
            return "wrong"
        return "matched" if self.caster.users.get(user) == password else "wrong"

    def send_table(self, version):
        body = self.caster.table_body()
        mode = self.step.get("table", "length" if version == 2 else "v1")
        if mode == "v1":
            self.send(b"SOURCETABLE 200 OK\r\nServer: NTRIP ntripcaster/1.0\r\n"
                      b"Content-Type: text/plain\r\nContent-Length: %d\r\n\r\n" % len(body) + body)
        elif mode == "chunked":
            size = max(1, int(self.step.get("chunk", 100)))
            out = (b"HTTP/1.1 200 OK\r\nNtrip-Version: Ntrip/2.0\r\nServer: NTRIP ntripcaster/1.0\r\n"
                   b"Content-Type: gnss/sourcetable\r\nTransfer-Encoding: chunked\r\n"
                   b"Connection: close\r\n\r\n")
            for start in range(0, len(body), size):
                piece = body[start:start + size]
                out += b"%x\r\n" % len(piece) + piece + b"\r\n"
            self.send(out + b"0\r\n\r\n")
        else:
            self.send(b"HTTP/1.1 200 OK\r\nNtrip-Version: Ntrip/2.0\r\nServer: NTRIP ntripcaster/1.0\r\n"
                      b"Content-Type: gnss/sourcetable\r\nContent-Length: %d\r\n"
                      b"Connection: close\r\n\r\n" % len(body) + body)

    def session(self, version):
        if version == 2:
            status = (b"HTTP/1.1 200 OK\r\nNtrip-Version: Ntrip/2.0\r\nServer: NTRIP ntripcaster/1.0\r\n"
                      b"Content-Type: gnss/data\r\nTransfer-Encoding: chunked\r\n\r\n")
        else:
            status = b"ICY 200 OK\r\n"
        data = bytes.fromhex(self.step.get("data_hex", ""))
        if version == 2 and data:
            size = max(1, int(self.step.get("chunk", len(data))))
            data = b"".join(b"%x\r\n" % len(data[i:i + size]) + data[i:i + size] + b"\r\n"
                            for i in range(0, len(data), size))
        repeat = int(self.step.get("repeat", 1)) if data else 0
        threading.Thread(target=self.read_gga, daemon=True).start()
        if self.step.get("one_write") and repeat > 0:
            if not self.send(status + data):
                return
            repeat -= 1
        elif not self.send(status):
            return
        for _ in range(repeat):
            time.sleep(int(self.step.get("interval_ms", 200)) / 1000)
            if not self.send(data):
                return
        if self.step.get("close"):
            return
        self.wait_for_close()

    def read_gga(self):
        buffered = self.rest
        try:
            while True:
                while b"\r\n" in buffered:
                    line, _, buffered = buffered.partition(b"\r\n")
                    if line.startswith(b"$"):
                        self.caster.log(conn=self.number, event="gga", text=line.decode("latin-1"))
                piece = self.sock.recv(1024)
                if not piece:
                    return
                buffered += piece
        except OSError:
            return

    def wait_for_close(self):
        try:
            while self.sock.recv(1024):
                pass
        except OSError:
            pass


def main():
    parser = argparse.ArgumentParser(description="NTRIP caster stand-in")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--log")
    parser.add_argument("--script")
    parser.add_argument("--table", help="file of source-table lines")
    parser.add_argument("--users", help="JSON object {user: password}")
    args = parser.parse_args()

    script = []
    if args.script:
        with open(args.script, encoding="utf-8") as f:
            script = [json.loads(line) for line in f if line.strip()]
    table = b""
    if args.table:
        with open(args.table, "rb") as f:
            table = f.read()
    users = {}
    if args.users:
        with open(args.users, encoding="utf-8") as f:
            users = json.load(f)

    caster = Caster(args.log, script, table, users)
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", args.port))
    listener.listen(16)
    print("listening", listener.getsockname()[1], flush=True)
    while True:
        conn, _ = listener.accept()
        threading.Thread(target=caster.serve, args=(conn,), daemon=True).start()


if __name__ == "__main__":
    try:
        main()
    except KeyboardInterrupt:
        sys.exit(0)
