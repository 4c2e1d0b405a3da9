#!/usr/bin/python3
"""Independent reader of a storage manager's two files, BASE.gdx and BASE.gdt.

Written from the file layout alone, to check what the C++ storage manager
writes. Prints one line per fact:

    page_size N
    next_page N
    free P P ...                      (ascending as signed 32-bit)
    entry ID LENGTH pages P P ... tail zero|dirty
    data ID HEX                       (the entry's bytes from the data file)
    extra KEY VALUE
    data_size N                       (bytes in the data file)

and exits with status 1 and a message on stderr when the files break a rule
of the layout (truncated index, page counts that do not fit lengths, a page
used twice, a free page in use, a page past next_page, a chunk past the end
of the data file, a page number that is not an id...).
"""
import struct
import sys


def signed(v):
    return v - (1 << 32) if v >= (1 << 31) else v


class Index:
    def __init__(self, raw):
        self.raw = raw
        self.pos = 0

    def u32(self, what):
        if self.pos + 4 > len(self.raw):
            raise ValueError("index ends inside " + what)
        (v,) = struct.unpack_from("<I", self.raw, self.pos)
        self.pos += 4
        return v


def read(base):
    with open(base + ".gdx", "rb") as f:
        idx = Index(f.read())
    with open(base + ".gdt", "rb") as f:
        dat = f.read()

    page_size = idx.u32("page size")
    next_page = idx.u32("next page")
    if page_size == 0:
        raise ValueError("page size 0")
    free = [idx.u32("free pages") for _ in range(idx.u32("free count"))]
    if [signed(p) for p in free] != sorted(signed(p) for p in free):
        raise ValueError("free pages not ascending")
    entries = []
    for _ in range(idx.u32("entry count")):
        eid = idx.u32("entry id")
        length = idx.u32("entry length")
        pages = [idx.u32("entry pages") for _ in range(idx.u32("page count"))]
        entries.append((eid, length, pages))
    extras = []
    if idx.pos < len(idx.raw):
        extras = [(idx.u32("pairs"), idx.u32("pairs")) for _ in range(idx.u32("pair count"))]

    ids = [signed(e[0]) for e in entries]
    if ids != sorted(ids) or len(set(ids)) != len(ids):
        raise ValueError("entry ids not ascending and unique")
    used = {}
    lines = ["page_size %d" % page_size, "next_page %d" % next_page,
             "free" + "".join(" %d" % p for p in free)]
    data_lines = []
    for eid, length, pages in entries:
        need = -(-length // page_size)
        if len(pages) != max(need, 1):
            raise ValueError("entry %d: %d pages for %d bytes" % (eid, len(pages), length))
        if pages[0] != eid:
            raise ValueError("entry %d does not start at its id" % eid)
        for p in pages:
            if p in used:
                raise ValueError("page %d in entries %d and %d" % (p, used[p], eid))
            if p >= next_page:
                raise ValueError("page %d at or past next page" % p)
            used[p] = eid
        body = b""
        for i, p in enumerate(pages[:need]):
            chunk = min(page_size, length - i * page_size)
            start = p * page_size
            if start + chunk > len(dat):
                raise ValueError("entry %d: page %d past the end of the data file" % (eid, p))
            body += dat[start:start + chunk]
        last = pages[need - 1] if need else pages[0]
        tail_start = last * page_size + (length - (need - 1) * page_size if need else 0)
        tail = dat[tail_start:min((last + 1) * page_size, len(dat))]
        lines.append("entry %d %d pages%s tail %s" % (
            eid, length, "".join(" %d" % p for p in pages),
            "zero" if tail.count(0) == len(tail) else "dirty"))
        data_lines.append("data %d %s" % (eid, body.hex()))
    for p in free:
        if p in used:
            raise ValueError("free page %d used by entry %d" % (p, used[p]))
        if p >= next_page:
            raise ValueError("free page %d at or past next page" % p)
    if len(used) + len(free) != next_page:
        raise ValueError("pages below next page neither used nor free")
    lines += data_lines
    lines += ["extra %d %d" % kv for kv in extras]
    lines.append("data_size %d" % len(dat))
    return lines


def main():
    try:
        lines = read(sys.argv[1])
    except (ValueError, OSError) as e:
        sys.stderr.write("gdx_reader: %s\n" % e)
        return 1
    sys.stdout.write("\n".join(lines) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
