#!/usr/bin/python3
"""Writes the workbook fixtures of the sheet reader tests into tests/data/sheets.

Standard library only: the .xlsx files are zips of hand-written XML parts laid
out as a spreadsheet program lays them out, the .xls file is a BIFF8 workbook
stream in a minimal compound document. Run it again after changing it and
commit the files it writes.
"""
import os
import struct
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "sheets")

NS_MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
NS_REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
NS_PKG = "http://schemas.openxmlformats.org/package/2006/relationships"
T_DOC = NS_REL + "/officeDocument"
T_SHEET = NS_REL + "/worksheet"
T_SST = NS_REL + "/sharedStrings"
T_STYLES = NS_REL + "/styles"

CONTENT_TYPES = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
</Types>"""


def rels(items):
    body = "".join('<Relationship Id="%s" Type="%s" Target="%s"/>' % it for it in items)
    return '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="%s">%s</Relationships>' % (NS_PKG, body)


def workbook(sheets, date1904=False):
    pr = '<workbookPr date1904="1"/>' if date1904 else "<workbookPr/>"
    body = "".join('<sheet name="%s" sheetId="%d" r:id="%s"/>' % (n, i + 1, rid) for i, (n, rid) in enumerate(sheets))
    return ('<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="%s" xmlns:r="%s">%s<sheets>%s</sheets></workbook>'
            % (NS_MAIN, NS_REL, pr, body))


def worksheet(rows_xml, dimension="A1"):
    return ('<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="%s" xmlns:r="%s"><dimension ref="%s"/>'
            '<sheetData>%s</sheetData></worksheet>' % (NS_MAIN, NS_REL, dimension, rows_xml))


def sst(items_xml, count=None):
    n = len(items_xml) if count is None else count
    return ('<?xml version="1.0" encoding="UTF-8"?><sst xmlns="%s" count="%d" uniqueCount="%d">%s</sst>'
            % (NS_MAIN, n, n, "".join(items_xml)))


STYLES = """<?xml version="1.0" encoding="UTF-8"?>
<styleSheet xmlns="%s">
<numFmts count="4">
<numFmt numFmtId="164" formatCode="dd/mm/yyyy\\ hh:mm"/>
<numFmt numFmtId="165" formatCode="0&quot; day&quot;"/>
<numFmt numFmtId="166" formatCode="[Red]0.00"/>
<numFmt numFmtId="167" formatCode="[h]:mm"/>
</numFmts>
<cellStyleXfs count="1"><xf numFmtId="0"/></cellStyleXfs>
<cellXfs count="8">
<xf numFmtId="0"/><xf numFmtId="14" applyNumberFormat="1"/><xf numFmtId="164" applyNumberFormat="1"/>
<xf numFmtId="165" applyNumberFormat="1"/><xf numFmtId="166" applyNumberFormat="1"/>
<xf numFmtId="49" applyNumberFormat="1"/><xf numFmtId="167" applyNumberFormat="1"/>
<xf numFmtId="21" applyNumberFormat="1"/>
</cellXfs>
</styleSheet>""" % NS_MAIN
# cell styles: 0 general, 1 date (14), 2 date and time (custom), 3 number with a quoted
# " day" (no date), 4 [Red] number (no date), 5 text "@", 6 elapsed [h]:mm, 7 time (21)


def write_zip(name, parts):
    path = os.path.join(OUT, name)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for part, data in parts:
            z.writestr(part, data)
    return path


def s(ref, idx, style=None):
    st = ' s="%d"' % style if style is not None else ""
    return '<c r="%s" t="s"%s><v>%d</v></c>' % (ref, st, idx)


def n(ref, v, style=None):
    st = ' s="%d"' % style if style is not None else ""
    return '<c r="%s"%s><v>%s</v></c>' % (ref, st, v)


def inl(ref, text, preserve=False):
    sp = ' xml:space="preserve"' if preserve else ""
    return '<c r="%s" t="inlineStr"><is><t%s>%s</t></is></c>' % (ref, sp, text)


def row(r, cells, extra=""):
    return '<row r="%d"%s>%s</row>' % (r, extra, "".join(cells))


def students_xlsx():
    strings = [
        "<si><t>KODE</t></si>",                       # 0
        "<si><t>NoAbsen</t></si>",                    # 1
        "<si><t>Kelas</t></si>",                      # 2
        "<si><t>TglLahir</t></si>",                   # 3
        "<si><t>Catatan</t></si>",                    # 4
        "<si><t>Nilai</t></si>",                      # 5
        "<si><t>08</t></si>",                         # 6
        # rich text in runs, with a phonetic hint that is not part of the text
        "<si><r><rPr><b/></rPr><t xml:space=\"preserve\">X </t></r><r><t>IPA</t></r>"
        "<rPh sb=\"0\" eb=\"1\"><t>\u30a8</t></rPh></si>",  # 7
        "<si><t>00123</t></si>",                      # 8
        "<si><t>\u65e5\u672c\u8a9e</t></si>",        # 9
        "<si><t xml:space=\"preserve\"> spaced </t></si>",  # 10
        "<si><t>a_x0009_b_x005F_x0041_</t></si>",     # 11: a TAB b _x0041_
        "<si><t>K-03</t></si>",                       # 12
        "<si><t>Budi</t></si>",                       # 13
        "<si><t>=1+1</t></si>",                       # 14
    ]
    siswa = "".join([
        row(1, [s("A1", 1), s("B1", 0), inl("C1", "nama"), s("D1", 2), s("E1", 3), s("F1", 4), s("G1", 5)]),
        row(2, [n("A2", "1"), s("B2", 6), inl("C2", "Ani \u00d1o\u00f1o"), s("D2", 7), n("E2", "45321", 1),
                '<c r="F2" t="str"><f>LOWER("LUNAS")</f><v>lunas</v></c>', n("G2", "1.5")]),
        # gaps: no C3 and no F3; a cell beyond the header (H3)
        row(3, [n("A3", "2"), s("B3", 8), n("E3", "45321.5", 2), '<c r="G3"><f>1+1</f><v>2</v></c>',
                inl("H3", "far")]),
        # cells without references follow each other; boolean and error cells
        '<row r="4"><c><v>3</v></c><c t="s"><v>12</v></c><c t="s"><v>13</v></c><c t="b"><v>1</v></c>'
        '<c t="e"><v>#N/A</v></c><c t="b"><v>0</v></c><c s="5"><v>7</v></c></row>',
        # row 5 is missing altogether
        row(6, [n("A6", "4"), s("B6", 10), s("C6", 9), s("D6", 11), n("E6", "0.75", 7),
                n("F6", "81234567890"), n("G6", "0.30000000000000004")]),
        # a row of formatted empty cells
        row(7, ['<c r="A7" s="1"/>', '<c r="B7" s="1"/>', inl("C7", "")]),
        row(8, [n("A8", "5"), s("B8", 14), n("C8", "1.0000000000000001E-5"), n("D8", "3.25", 4),
                n("E8", "45321", 3), n("F8", "1.5", 6), n("G8", "12.0")]),
        # trailing rows without any value
        row(9, ['<c r="A9" s="2"/>']),
        row(12, []),
    ])
    kosong = ""
    header_only = row(3, [inl("B3", "Kode"), inl("C3", "Nama")])
    return write_zip("students.xlsx", [
        ("[Content_Types].xml", CONTENT_TYPES),
        ("_rels/.rels", rels([("rId1", T_DOC, "xl/workbook.xml")])),
        ("xl/workbook.xml", workbook([("Siswa", "rId1"), ("Kosong", "rId2"), ("Header Saja", "rId3")])),
        ("xl/_rels/workbook.xml.rels", rels([
            ("rId1", T_SHEET, "worksheets/sheet1.xml"),
            ("rId2", T_SHEET, "/xl/worksheets/sheet2.xml"),   # absolute target
            ("rId3", T_SHEET, "worksheets/sheet3.xml"),
            ("rId4", T_SST, "sharedStrings.xml"),
            ("rId5", T_STYLES, "styles.xml"),
        ])),
        ("xl/worksheets/sheet1.xml", worksheet(siswa, "A1:H12")),
        ("xl/worksheets/sheet2.xml", worksheet(kosong)),
        ("xl/worksheets/sheet3.xml", worksheet(header_only, "B3:C3")),
        ("xl/sharedStrings.xml", sst(strings)),
        ("xl/styles.xml", STYLES),
    ])


def simple_parts(sheet_xml, date1904=False, styles=STYLES, sheets=(("Sheet1", "rId1"),), extra=(), more_rels=()):
    parts = [
        ("[Content_Types].xml", CONTENT_TYPES),
        ("_rels/.rels", rels([("rId1", T_DOC, "xl/workbook.xml")])),
        ("xl/workbook.xml", workbook(list(sheets), date1904)),
        ("xl/_rels/workbook.xml.rels", rels([("rId1", T_SHEET, "worksheets/sheet1.xml"),
                                             ("rId9", T_STYLES, "styles.xml")] + list(more_rels))),
        ("xl/styles.xml", styles),
    ]
    if sheet_xml is not None:
        parts.append(("xl/worksheets/sheet1.xml", sheet_xml))
    return parts + list(extra)


def bad_xlsx():
    with open(os.path.join(OUT, "not-a-workbook.xlsx"), "w") as f:
        f.write("Kode,Nama\r\n08,Ani\r\n")
    with zipfile.ZipFile(os.path.join(OUT, "empty-zip.xlsx"), "w"):
        pass
    write_zip("no-workbook-part.xlsx", [("[Content_Types].xml", CONTENT_TYPES), ("docProps/app.xml", "<x/>")])
    write_zip("no-sheets.xlsx", simple_parts(None, sheets=()))
    write_zip("missing-sheet-part.xlsx", simple_parts(None))
    write_zip("broken-sheet.xlsx", simple_parts(worksheet(row(1, [inl("A1", "Kode")]))[:-40]))
    write_zip("dates-1904.xlsx", simple_parts(
        worksheet(row(1, [inl("A1", "Tgl")]) + row(2, [n("A2", "1", 1)])), date1904=True))
    huge = worksheet(
        row(1, [inl("A1", "Kode")]) + row(2, [inl("XFD2", "far")]) +
        row(1048576, [inl("A1048576", "last")]) + row(2000000, [inl("A2000000", "beyond")]),
        "A1:XFD1048576")
    write_zip("huge-dimensions.xlsx", simple_parts(huge))
    # a zip cut short: its directory is gone
    path = write_zip("truncated.xlsx", simple_parts(worksheet(row(1, [inl("A1", "Kode")]))))
    with open(path, "rb") as f:
        data = f.read()
    with open(path, "wb") as f:
        f.write(data[: len(data) // 2])


def hostile_xlsx():
    """Workbooks made to exhaust or confuse a reader; each must be refused or read within bounds."""
    # One header cell in the last column (XFD1) and 20,000 one-cell rows: padding
    # every row to the widest would need gigabytes.
    rows = [row(1, [inl("A1", "Kode"), inl("XFD1", "Nama")])]
    rows += [row(r, [inl("A%d" % r, "K%05d" % r)]) for r in range(2, 20002)]
    write_zip("xfd-header.xlsx", simple_parts(worksheet("".join(rows), "A1:XFD20001")))

    # A value of 1 GiB in one <v>: small once compressed.
    path = os.path.join(OUT, "huge-value.xlsx")
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        for part, data in simple_parts(None):
            z.writestr(part, data)
        head, tail = worksheet(row(1, [inl("A1", "Kode")]) + '<row r="2"><c r="A2"><v>@</v></c></row>').split("@")
        with z.open("xl/worksheets/sheet1.xml", "w", force_zip64=True) as f:
            f.write(head.encode())
            block = b"1" * (1 << 20)
            for _ in range(1024):
                f.write(block)
            f.write(tail.encode())

    # A row number at the top of a signed 32-bit int, before the real header.
    write_zip("row-2147483647.xlsx", simple_parts(worksheet(
        row(2147483647, [inl("A2147483647", "junk")]) +
        "<row>" + inl("A1", "Kode") + inl("B1", "Nama") + "</row>" +
        "<row>" + inl("A2", "K01") + inl("B2", "Ani") + "</row>")))

    # Other places and numbers beyond the sheet, one workbook each.
    for name, sheet_rows in [
        ("row-beyond.xlsx", row(1, [inl("A1", "Kode")]) + row(1048577, [inl("A1048577", "x")])),
        ("column-beyond.xlsx", row(1, [inl("A1", "Kode"), inl("XFE1", "x")])),
        ("rows-out-of-order.xlsx", row(1, [inl("A1", "Kode")]) + row(5, [inl("A5", "a")]) + row(3, [inl("A3", "b")])),
        ("cell-ref-garbage.xlsx", row(1, [inl("A1", "Kode"), '<c r="1A"><v>1</v></c>'])),
    ]:
        write_zip(name, simple_parts(worksheet(sheet_rows)))

    # A shared-string index past the end of the table.
    write_zip("shared-index-past.xlsx", simple_parts(
        worksheet(row(1, [s("A1", 0)]) + row(2, [s("A2", 1)]) + row(3, [s("A3", 7)])),
        extra=[("xl/sharedStrings.xml", sst(["<si><t>Kode</t></si>", "<si><t>K01</t></si>"]))],
        more_rels=[("rId8", T_SST, "sharedStrings.xml")]))

    # A cell of exactly 32,767 characters reads; one of 32,768 is refused.
    write_zip("long-cells.xlsx", simple_parts(
        worksheet(row(1, [inl("A1", "Kode"), inl("B1", "Nama")]) + row(2, [inl("A2", "K01"), inl("B2", "x" * 32767)])),
        sheets=(("Pas", "rId1"), ("Lebih", "rId2")),
        more_rels=[("rId2", T_SHEET, "worksheets/sheet2.xml")],
        extra=[("xl/worksheets/sheet2.xml", worksheet(
            row(1, [inl("A1", "Kode"), inl("B1", "Nama")]) + row(2, [inl("A2", "K01"), inl("B2", "y" * 32768)])))]))


# ---------------------------------------------------------------- .xls (BIFF8)

def rec(kind, body=b""):
    return struct.pack("<HH", kind, len(body)) + body


def xl_unicode(text, short=False):
    raw = text.encode("utf-16-le")
    wide = any(ord(c) > 255 for c in text)
    data = raw if wide else text.encode("latin-1")
    head = struct.pack("<B", len(text)) if short else struct.pack("<H", len(text))
    return head + struct.pack("<B", 1 if wide else 0) + data


def bof(kind):
    return rec(0x0809, struct.pack("<HHHHII", 0x0600, kind, 0x0DBB, 0x07CC, 0, 0x06))


def xf(fmt, style=False):
    flags = 0xFFF5 if style else 0x0001
    return rec(0x00E0, struct.pack("<HHH", 0, fmt, flags) + b"\x20\x00\x00\x00" + b"\x00" * 8 + b"\xc0\x20")


def rk_int(v):
    return (v << 2) | 2


def xls_workbook(sheets):
    """sheets: list of (name, [(row, col, kind, value, xf)]) with kind 's' (string), 'n' (number), 'rk' (integer)."""
    strings = []
    for _, cells in sheets:
        for c in cells:
            if c[2] == "s" and c[3] not in strings:
                strings.append(c[3])
    font = rec(0x0031, struct.pack("<HHHHHBBBB", 200, 0, 0x7FFF, 400, 0, 0, 0, 0, 0) + xl_unicode("Arial", True))
    glob = [bof(0x0005), rec(0x0042, struct.pack("<H", 1200)), rec(0x0022, struct.pack("<H", 0))]
    glob += [font] * 5
    glob.append(rec(0x041E, struct.pack("<H", 164) + xl_unicode("dd/mm/yyyy hh:mm")))
    glob += [xf(0, True)] * 15 + [xf(0), xf(14), xf(164)]  # cell styles 15 general, 16 date, 17 date and time
    bounds_at = len(glob)
    glob += [None] * len(sheets)
    sst_body = struct.pack("<II", len(strings), len(strings)) + b"".join(xl_unicode(t) for t in strings)
    glob.append(rec(0x00FC, sst_body))
    glob.append(rec(0x000A))

    def boundsheet(offset, name):
        return rec(0x0085, struct.pack("<IBB", offset, 0, 0) + xl_unicode(name, True))

    globals_len = sum(len(r) for r in glob if r is not None) + sum(len(boundsheet(0, nm)) for nm, _ in sheets)
    streams = []
    offset = globals_len
    for name, cells in sheets:
        rows = [c[0] for c in cells] or [0]
        cols = [c[1] for c in cells] or [0]
        body = [bof(0x0010), rec(0x0200, struct.pack("<IIHHH", min(rows), max(rows) + 1, min(cols), max(cols) + 1, 0))]
        for r, c, kind, value, style in cells:
            if kind == "s":
                body.append(rec(0x00FD, struct.pack("<HHHI", r, c, style, strings.index(value))))
            elif kind == "n":
                body.append(rec(0x0203, struct.pack("<HHHd", r, c, style, value)))
            else:
                body.append(rec(0x027E, struct.pack("<HHHI", r, c, style, rk_int(value))))
        body.append(rec(0x000A))
        data = b"".join(body)
        streams.append((offset, data))
        offset += len(data)
    for i, (name, _) in enumerate(sheets):
        glob[bounds_at + i] = boundsheet(streams[i][0], name)
    return b"".join(glob) + b"".join(d for _, d in streams)


def compound_document(stream, name="Workbook"):
    """A compound document of 512-byte sectors holding one stream (at least 4096 bytes long)."""
    if len(stream) < 4096:
        stream += b"\x00" * (4096 - len(stream))
    stream_sectors = (len(stream) + 511) // 512
    stream += b"\x00" * (stream_sectors * 512 - len(stream))
    # sector 0: the FAT; 1..k: the stream; k+1: the directory
    dir_sector = 1 + stream_sectors
    fat = [0xFFFFFFFD] + [i + 2 for i in range(stream_sectors - 1)] + [0xFFFFFFFE, 0xFFFFFFFE]
    fat += [0xFFFFFFFF] * (128 - len(fat))
    header = b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + b"\x00" * 16
    header += struct.pack("<HHHHH", 0x003E, 0x0003, 0xFFFE, 9, 6) + b"\x00" * 6
    header += struct.pack("<IIIIIIIII", 0, 1, dir_sector, 0, 4096, 0xFFFFFFFE, 0, 0xFFFFFFFE, 0)
    header += struct.pack("<I", 0) + struct.pack("<I", 0xFFFFFFFF) * 108

    def entry(nm, kind, child, start, size):
        raw = nm.encode("utf-16-le") + b"\x00\x00" if nm else b""
        e = raw + b"\x00" * (64 - len(raw))
        e += struct.pack("<HBB", len(raw), kind, 1)
        e += struct.pack("<III", 0xFFFFFFFF, 0xFFFFFFFF, child)
        e += b"\x00" * 16 + struct.pack("<I", 0) + b"\x00" * 16
        e += struct.pack("<IQ", start, size)
        return e

    directory = entry("Root Entry", 5, 1, 0xFFFFFFFE, 0) + entry(name, 2, 0xFFFFFFFF, 1, len(stream))
    directory += entry("", 0, 0xFFFFFFFF, 0, 0) * 2
    return header + struct.pack("<128I", *fat) + stream + directory


def students_xls():
    siswa = [
        (0, 0, "s", "Kode", 15), (0, 1, "s", "Nama", 15), (0, 2, "s", "Tanggal", 15), (0, 3, "s", "Nilai", 15),
        (0, 4, "s", "Waktu", 15),
        (1, 0, "s", "08", 15), (1, 1, "s", "Ani \u00d1o\u00f1o \u65e5\u672c", 15), (1, 2, "n", 45321.0, 16),
        (1, 3, "n", 1.5, 15), (1, 4, "n", 45321.5, 17),
        (2, 0, "s", "00123", 15), (2, 1, "s", "Budi", 15), (2, 2, "rk", 45322, 16), (2, 3, "rk", 7, 15),
        (2, 4, "n", 45322.0, 17),
        # row 3 is empty
        (4, 0, "s", "K-03", 15), (4, 3, "n", 12.0, 15),
    ]
    libur = [(0, 0, "s", "Kode", 15), (0, 1, "s", "Keterangan", 15)]
    with open(os.path.join(OUT, "students.xls"), "wb") as f:
        f.write(compound_document(xls_workbook([("Siswa", siswa), ("Libur", libur)])))
    with open(os.path.join(OUT, "broken.xls"), "wb") as f:
        f.write(b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + b"\x07" * 1000)
    # FreeXL 1.0.6 crashes (a segmentation fault) on students.xls with one
    # byte changed: the integer cell of row 3, column D (an RK record, kind
    # 0x027E) becomes a second, 10-byte DIMENSION record (kind 0x0200) after
    # the first cells of the sheet.
    with open(os.path.join(OUT, "students.xls"), "rb") as f:
        data = bytearray(f.read())
    rk = data.index(bytes.fromhex("7e020a00020003000f00"))
    data[rk] = 0x00
    with open(os.path.join(OUT, "crash-freexl.xls"), "wb") as f:
        f.write(data)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    students_xlsx()
    bad_xlsx()
    hostile_xlsx()
    students_xls()
