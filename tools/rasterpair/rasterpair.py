#!/usr/bin/env python3
"""Writes a raster tile pair: a data file ending in "rsd" and its companion
ending in "rsx", a square pyramid of solid-colour tiles.

Data file, little-endian, offsets from the start of the file:
  header, 56 bytes at 0:
    i32 reserved, i32 reserved, f64 left, f64 top, f64 right, f64 bottom,
    i32 level count, i32 bits per pixel (8 or 24), i32 tile size,
    i32 coordinate kind (1 degrees, 2 metres)
  level records, 56 bytes each, the first at 56, finest level first:
    i32 level number, i32 unused, f64 x units per pixel, f64 y units per
    pixel, i32 root node offset (read from the last record only), i32
    unused, i32 next record offset (0 ends the chain), 20 bytes unused
  node records, 72 bytes each, one per tile, the coarsest level's single
  tile named by the last level record:
    i32 unused, u32 image offset in the companion, u32 image length,
    3 x i32 unused, f64 left, f64 top, f64 right, f64 bottom,
    4 x u32 child node offsets (0 none)
Companion file: the encoded tile images at the offsets the nodes give.

Level k (0 the finest) has 2^(levels-1-k) tiles a side, each `tile` pixels
square and `resolution` x 2^k map units a pixel. The children of a tile are
the four tiles under it, stored top-left, top-right, bottom-left,
bottom-right.

With --tiles the tiles are not solid: each is the PNG file
<level>-<row>-<column>.png of that folder, taken as it is.

Standard output lists what was written, one record a line, so that tests
can find and change single fields:
  level NUMBER OFFSET
  node LEVEL ROW COLUMN OFFSET IMAGE_OFFSET IMAGE_LENGTH COLOUR
COLOUR is the tile's colour as six hex digits RRGGBB (grey tiles repeat
their grey level); "-" for a tile taken from a file.
"""

import argparse
import struct
import sys
import zlib

HEADER_SIZE = 56
LEVEL_SIZE = 56
NODE_SIZE = 72


