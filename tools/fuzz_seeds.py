#!/usr/bin/env python3
"""Writes the seed corpus of the file-reader fuzz targets into tests/fuzz/corpus/<reader>/:
small valid files made with Pillow, and the damaged files that once made a reader crash, hang,
read past its buffer or allocate gigabytes (kept so they stay fixed)."""
import io
import os
import struct
import zlib

from PIL import Image

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'fuzz', 'corpus')


def put(reader, name, data):
    folder = os.path.join(ROOT, reader)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(data)


def pillow(image, fmt, **options):
    buf = io.BytesIO()
    image.save(buf, fmt, **options)
    return buf.getvalue()


def sample(mode, size=(13, 7)):
    im = Image.new(mode, size)
    im.putdata([((x * 37 + y * 11) % 256) if mode in ('L', 'P') else
                ((x * 37) % 256, (y * 31) % 256, ((x + y) * 17) % 256)
                for y in range(size[1]) for x in range(size[0])])
    return im


def png_chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))


def png(width, height, depth, colour, *chunks):
    ihdr = png_chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, depth, colour, 0, 0, 0))
    return b'\x89PNG\r\n\x1a\n' + ihdr + b''.join(chunks) + png_chunk(b'IEND', b'')


def bmp(offset, header_size, width, height, bits, compression, colours, rest, file_size=None):
    info = struct.pack('<IiiHHIIiiII', header_size, width, height, 1, bits, compression, 0, 3780, 3780,
                       colours, 0)
    size = file_size if file_size is not None else 14 + len(info) + len(rest)
    return b'BM' + struct.pack('<IHHI', size & 0xFFFFFFFF, 0, 0, offset) + info + rest


# GIF
put('gif', 'palette.gif', pillow(sample('P'), 'GIF'))
put('gif', 'interlaced.gif', pillow(sample('P', (9, 17)), 'GIF', interlace=True))
frames = [sample('P'), sample('P').rotate(180)]
put('gif', 'animated.gif', pillow(frames[0], 'GIF', save_all=True, append_images=frames[1:], loop=0))
# A 51-byte file whose one frame is 49924 × 1217 pixels with almost no data: writing it back once
# took half a minute in the encoder.
huge = (b'GIF89a' + struct.pack('<HHBBB', 8, 8, 0x80, 0, 0) + b'\x00\x00\x00\xff\xff\xff' +
        b',' + struct.pack('<HHHHB', 0, 0, 49924, 1217, 0) + b'\x02\x02\x44\x01\x00;')
put('gif', 'huge-frame.gif', huge + b'\x00' * (51 - len(huge)) if len(huge) < 51 else huge)


def lzw_run(code_size, limit):
    """LZW data (code size byte, sub-blocks, terminator) of one long run of pixel 0: after the clear
    code and a literal, each code names the entry the decoder adds next, one pixel longer each time,
    until the codes fill about `limit` bytes."""
    clear = 1 << code_size
    codes, width, next_free = [(clear, code_size + 1), (0, code_size + 1)], code_size + 1, clear + 2
    while sum(w for _, w in codes) < 8 * limit and next_free < 4096:
        codes.append((next_free, width))
        next_free += 1
        if next_free >= (1 << width) and width < 12:
            width += 1
    codes.append((clear + 1, width))
    bits = 0
    count = 0
    data = bytearray()
    for code, w in codes:
        bits |= code << count
        count += w
        while count >= 8:
            data.append(bits & 0xFF)
            bits >>= 8
            count -= 8
    if count:
        data.append(bits & 0xFF)
    blocks = b''.join(bytes([len(data[i:i + 255])]) + bytes(data[i:i + 255]) for i in range(0, len(data), 255))
    return bytes([code_size]) + blocks + b'\x00'


# A 579-byte file whose logical screen is 13 × 7 and whose one frame of 10280 × 11304 pixels lies at
# (9508, 9509), wholly beyond it: it was once decoded in full (116 M pixels, 357 MB with the
# re-encode).
beyond = (b'GIF89a' + struct.pack('<HHBBB', 13, 7, 0x80, 0, 0) + b'\x00\x00\x00\xff\xff\xff' +
          b',' + struct.pack('<HHHHB', 9508, 9509, 10280, 11304, 0))
beyond += lzw_run(2, 579 - len(beyond) - 8)
beyond += b';'
put('gif', 'frame-beyond-screen.gif', beyond)

# PNG
put('png', 'rgb.png', pillow(sample('RGB'), 'PNG'))
put('png', 'grey.png', pillow(sample('L'), 'PNG'))
put('png', 'palette.png', pillow(sample('P'), 'PNG', transparency=3))
put('png', 'interlaced.png', pillow(sample('RGBA'), 'PNG', optimize=False))
rows = zlib.compress(b'\x00\x1b')
put('png', 'grey2-trns.png', png(4, 1, 2, 0, png_chunk(b'tRNS', b'\x00\x03'), png_chunk(b'IDAT', rows)))
put('png', 'grey2-trns-beyond.png', png(4, 1, 2, 0, png_chunk(b'tRNS', b'\x74\x45'), png_chunk(b'IDAT', rows)))
# 68 bytes promising 11585 × 11585 16-bit RGBA: over a gigabyte of planes.
put('png', 'huge-planes.png', png(11585, 11585, 16, 6, png_chunk(b'IDAT', zlib.compress(b'\x00'))))

# BMP
put('bmp', 'rgb24.bmp', pillow(sample('RGB'), 'BMP'))
put('bmp', 'palette8.bmp', pillow(sample('P'), 'BMP'))
put('bmp', 'header-size-wraps.bmp', bmp(0, 0xFFFFFFF2, 2, 2, 24, 0, 0, b'\x00' * 16))
put('bmp', 'offset-zero-short-palette.bmp', bmp(0, 40, 2, 2, 8, 0, 1, b'\x01\x02\x03\x00'))
put('bmp', 'bitfields-24.bmp', bmp(0, 40, 2, 2, 24, 3, 0, b'\xff' * 28))
put('bmp', 'rle-65535.bmp', bmp(0, 40, 65535, 65535, 8, 1, 1, b'\x00\x00\x00\x00\x00\x01'))
put('bmp', 'size-4gb.bmp', b'BM\xff\xff\xff\xff\x00\x00\x00\x00\x1a\x00\x00\x00')

