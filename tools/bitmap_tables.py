#!/usr/bin/env python3
"""The writers the picture tools share: 8-bit palette BMP files, gzip members in the form the
report library's resources are unpacked from (the Adler-32 of the content where gzip keeps the
modification time) and C++ files of byte arrays with the table that names them.

The report library's and the grid preview's button pictures are drawn when the program is built
(tools/pictures); these tools write the pixel pictures kept in the sources (cursors, grid and
edit glyphs, the register windows' built-in pictures).
"""

import os
import struct
import zlib

BACKGROUND = (255, 0, 255)  # the see-through colour of the pictures (each cell's bottom-left pixel)


def bmp_8bit(width, height, pixels):
    """An 8-bit palette BMP (BITMAPINFOHEADER, bottom-up rows)."""
    palette = []
    for row in pixels:
        for p in row:
            if p not in palette:
                palette.append(p)
    if len(palette) > 256:
        raise SystemExit("a picture has more than 256 colours")
    index = {p: i for i, p in enumerate(palette)}
    stride = (width + 3) // 4 * 4
    bits = bytearray()
    for row in reversed(pixels):
        line = bytes(index[p] for p in row)
        bits += line + b"\0" * (stride - width)
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    offset = 14 + 40 + len(table)
    header = struct.pack("<2sIHHI", b"BM", offset + len(bits), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(bits), 2835, 2835, len(palette),
                       len(palette))
    return header + info + table + bytes(bits)


def gzip_member(data, name):
    """A gzip member with FNAME set and the Adler-32 of data (big-endian) as modification time."""
    compressor = zlib.compressobj(9, zlib.DEFLATED, -15)
    deflated = compressor.compress(data) + compressor.flush()
    head = bytes([0x1F, 0x8B, 0x08, 0x08]) + struct.pack(">I", zlib.adler32(data)) + bytes([0x02, 0x03])
    tail = struct.pack("<II", zlib.crc32(data) & 0xFFFFFFFF, len(data) & 0xFFFFFFFF)
    return head + name.encode("ascii") + b"\0" + deflated + tail


def c_array(name, data):
    lines = ["const Byte %s[] = {" % name]
    for i in range(0, len(data), 16):
        lines.append("    " + ", ".join("0x%02X" % b for b in data[i:i + 16]) + ",")
    lines.append("};")
    return "\n".join(lines)


def write_resource_table(path, comment, include, table, count, arrays, entries):
    """Writes a C++ file of byte arrays and the table naming them: `table` is the element type
    and array name, `count` the name of the entry count."""
    text = "\n".join(comment + [
        "// clang-format off",
        '#include "%s"' % include,
        "",
        "namespace {",
        "",
        "\n\n".join(arrays),
        "",
        "} // namespace",
        "",
        "const %s[] = {" % table,
        "\n".join(entries),
        "};",
        "const int %s = %d;" % (count, len(entries)),
        "",
    ])
    with open(path, "w", newline="\n") as f:
        f.write(text)


def write_bitmap_table(images, save, output, comment, include, table, count, ident):
    """Writes the (name, pixels) images as 8-bit BMP files into a resource table (and, with save,
    also as files into that folder); ident(name) gives each array's C++ name."""
    arrays, entries = [], []
    for name, pixels in images:
        bmp = bmp_8bit(len(pixels[0]), len(pixels), pixels)
        if save:
            os.makedirs(save, exist_ok=True)
            with open(os.path.join(save, name + ".bmp"), "wb") as f:
                f.write(bmp)
        arrays.append(c_array(ident(name), bmp))
        entries.append('    {"%s", %s, sizeof(%s)},' % (name, ident(name), ident(name)))
    write_resource_table(output, comment, include, table, count, arrays, entries)