def png(side, bits, colour):
    """One solid tile as PNG: grey (colour type 0) or RGB (colour type 2)."""
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    if bits == 8:
        pixel, colour_type = bytes([colour & 0xFF]), 0
    else:
        pixel, colour_type = bytes([colour >> 16, (colour >> 8) & 0xFF, colour & 0xFF]), 2
    raw = (b"\x00" + pixel * side) * side
    head = struct.pack(">IIBBBBB", side, side, 8, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def bmp(side, bits, colour):
    """One solid tile as a bottom-up BMP: 8 bits with a grey table, or 24."""
    if bits == 8:
        table = b"".join(bytes([i, i, i, 0]) for i in range(256))
        row = bytes([colour & 0xFF]) * side
    else:
        table = b""
        row = bytes([colour & 0xFF, (colour >> 8) & 0xFF, colour >> 16]) * side
    row += b"\x00" * (-len(row) % 4)
    pixels = row * side
    start = 14 + 40 + len(table)
    info = struct.pack("<IiiHHIIiiII", 40, side, side, 1, bits, 0, len(pixels), 0, 0,
                       256 if bits == 8 else 0, 0)
    return struct.pack("<2sIHHI", b"BM", start + len(pixels), 0, 0, start) + info + table + pixels


def tile_colour(number, bits):
    """Distinct colours for tiles 0, 1, 2, ...; never black."""
    if bits == 8:
        return 0x010101 * (30 + (number * 37) % 200)
    return (number * 0x3A5F1D + 0x204060) & 0xFFFFFF


def write_pair(path, levels, tile, bits, kind, left, top, resolution, extent, encode, tiles=None):
    side = tile * resolution * 2 ** (levels - 1)
    if extent is None:
        extent = (left, top, left + side, top - side)
    companion_path = path[:-3] + "rsx"

    # Nodes in pre-order from the root, so every offset is known up front.
    nodes = []

    def visit(level, row, column):
        nodes.append((level, row, column))
        if level > 0:
            for dr, dc in ((0, 0), (0, 1), (1, 0), (1, 1)):
                visit(level - 1, 2 * row + dr, 2 * column + dc)

    visit(levels - 1, 0, 0)
    first_node = HEADER_SIZE + LEVEL_SIZE * levels
    offset_of = {key: first_node + NODE_SIZE * i for i, key in enumerate(nodes)}

    data = bytearray(struct.pack("<ii4d4i", 0, 0, *extent, levels, bits, tile, kind))
    layout = []
    for k in range(levels):
        at = HEADER_SIZE + LEVEL_SIZE * k
        units = resolution * 2 ** k
        last = k == levels - 1
        data += struct.pack("<iiddiii20x", k, 0, units, units,
                            offset_of[nodes[0]] if last else 0, 0, 0 if last else at + LEVEL_SIZE)
        layout.append("level %d %d" % (k, at))

    companion = bytearray()
    for number, (level, row, column) in enumerate(nodes):
        units = tile * resolution * 2 ** level
        if tiles is None:
            colour = "%06X" % tile_colour(number, bits)
            image = encode(tile, bits, tile_colour(number, bits))
        else:
            colour = "-"
            with open("%s/%d-%d-%d.png" % (tiles, level, row, column), "rb") as f:
                image = f.read()
        children = [0, 0, 0, 0]
        if level > 0:
            children = [offset_of[(level - 1, 2 * row + dr, 2 * column + dc)]
                        for dr, dc in ((0, 0), (0, 1), (1, 0), (1, 1))]
        x, y = left + column * units, top - row * units
        data += struct.pack("<iIIiii4d4I", 0, len(companion), len(image), 0, 0, 0,
                            x, y, x + units, y - units, *children)
        layout.append("node %d %d %d %d %d %d %s" % (level, row, column, offset_of[(level, row, column)],
                                                      len(companion), len(image), colour))
        companion += image

    with open(path, "wb") as f:
        f.write(data)
    with open(companion_path, "wb") as f:
        f.write(companion)
    return layout


def main():
    parser = argparse.ArgumentParser(description="Writes a raster tile pair of solid tiles.")
    parser.add_argument("path", help="the data file; its name ends in rsd")
    parser.add_argument("--levels", type=int, default=3)
    parser.add_argument("--tile", type=int, default=256, help="tile side in pixels")
    parser.add_argument("--bits", type=int, choices=(8, 24), default=24)
    parser.add_argument("--kind", type=int, default=1, help="coordinate kind")
    parser.add_argument("--origin", type=float, nargs=2, metavar=("LEFT", "TOP"),
                        help="left and top of the tiles (default 0 and the image's height)")
    parser.add_argument("--resolution", type=float, default=1.0,
                        help="map units per pixel of the finest level")
    parser.add_argument("--extent", type=float, nargs=4, metavar=("LEFT", "TOP", "RIGHT", "BOTTOM"),
                        help="the header's extent (default the tiles')")
    parser.add_argument("--format", choices=("png", "bmp"), default="png")
    parser.add_argument("--tiles", help="a folder of PNG tiles <level>-<row>-<column>.png to use")
    args = parser.parse_args()
    if not args.path.lower().endswith("rsd") or args.levels < 1:
        parser.error("the data file's name ends in rsd, and a pyramid has a level")
    left, top = args.origin or (0.0, args.tile * args.resolution * 2 ** (args.levels - 1))
    encode = png if args.format == "png" else bmp
    layout = write_pair(args.path, args.levels, args.tile, args.bits, args.kind, left, top,
                        args.resolution, tuple(args.extent) if args.extent else None, encode,
                        args.tiles)
    sys.stdout.write("\n".join(layout) + "\n")


if __name__ == "__main__":
    main()