# JPEG
jpeg = pillow(sample('RGB', (16, 16)), 'JPEG', quality=80)
put('jpeg', 'rgb.jpg', jpeg)
put('jpeg', 'grey.jpg', pillow(sample('L', (16, 16)), 'JPEG'))
put('jpeg', 'truncated.jpg', jpeg[:len(jpeg) // 2])

# XML
decl = b'<?xml version="1.0" encoding="utf-8" standalone="no"?>'
put('xml', 'report.xml', decl + b'<report a="1"><page ld="0"><band t="10"/></page><memo>hi</memo></report>')
put('xml', 'blanks.xml', decl + b'<r><a x="1" /  ><b   y="2"  /></r>')
put('xml', 'markers.xml', decl + b'<r><a x="1" ld="0" ld="0"/><c ld="0"x="1" LD="0"/></r>')
put('xml', 'slash-name.xml', decl + b'<r><a/ x="1"></a></r>')
put('xml', 'comment.xml', decl + b'<!-- x ---><r><!-- <c> --><c/></r>')

# Ini
put('ini', 'config.ini', b'[config]\r\nds=data\\\r\nibak=1\r\n; note\r\n[Other]\r\nk = v\r\n')
put('ini', 'two-boms.ini', b'\xef\xbb\xbf\xef\xbb\xbf; note\r\n[config]\r\nds=x\r\n')
put('ini', 'gbk.ini', b'[\xd6\xd0]\nName=\xd6\xd0\n')
put('ini', 'lf-and-cr.ini', b'[config]\rds=a\nx=\r\n[config]\nds=b')

# Workbooks of the house import (written with tools/xls_workbook.py, as the tests' fixtures are)
import subprocess
import json

TOOLS = os.path.dirname(os.path.abspath(__file__))


def xls(description):
    out = os.path.join(ROOT, 'workbook', 'made.xls')
    os.makedirs(os.path.dirname(out), exist_ok=True)
    subprocess.run(['/usr/bin/python3', os.path.join(TOOLS, 'xls_workbook.py'), '--json', out],
                   input=json.dumps(description).encode(), check=True)
    with open(out, 'rb') as f:
        data = f.read()
    os.remove(out)
    return data


with open(os.path.join(TOOLS, '..', 'app', 'sample.xls'), 'rb') as f:
    sample_xls = f.read()
put('workbook', 'sample.xls', sample_xls)
put('workbook', 'truncated.xls', sample_xls[:3000])
put('workbook', 'two-sheets.xls', xls({'sheets': [
    {'name': '房屋', 'rows': [['小区名称', '建筑面积', '入住日期', None], ['阳光小区', 85.5, {'date': '2021-05-01'}, '']]},
    {'name': 'Sheet2', 'rows': [[1, 2.25, 'x']]}], 'password': False}))
put('workbook', 'password.xls', xls({'sheets': [{'name': 'p', 'rows': [['a']]}], 'password': True}))

# Texts for the code pages: UTF-8 of every kind of character (each also read as bytes of page 936)
put('codepage', 'ascii.txt', b'Room 3-101, tab\t~')
put('codepage', 'chinese.txt', '房产住户 业主姓名 €·…№①'.encode())
put('codepage', 'grows.txt', 'Repair ☂ 4 Ελληνικά Ωμέγα Ü ï ö e\u0301 ✈ 가 刘䶮 𠀀 😀 abc'.encode())
put('codepage', 'invalid-utf8.txt', b'\xff\xfe a \x80\xbf \xc0\xaf \xe4\xb8 \xed\xa0\x80 \xf4\x90\x80\x80 \xf0\x9f')
put('codepage', 'gb18030.txt', '中文 ☂ 😀 䶮 €'.encode('gb18030') + b' \x82\x35\x8f \xd6')
put('codepage', 'utf16.txt', '中a😀'.encode('utf-16-le') + b'\x00\xd8')
# A private-use character neither CP936 nor GB18030 writes (it becomes '?').
put('codepage', 'unwritable-private-use.txt', b'2\xee\xa0\x96')
# A tag character (U+E000B), which glibc's CP936 drops without a word: written as GB18030 and kept.
put('codepage', 'tag-character.txt', b'\xff\xfe a\x80\xbf\xaf\x90\x80   \xb8 \xf3\xa0\x80' + b'\x8b' * 21 +
    b' \xe4\x90\x80% \xf0\x9f')

# Stored grid layouts: per line field name|caption|width|visible|read-only|alignment|format|footer value|footer type
put('gridcolumns', 'stored-layout.txt', '\n'.join([
    'F_code|房间编号|80|1|0|1|||0', 'F_name|业主姓名|120|1|1|0||合计|1', 'F_price|单价|70|1|0|2|#,##0.00|合计|2',
    'F_area|建筑面积|2147483647|1|0|2|0.00||2', 'F_date|日期|-7|0|0|9|yyyy-mm-dd||0', '|无字段|50|1|0|0|||0',
    'F_flag|标志|2000000|1|0|1|||0']).encode() + b'\n')
put('gridcolumns', 'one-column.txt', 'F_code|房间编号|80|1|0|1|||0\n'.encode())

# Data set filters; the nested ones once overflowed the stack
put('datasetfilter', 'and-or.txt', b"F_kind = 1 and (F_name like 'W%' or F_price > 5)")
put('datasetfilter', 'date-not-null.txt', b'F_date >= #2026-03-01# and not F_flag = True and F_name is not null')
put('datasetfilter', 'in-list.txt', "F_kind in (1, 2, 'x') or [F_name] = \"阳光%_*?\"".encode())
put('datasetfilter', 'compare.txt', b'F_qty <> 2 or F_price <= 10.5 or F_count != 3')
put('datasetfilter', 'nested-25000.txt', b'(' * 25000 + b'F_kind = 1' + b')' * 25000)
put('datasetfilter', 'not-chain.txt', b'not ' * 25000 + b'F_kind = 1')

# Variables files (an empty text once read back as Null) and style sheets
put('variables', 'categories.xml', '''<?xml version="1.0" encoding="utf-8"?>
<variables>
  <item Name=" 收费"/>
  <item Name="Total" Value="SUM([vrDM.&#34;F_amount&#34;])"/>
  <item Name="Rate" Value="3.5"/>
  <item Name="Empty" Value=""/>
  <item Name=" Dates"/>
  <item Name="From"/>
</variables>
'''.encode())
put('stylesheet', 'sheet.xml', '''<?xml version="1.0" encoding="utf-8"?>
<stylesheet>
  <style Name="收费">
    <item Name="Heading" Color="255" Font.Name="宋体" Font.Height="-13" Font.Style="1" Frame.Typ="15" Frame.Color="16711680"/>
    <item Name="Body" Color="536870911" Font.Charset="134"/>
  </style>
  <style Name="Plain">
    <item Name="Heading"/>
  </style>
</stylesheet>
'''.encode())
put('stylesheet', 'style-file.xml', '''<?xml version="1.0" encoding="utf-8"?>
<style Name="单据">
  <item Name="Title" Color="65535" Font.Name="黑体" Font.Height="-20" Frame.Typ="15" Frame.Width="2"/>
</style>
'''.encode())

# Band layouts: the bytes are the choices the target builds a layout from (tests/fuzz/FuzzBandLayout.cpp):
# none (the smallest of everything), all the largest, and two rows of spread choices.
put('bandlayout', 'smallest.bin', b'')
put('bandlayout', 'largest.bin', bytes([255] * 160))
put('bandlayout', 'spread.bin', bytes((i * 37 + 11) % 256 for i in range(160)))
put('bandlayout', 'alternating.bin', bytes((0xAA if i % 2 else 0x55) ^ (i * 7 % 256) for i in range(160)))
# Nine rows in three cells a row of 237 units with gaps of 18 on a page 718 units wide: the third
# cell's text stood at 515..742, off the page's right edge.
put('bandlayout', 'cells-a-row-wider-than-the-page.bin', bytes.fromhex('48485375649a4c040e0ae645bf1bf890dd5e0f3c5c2973'))
# Rows kept with their child bands, each with a subreport whose rows split beside it: a split of the
# subreport's rows must not move the kept row from under them (a row's text lay over the group
# footer's).
put('bandlayout', 'subreport-rows-beside-a-row-kept-with-its-child.bin', bytes.fromhex(
    '4bce243c1abaf58280c60cf9a4ac2dae43fdebb29bac69b2986d096e0f583c7d03961d54e35838b6048f152454823c2ebfb67bb4a0977e070974cae6fc5e6a08a48e0140e83251f2281bf74b244cac8634d95a052ce8678f8743d900fd56835498f6e1bb28dbf29297b4fdf7f70ee9ca79da77c9de25e1c1a634638df21553d7ba0cc607921325346c73aa03'))
# The same with rows that may split: a subreport's row that did not fit beside its kept row split
# under the block moved along, and the row lay over the group footer.
put('bandlayout', 'subreport-rows-beside-a-split-row-kept-with-its-child.bin', bytes.fromhex(
    '5d7527f50e487870bcffc6c13fc980efe38cb521ba8c5848fc203ee51671a1eeacd4452fd79a10a430fd8550ba0a5ece66a66e3a35c43d8b6c102117791e88c9f62c39e04ef461c54f7dff1b9e58cd8ff8d3b28512fc76d03352684499218705542e1f36cc05f9326ff6d95773a2846aa2b2b023c0a2ab5f'))
# A kept group header over rows of cells that do not fit under it: the row moved on alone and
# left the header at the page's foot.
put('bandlayout', 'kept-header-over-a-row-of-cells.bin', bytes.fromhex('79fe9bafc13f1f229d356ffb23b46aa97b3015500040d51cf19370bf9e420b91846943513a17421f2ba06f'))
# A kept group header over rows that start pages: the header stood alone at a page's foot.
put('bandlayout', 'kept-header-over-rows-starting-pages.bin', bytes.fromhex('9db74bc69094ad49e62d1fa692650367079c874c5b2d214288e32118235bdd35440fe1fe2602becae2f1bdab'))
# A kept group header over a row with a subreport beside it: the header stood alone at a page's
# foot.
put('bandlayout', 'kept-header-over-a-row-with-a-subreport.bin', bytes.fromhex(
    '753184b3f8d2825227eb80ede01791e11b5fe9a40285406c3b7b651efbbdd9df60a1796b2a1bf340669d9bd03a5a1e02b655308edd0528e1f51281c5cc9ef064c532071b87f613ee9ee6dfcb6e467fec8778261177d4cdf47b76795a8b58521964ee3b0b9d3626f3be8f2fcea4e584d49d9f0d8a7dae330377a200f3e0ca2f8cf40c'))
# A kept group header over rows of cells under a header printed again: the header's block moved on
# with the row though the header printed again left the two no room there, and the row printed
# nothing.
put('bandlayout', 'kept-header-over-cells-under-a-header-printed-again.bin', bytes.fromhex(
    'b5978000f7002f62000000000000e700004100c6380000000067a100e000d3006300005d29000000000000ba00008c5d0000da00170000000000000800c9000000002b00a400c700000000ef00080000414e008b00005c'))
# A kept group header within rows of cells kept together that fit on no page: the whole block stayed
# where it was, and the header with it, alone at the page's foot.
put('bandlayout', 'kept-header-within-kept-rows-of-cells.bin', bytes.fromhex(
    '1a107c007300c4000000000000c5006d0033006e0000d52f00ff00ecdb000000000000260000bd000000003e'))
# A kept group header over rows of cells starting pages under a stretched column header: the next
# page's room was judged with the column header as high as the layout has it, and the header stayed.
put('bandlayout', 'kept-header-over-cells-starting-pages-under-a-stretched-header.bin', bytes.fromhex(
    '19a42b000000650008dbb500000000b30000cf9113009df400004700005d000000290000c9001bcb0000f9'))
# A kept group header over a row kept with its subreport, whose rows run on to the next page: the
# header stayed alone at the top of the first page.
put('bandlayout', 'kept-header-over-a-row-kept-with-its-subreport.bin', bytes.fromhex(
    '514e00050076000000000000002100a16f0006cf00000000006b007fb000c7000000dd000000000000000000005100bf00370000000059000000000009000000009d280019000049000038a9'))
# A kept group header over a row taller than the page whose text begins below the room left under
# the header: the header moved on with the row, which found no more room there, and was left out.
put('bandlayout', 'kept-header-over-a-row-beginning-below-its-room.bin', bytes.fromhex(
    'dff40000000100290000942a00f9000091d97100eb45000019330052000000009d0300000000001c00c5eb0000730000320000000000d20009000000000093007c0000720000270000c3'))
# A row kept with its subreport under a kept group header that begins the page, the subreport's rows
# running on to the next page: the row's block moved on and left the header alone at the page's foot.
put('bandlayout', 'kept-header-beginning-a-page-over-a-row-with-a-subreport.bin', bytes.fromhex(
    '07dddbb9375dcc1e241c03f7540127c90147e8ee0cf4672b387aada1df8044afc706514c60e43a51811636dc80831c471956ba12fe2058a20702dffd39b07d2fa3569ce1b24e35d6ce455696b0965b9e507af802b3a02805dcb14af9dec430'))
# Rows kept together, their block beginning the page under a group header that leaves the first row
# too little room: the row, which may not split, was cut to that room and printed nothing.
put('bandlayout', 'rows-kept-together-under-a-header-beginning-their-block.bin', bytes.fromhex(
    'f865966f89617d587b22181639575706218bd6feeb5532fa98e55d829cdbb4c5dfcec49bfd5cdb945ae354a91a54fe2172d913bd047ea64099d62332e96a921a46681064'))
# A row that may split, none of which fits at the page's foot, whose text's box is lower than a line
# of it: the next page held it whole, but its text took no line in the room left, and it was left out.
put('bandlayout', 'row-whose-text-box-is-lower-than-its-line.bin', bytes.fromhex(
    '4ab11bfaf92feee32c8426df19a34d9e8003ba0c1840cdadacfaa78dbe20dc0319b2e7a6adbb817e8c3c5e60ec1a9840'
    '117ee2cba8a0101cdd4248da66f6dc7ba7c50343bc1701d97577a49e37f4f3f232b96b04634c3bba3c2e374da4ceb37c8b57a15e14a30c52a7c1e247194baf878a'))
# Rows of cells with a sum reaching past its column: the cells took the sum's width and fewer went
# a row, and nothing said so.
put('bandlayout', 'cells-with-a-sum-past-their-column.bin', bytes.fromhex(
    'e8409e2ecb8124a0d6feb9044c27f88fd5d4bc56f577a363bb3a6080e20988aed8f8f67eb88c8da413c64bcbc7aea317b957535428395058566e8cbf660cf65c5bfa14'))
# A kept group header at the foot of a page whose footer prints nothing there (taller than the room
# the page leaves it), over rows of cells: the footer's room is the engine's all the same, and the
# header and the row fit there together on no page.
put('bandlayout', 'kept-header-over-cells-above-a-footer-printing-nothing.bin', bytes.fromhex(
    '63fec2874a0db501597b6b5de7e721db5417e7a3d1386deecfbd76931eeb1241318eaea15c78a364143eaf80323a3771'
    'da2cfa516715a5afcdc54625f3ff00d41289f3ceffa1cc43debe1a71d46ff0ff56e09361f724b82d8987766a0745e421'
    'a53fa5fadbc775a8e08c7bec166c5d518a61355532345d4f9595aab1a512390ba448054aeb5380b1d7dbdc'))
# A kept group header ending a page, its row on the page where the run stopped before the footer:
# the row's room there still ends above the footer's.
put('bandlayout', 'kept-header-over-a-row-on-the-page-the-run-stopped-on.bin', bytes.fromhex(
    '3f813e7c93404b02b036b3f52683f4d7fa8fca01363951f9f1e9afb3354dd8cd20713b84c572a87602a853825484ff9a'
    '9febba1c6f21f9d5cc9ccfe591490647d164a8db290b6202e5425403c8b91f21eb16e23b27602a57685e0bdbe1908a56'
    'ce7231dd4166fa08aa90314135292d99'))
# A kept group header of no height over stretched rows taller than any page's room: each row was cut
# and printed lower than its text begins, and goes with no header.
put('bandlayout', 'empty-kept-header-over-stretched-rows-cut-to-the-room.bin', bytes.fromhex(
    '9422b39b708ad5fb6dd37def94a7095d2ec213533c53ed276367a7c6f276f5e4948fda01b8294655de2f0f6b9cf22dc0'
    '46e5a2e84d56de4e0ece0ac12fa2575063b4b7c9bf89f98f3dbc8bb4019060adf96eb99d06ec207c020682550f'))
# A header printed again leaving the rows of cells (detail rows under them) no room, each row
# starting a page: the header went missing from the page a row opened, and that row printed there
# while the first had been left out.
put('bandlayout', 'header-printed-again-over-rows-starting-pages.bin', bytes.fromhex(
    '2c11925b162fc08bc52000df310f9954abb42735566bed493ead912376dd805d66662a45b7bc9ffffcaf61437aa03bf0'
    'd0569049ec640ee065354601534bfc59d12fbd6f0f50c6a14a01240d281df19673'))
# A column header under the page header of every page but the first, taller than the room left it
# there and cut to nothing: it took no room there, and rows cut on the first page printed whole on
# the next ones.
put('bandlayout', 'column-header-cut-to-nothing-after-the-first-page.bin', bytes.fromhex(
    '9d431d49ae1dce90b1e4a275690c27e46b53b8f8249d49eca26cfeeec403080ab08dcf7fd9767b65582ecff37721defe'
    '5686ab2079286380c12288ba57c4ee9f357dc5c20664f9f98f94ce11202d85c1e5708435f775adbf297509c1a19bf581'
    'dc3f0f4dbe769bb7911108f8047ebb643ab5a57647d1a21af06db86c26b1400da2a2b4613c352fe12ab6'))
# A kept group header within rows kept together, at a page's foot: header, row and the rows above
# fit on a page, but not under the next page's column header, and the whole block went back, the
# header alone at the page's foot. The header goes on with its row, the rows above it stay.
put('bandlayout', 'kept-header-within-kept-rows-going-back-whole.bin', bytes.fromhex(
    'dff40000000100290000942a00f9000091d97100eb4500001933003b000000009d0300f6ffffff1cfec4eb3f00520000'
    '320000000000d20009000000000093007c00007221990000e06200300000270000c3'))
# A kept group header printed again, cut to a room that held none of it, moved on with its row of
# cells: the next page left it out for the block, which held nothing, and the row printed there
# though the rows before, under the header, had found no room.
put('bandlayout', 'kept-header-cut-to-nothing-moved-with-its-row.bin', bytes.fromhex(
    '63fec2874a0db501597b6b5d28e75d28e7e721db5417e7a3d1386deecfbd76931eeb1241318eaea15c78a364143eef80'
    '323a3771da2cfa5167153dafcdc54625f3ff00d41289f3ceffa1cc43debe1a6c5d51fffffffffffffffffff0ffb0e093'
    '61f724b82d8987766a0745e421a53fa5fadbc775a8e08c7bec2d8a61325532343137547673437573746f6d5661726961'
    '626c65dbdc'))
# A group header with no object, taller than the page's room, over rows of cells: printed again it
# took the room whole and its rows found none, printed in parts it took none and they printed.
put('bandlayout', 'header-without-objects-split-over-rows-of-cells.bin', bytes.fromhex(
    '55ad5bbf49ffffffffff6869632d5735264bfffd5f70007672466f6f746572eb1de5036d95'))
# The same with the header cut to the room under a page header it fits on no page with its row:
# a row printed from the top of a page after rows left out under the header printed again.
put('bandlayout', 'header-without-objects-cut-over-rows-of-cells.bin', bytes.fromhex(
    '79fe9b00002f00220100c3ecb29d3257390200406000006ffb395476734463706f70677346756e6374696f1f2ba06f'))
# A kept group header printed again that fills the page's room over rows of cells that start pages:
# rows left out under it, a later one printed on a page where it was left out.
put('bandlayout', 'header-printed-again-filling-the-page-over-cells.bin', bytes.fromhex(
    'e8409e2ecb8124a0d6feb904414141414141414120e2072cfe25486d486d925b57a345bd4b55ad5bbf49897f9b996feb'
    'ad5b474747474747472447474747474747474747faffffffffffff7f47474747474747474747474747474747474747cb'
    'c7aea317b9575354ffffff4747474747474747474726475bfa14'))
# Rows that split under a group header printed again, taller than the page, its text at its top:
# printed again it was cut to the page's room and took it whole, and the rest of a row, its child
# band and the next row found none, though rows printed under the header where it began.
put('bandlayout', 'header-printed-again-with-an-empty-rest-over-split-rows.bin', bytes.fromhex(
    'f865ffffffffffffff1dffffffffff222ddb3fc909ffffffff06ff80a5caef14305e83a8cd0ab08dcf7fd976417b6558'
    '2ecff37721defe5600000000000000000000000086ab2079289c80c122ff01000005ffffffffffffff08080808ffffff'
    'ffffffffffffffffffffffffffffffffffffffffffffff01ffffffffffffffff181638575706ffffffffff218bd6feeb'
    '5532fa98ffffffe55d9cffffff9c'))
# A kept group header printed again under a page header, its text below the room left it: cut to
# nothing it took that room whole, and the row under it was left out, while the next group's
# header, cut to nothing as well, took none and its row printed.
put('bandlayout', 'header-printed-again-cut-to-nothing.bin', bytes.fromhex(
    '4ab11bfaf92fee3b2c8426df194d696e6728666f72a785be20dc03195b8b57a15e14a30c52a7c1e2f3f0caf247194baf878a'))
put('bandlayout', 'header-printed-again-cut-to-nothing-over-cells.bin', bytes.fromhex(
    '3f813e7c93b0f5b3400a364b2683f4d7fa8fca01373451f9f1e9313454767331345476417272617948656c708a906556'
    'ce7232dd4123fa08aa90314135292d99'))
# A group header printed again whose text fills the page's room: the rows under it have no room
# there and are counted in the error list, though the next group's rows print under its header
# printed first, in parts over pages.
put('bandlayout', 'header-printed-again-filling-the-room-over-rows.bin', bytes.fromhex(
    '07385476725265706f7274436f6dafc706514c60e43a51811636dc80831cb9375dcc4054000000000000feffffffe8ee'
    '0cf4672b387aada1df80444c6051ffe8ee0cf4672b387aada1df80444c6051c7af365116063a81e4dc857c1c471956ba'
    '471956ba12feec309840117eb96b04634cba3b9ce1b28cbed6ce455696b0965b9e507af802b3a02805dcb14af9ffffff'
    'ff6236ffffffffffffffdec430'))
# A kept group header beginning the page under the page header, printed again on the next, over
# rows of cells taller than any page's room: the row went on alone, cut there all the same, and the
# header stood alone at the page's foot.
put('bandlayout', 'kept-header-beginning-the-page-over-cells-taller-than-the-room.bin', bytes.fromhex(
    '55ad5bbf49897f9b6d9513e701f137c325dd2b2fd939cf0bfd05e317916187a9a95fbb4db52fffffffff222ddb3fc909'
    'ffffffffffbb5fa9a95fbb4db52ffffffffffffffdffec11d25b90a5caef14310000000000000001cdc909ff1bed1593'
    '678171b7e2a55dabaff3'))
# A header with no object cut to the room left at a page's foot, which it takes whole: the page held
# nothing of its own, and the group header and the first row were cut to nothing there, though
# they fit on the next page, where the next row printed.
put('bandlayout', 'header-without-objects-taking-the-last-room.bin', bytes.fromhex(
    '63fec2874a0db501597b6b5de7e744468000000021db5417e7a307d1386d313054436f44464b616953686f2d53426d70'
    '6f44464b616953686f2d53426e656e74a15c78a364143eaf80be1a71d46ff0ff56e09361f724b82d8987766a0745e421'
    'a53fa5fadbc775a8e08c6c5171d46ff0ff56e09361f724e421a53fb82d8987766a0745e421f50dfb1fe99f698da53f4a'
    'eb5380b1d7dbdc000062e000009a43'))
# A kept group header over a row of cells taller than the next page's room, found after the header
# printed again took what of it printed: the row went on alone, and the header stood alone.
put('bandlayout', 'kept-header-over-cells-moved-on-alone.bin', bytes.fromhex(
    '55ad5bbf49897f9b6d9513e701f1349d9b6d9513e701f1349d6bffffff7fcb3dc523d7d121c733f50dfb1fe99f698d7b'
    '75b347a15157a36bef19f90fcb3dc523d7d121c733f50dfb1fe99f698d7b75b347a15157a32abd4b8f79996f3a1de503'
    'f731c127d3d52ddb3fc909ff1bed1593678171b700000000000000808b7d85639711e107f3'))
# A kept group header of no height (nothing of it printed) at a page's foot, over a row of cells
# taller than the room any page leaves it under the headers printed again: the row went on alone,
# to be cut there all the same, and the header stood alone at the foot. It goes along with the row.
put('bandlayout', 'empty-kept-header-over-cells-cut-on-every-page.bin', bytes.fromhex(
    '55ad5bbf49897f136df195e79b01370b000000000000000bfd058949bfe31791618773b5ffffffffffffffffffffffff'
    'ffffffffffff73b5ffffffffffffffffffffffffffffffffffffffffffffff4dba5fdd25c337f101e713956d9b7f8949'
    'bf5bad5553a741b17783659d6bef19f90fcb3dc523dbd121c733f50dfb1fe9629f7b8d75b347d52ddb3fc909ff1b4d69'
    '6e6728666f722049534f313036343629639711e107f3'))
# A kept group header beginning the page's own bands over a row of cells taller than the room
# the next page leaves it, whose text lies below the room left under the header: the row was cut
# to that room, as "cut there as here", and printed nothing of its text, while the next page,
# without the header, holds it. It goes on alone (header and row fit on no page together).
put('bandlayout', 'kept-header-over-cells-cut-to-nothing-under-it.bin', bytes.fromhex(
    '2bfe9bafc13f1f229d356ffb23b46aa97b30c13f1f229d356ffb23b46aa97b30155063706f700040d51cf19370bf9e42'
    '0b91846943513a15500040d51cf19370bf9e420b91846943513a17421f2ba06f'))
put('bandlayout', 'kept-header-over-cells-cut-to-nothing-told-by-count.bin', bytes.fromhex(
    '2bfe9bafc13f1f229d356ffb23b46aa97b30c13f1f229d356ffb23b46aa97b3015500040d51cf19370bf9e420b918469'
    '43513a15500040d55bf19370bf9e420b91846943513a17421f2ba06f'))
put('bandlayout', 'kept-header-over-cells-under-a-tall-column-header.bin', bytes.fromhex(
    '2c11925b162fff2fffffffffc06767676767676767676767676767676767676767676767ffff4b25364d486d92b7dc01'
    '264b7095badf44294e7398bde2072c51769bc06767e50a2f5479679e'))
put('bandlayout', 'kept-header-over-cells-with-a-child-under-page-headers.bin', bytes.fromhex(
    '63fec2874a0db501597b6b5de7e721db5417e7a3d1386deecfbd76931eeb1241318eaea15c78a364143eaf80f724b82d'
    '8987766a0745e421a53fffa5fadbc775a8e08c7bec166c5d518a61355532345d4f9595aab1a512390ba448054aeb5380'
    'b1d7dbdc'))
put('bandlayout', 'kept-header-taller-than-its-room-over-cells.bin', bytes.fromhex(
    '63fec2874a0db501597b6b5de7e721db5417e7a3d1396deecfbd76931eeb1241318eaea1a35c7864143eaf80323a4446'
    '4b616953686f2d53423771da2cfa396deecfbd76931eeb1241318eaea1a35c785167355532345d4f9595aab1a512390b'
    'a4480501597b6b75a8e08c5bec166c5d518a619d1a10345d4f9595aab1a512390ba448054aeb5380b1d7dbdc'))
# A kept group printed again on every page, its detail rows' footer under a row of cells not
# fitting under them: the block went back, and its header, printed by the page's opening, was
# printed there again, taking its room twice; the footer, cut to nothing, left the page holding
# only the headers printed again.
put('bandlayout', 'kept-group-put-back-over-a-details-footer.bin', bytes.fromhex(
    '1a107c007300c4000000000000c5006d0034006e5d5d5d5d5d5d5d5d5d5d5d5d5d5d5d5d5d5d5d5d5d5d5d5d5d0000d5'
    '2f00ff00ecdb0000ff2fffffffbf222ddb807e9bc001264b7895bafffffffffffdffee1186abd0f51a3ff4f4f4f4f44d'
    '696e670000000026'))
# The page header's child band cut to nothing takes its room on every page, and the rows have
# none; where a kept group's header (nothing of it printed) moved on to such a page, printing
# went on under the page header, and the next group's row printed in the child's room.
put('bandlayout', 'kept-header-moved-under-a-head-child-cut-to-nothing.bin', bytes.fromhex(
    'ff00d41289f3ceffa1dff400003131313131313131311b15b77167ed710dff33597b6b5d28e75d60e7e721db546b5d28'
    'e75d60e7e721db541738e7d1a36deecfbd76931eeb12411933942a00f9cb00318e00'))
# Bands with no object (a group footer, detail rows, a subreport's row) cut to the room the
# headers printed again leave them: they took that room but wrote nothing, and the page seemed
# to hold a kept group header alone at its foot, the next group's row on the next page.
put('bandlayout', 'group-footer-with-no-object-cut-under-a-header-printed-again.bin', bytes.fromhex(
    '94da4655de2f0f6b9cf22dc046e5a2e84d56de4e0ece0aff2f47ffffffff222ddb2a3fc909ffffff2a3fc909feffffff'
    'fffffffffffffffffffdffec11d2a5ef80ca720014325ea8cd0000610000c12c2fffa2575063b4b71919191919191919'
    '191919191919191919191919191919190b19'))
put('bandlayout', 'bands-with-no-object-cut-under-headers-printed-again.bin', bytes.fromhex(
    '66cea65e6e3affffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff35c43d8b6c10211779'
    '1e88c9302c39e04ef461c54f7dff1b9e58cd8ff8d3b28512fc76d03152684499218705542e1f36cc05f9326ff6d95773'
    'a2846aa2b2b023c0a22800000000000000ab5f'))
put('bandlayout', 'subreport-row-with-no-object-cut-under-a-kept-header.bin', bytes.fromhex(
    '5ece66a66e3a35c43d8b6c10211779791e88c9f6c6c2c2c2c2c2c2c2c23d19a42b000000650008dbb500000000020000'
    '000000b300f9b042004700005d0000009e9e00c9001bcb00439a0000e062000000f95f'))
# A kept group's header cut to nothing under the headers printed again, moved on with its row's
# block: the next page left it out for the block, which held nothing of it, and the next row
# printed in its room, where every row before it (their text below the room) had printed none.
put('bandlayout', 'kept-header-moved-with-nothing-of-it-over-cells.bin', bytes.fromhex(
    '1a107c007300c4000000000000c500151515151515151515151515151515151515151515151515151515151515151515'
    '15151515151515151515151515ffffffff1515151515151515151515151515151515151515730031006e00003e'))
put('bandlayout', 'kept-header-moved-with-nothing-of-it-over-cells-with-a-sum.bin', bytes.fromhex(
    '1a107c007300c4000000000000c500151515151515151515159515151515151515151515151515151515151515151515'
    '15151515151515151515151515151515151515151515151515151515151515151515151515151515010060800002644c'
    '151515151515151515151515151515151515151515730033006e00003e'))
# Two layouts the same report prepared one after the other: the second's row of cells, moving on
# at a page break that pasted nothing, took the paste left from the first run (or an earlier break)
# for its own and stood above the page's top, over a text. Each prints alone as it did.
# Their names keep them in that order: the corpus replays in the order of its names.
put('bandlayout', 'cells-under-kept-headers-1-prepared-first.bin', bytes.fromhex(
    '89f861f865967d6f587b22188001000060218bd6feeb5533fa98e531375476000000000000002873437573746f6d5661'
    '726937547672f865966f89617d587b22181639575707218bd6feebfeeb55336698e55d42616e4264'))
put('bandlayout', 'cells-under-kept-headers-2-prepared-after-the-first.bin', bytes.fromhex(
    '79fe9bafc1033137547673437573746f6d5661726961626c65fbffffffffffffff0823ffffffffffffffffffffffffff'
    'ffffffffffffff6f9d1f000000bafe9bafc125413ffb236f54a91a2a54fe2176d913bd047ea640999d1f22b4356aa87b'
    '3015500040d51c23a9546f1a2a54fe2172d913f12670bf9e6f'))
# A kept group header within rows of cells kept together, under a stretched page header the first
# page does not print: the break took the next page's top as high as the header printed last (not
# at all), and the block with the header's row, fitting there, moved; under the header it did not,
# and went back whole, the header alone at the page's foot. The header goes on with its row.
put('bandlayout', 'kept-header-within-kept-cells-under-a-page-header-printed-later.bin', bytes.fromhex(
    '2c2e6767676767676767676767ffff5265706fd3960000e0620000330093004b25361b486d92b7dc01264b7095badf44'
    '294e7398bde2072c51769bc06767e5cf0a2f5479679efb23b46aa97b3015500040d51c3136547673436c61'))
# A kept group's header of no height with its first row beginning a page under the headers every
# page repeats, the second row starting a new page: the group, kept together, went on with it, and
# the page held the repeated headers only, a group header printed again at its foot. The row prints
# on that page, the new page already.
put('bandlayout', 'row-starting-a-page-under-its-kept-group-alone-there.bin', bytes.fromhex(
    '9d431d49ae1dce90b1e4a275690c27e46b53b8f8ffffffffffffffffffffffffffffffffffffff249d49ec2fff2fffff'
    'ffffc067676710676700000000000000676767676767676767ffff4b25324d486d92b7dc01264b7095badf44294e7398'
    'bde2052c51769ba26cfeeec403080a31375476a6a6a673437573746f415661726961626cdc01ffffff2c11'))
# A kept group's header of no height within rows kept together, under a header printed again that
# leaves the row less room than it takes on every page: the block, the header alone, went back
# where it was, and stood alone at the page's foot, the row cut on the next page as under it. It
# goes on with its row.
put('bandlayout', 'kept-header-of-no-height-over-a-row-cut-on-every-page.bin', bytes.fromhex(
    '9db74bc69094ad49e62d500040650367079c874c5b2d422188e32118235bdd35a6440fe1fe2602becae2f1bdab'))
# Rows of cells under a kept group's header that fills the first page's room: the next page was
# judged from a page header the first page leaves out as none high, and the header printed again
# whole, which left the rows no room there either; they were cut to nothing under the header,
# though a later row printed. The header printed again takes what of it prints there.
put('bandlayout', 'cells-under-a-kept-header-filling-the-page-a-page-header-printed-later.bin', bytes.fromhex(
    '9d431d49ae1dce90b1e4a275690c27e43131313131311b4ab11bfaf92f03080ab08dcf7fd9767b65582e4ab11bfaf92f'
    'cff37721defe'))
# A kept group's header taller than any page's room, its text less so, printed in parts: its block
# ended with its first part, and its first row of cells, finding no room under it, went on alone,
# though header and row fit on the next page. The group is kept together from the header's last part.
put('bandlayout', 'kept-header-printed-in-parts-over-a-row-of-cells.bin', bytes.fromhex(
    '55ad5bbf49ffffff00fe279d69632d5735264bfffd5f7000760872466f6f746572eb1de5036d95'))
# A kept group's header over rows of cells under a stretched page header with no object that the
# first page leaves out: the next page's room was judged with the page header as high as the layout
# has it, header and row did not fit there, and the row went on alone. It prints none high there.
put('bandlayout', 'kept-header-over-cells-under-a-stretched-empty-page-header-printed-later.bin', bytes.fromhex(
    '2bfe9bafc13f1f229d356ffba9236ab44d696e674d656469756d7b309d353f22c11f6ffb23b444464d696e6763706f70'
    '0040d51cf19370bf9e420b91846943513a15503132547672436f6d706f6e656e7447513a17fe9bafc13f1f229d356ffb'
    '23b46a774d696e67421f2ba06f'))
# The same rows of cells under a kept header filling the first page's room, the page header the first
# page leaves out stretched over its text: taken as high as the layout has it, it left the rows no
# room on the next page, and they were cut to nothing under the header. It is taken down to its text.
put('bandlayout', 'cells-under-a-kept-header-filling-the-page-a-stretched-page-header-printed-later.bin', bytes.fromhex(
    '9d431d49ae13ce90b1e4a275690c27e43131313131891b4ab11bfaf92f03080ab08dcf7fd9767b65582e4ab11bfaf92f'
    'cff37721defe'))
# Two layouts of rows of cells with a child band under a kept group's header: taking the kept block
# along with a row by the room rule of the page breaks moved blocks the rows then found no room
# under, and rows printed on no page before a later one. Each row prints.
put('bandlayout', 'rows-of-cells-with-a-child-under-a-kept-header-each-row-once.bin', bytes.fromhex(
    '9dbe769bb7911108f8047ebb643ab5a57647d1a21af06db86c26b140431d49ae1dce90b1e4a275690c27e46b53b8f824'
    '9d49eca26cfeeec403080a911108f8047ebb643ab5a57647d1a21af06db86c26b1400da2a2b4613c352fe12a7dc5c206'
    '64f9f98f94ce11202d85c1e5708435f775adbf297509c1a19bf581dc3f0f4dbe769bb7911108f8047ebb643ab5a57647'
    'd1a21af06db86c26b1400da2a2b4613c352fe12ab6'))
put('bandlayout', 'rows-of-cells-under-a-kept-header-moved-along-each-row-once.bin', bytes.fromhex(
    '63fec2874a0db501597b6b5de7e721db5417e7a3d1386deecfbd76931eeb1241318eaea15c78a364143e2eaf95f724b8'
    '2d8987766a0745e42140ffa5fadbc775a8e08c7bec166c5dd18a61315532345d05000000000000000ba448054aeb5380'
    '3fb1d7dbdc'))
# A page footer taller than the room the page leaves it, cut to that room, was taken for a band of
# the page's own: a kept group's header of no height no longer seemed to await its row of cells when
# the block moved on, and went back to stand alone at the page's foot.
put('bandlayout', 'footer-cut-to-its-room-kept-header-of-no-height-over-cells.bin', bytes.fromhex(
    '552c5bbf49897f136df195e79b01370b000000000000000bfd058949bfe31791618773b5ffffffffffffffffffffffff'
    'ffffffffffff73b5ffffffffffffffffffffffffffffffffffffffffffffff4dba5fdd25c3000bfd058949bfe3179161'
    '8773b5ffffffffffffffffffffffffffffffffffff73b5ffffffffffffffffffffffffffffffffffffffffffffff4dba'
    '5fdd25c337f101e713956d9b7f894929639711e107f3'))
# A group header printed again at the top of every page, whose text's first line finds no room
# there: it prints nothing, but the next page's room was judged with it cut to the room, which left
# the row of cells under the kept header none; the first row was left out, the others printed.
put('bandlayout', 'header-printed-again-whose-first-line-finds-no-room-over-cells.bin', bytes.fromhex(
    '9d431d49ae13ce90b1e4a275690c27e43131313131891b4ab11bfaf92f03080ab07fd9767b65582e4a44464b61692d53'
    '42217721defe'))
# The same with a header printed again under a page header the first page leaves out: a kept group's
# header of no height stood alone at the first page's foot, its row of cells on the next.
put('bandlayout', 'header-printed-again-whose-first-line-finds-no-room-kept-header-alone.bin', bytes.fromhex(
    '79fe9b00002f00220100c3ecb29d32573902005f9fffff9004ca5476734463706f5c27677346756e6bd36374696f4b1f'
    '2ba06f'))
# Rows of cells kept together, their block beginning with a kept group's header of no height at a
# page's foot, each row cut on every page: the block was the rows', and stayed where it was when the
# row went on, the header alone at the page's foot.
put('bandlayout', 'kept-rows-beginning-with-a-kept-header-of-no-height-over-cells.bin', bytes.fromhex(
    '55ad5bbf7f49136de78995f19b01350b000000000000000bfd058949bfe31791618773b5ffffffffffffffffffffffff'
    'ffffffffffff73b5ffffffffffffffffffffffffffffffffffffffffffffff4dba5fdd25c334f101e713956d9b7f8949'
    'bf5bad5553a741b17783659d6bef19f90fcb3dc523dbd121c733f50dfb1fe9629f7b8d75b347d52ddb3fc909ff1b4d69'
    '6e6728666f722049534f313036343629639711e107f3'))
