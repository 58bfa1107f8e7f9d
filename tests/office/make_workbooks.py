#!/usr/bin/python3
"""Writes the workbooks the office tests read, each case in .xlsx (openpyxl), .xls (xlwt) and
.ods (odfpy), plus the damaged and oversized files. Usage: make_workbooks.py <folder> [case ...]

A case is a list of sheets; a sheet is a dict {(row, col): value} with rows and columns from 1.
"""
import datetime
import json
import os
import sys
import zipfile

import openpyxl
import xlwt
from odf.opendocument import OpenDocumentSpreadsheet
from odf.table import Table, TableRow, TableCell
from odf.text import P

D = datetime.date


def table(rows, top=1, left=1):
    cells = {}
    for i, row in enumerate(rows):
        for j, v in enumerate(row):
            if v is not None and v != "":
                cells[(top + i, left + j)] = v
    return cells


def people(n, cols=6):
    rows = [["Nom", "Prénom", "Classe", "Groupe", "Photo", "Ville"][:cols]
            + ["Champ %d" % k for k in range(7, cols + 1)]]
    for i in range(n):
        rows.append(["Nom%05d" % i, "Prénom%d" % i, "Classe %d" % (i % 7), "G%d" % (i % 3),
                     "", "Ville %d" % (i % 11)][:cols] + ["v%d_%d" % (i, k) for k in range(7, cols + 1)])
    return rows


CASES = {
    # Kinds of values and how they are shown.
    "values": [table([
        ["Nom", "Prénom", "Ville", "Naissance", "Note", "Inscrit"],
        ["Dupont", "Jean", "Paris", D(2024, 3, 5), 12, True],
        ["Lefèvre", "Zoé", "Saint-Étienne", D(1999, 12, 31), 3.5, False],
        ["Œuvre € “x”", None, "l’école", None, 1234567.25, None],
    ])],
    # A block starting at C2 with a hole and a wider region below.
    "offset": [table([
        ["Nom", "Prénom", "Ville"],
        ["Martin", "Paul", "Lyon"],
        ["Bernard", None, "Nice"],
        [None, "Anne", None],
    ], top=2, left=3)],
    # Three sheets, the second different.
    "sheets": [table([["Nom"], ["Un"]]), table([["Nom", "Prénom"], ["Deux", "B"], ["Trois", "C"]]),
               table([["X"]])],
    # Three filled columns only.
    "narrow": [table([["Nom", "Prénom", "Ville"], ["A", "a", "x"], ["B", "b", "y"]])],
    # Twenty-eight header columns.
    "wide": [table([["T%d" % k for k in range(1, 29)], ["v%d" % k for k in range(1, 29)]])],
    # A header row and no data row.
    "header_only": [table([["Nom", "Prénom", "Groupe"]])],
}


def write_xlsx(sheets, path):
    wb = openpyxl.Workbook()
    for i, cells in enumerate(sheets):
        ws = wb.active if i == 0 else wb.create_sheet()
        for (r, c), v in cells.items():
            ws.cell(row=r, column=c, value=v)
            if isinstance(v, D):
                ws.cell(row=r, column=c).number_format = "dd/mm/yyyy"
    wb.save(path)


def write_xls(sheets, path):
    wb = xlwt.Workbook(encoding="utf-8")
    date_style = xlwt.easyxf(num_format_str="DD/MM/YYYY")
    for i, cells in enumerate(sheets):
        ws = wb.add_sheet("Feuille%d" % (i + 1))
        for (r, c), v in cells.items():
            if isinstance(v, D):
                ws.write(r - 1, c - 1, v, date_style)
            else:
                ws.write(r - 1, c - 1, v)
    wb.save(path)


def ods_cell(v):
    if isinstance(v, bool):
        cell = TableCell(valuetype="boolean", booleanvalue="true" if v else "false")
        cell.addElement(P(text="VRAI" if v else "FAUX"))
    elif isinstance(v, D):
        cell = TableCell(valuetype="date", datevalue=v.isoformat())
        cell.addElement(P(text=v.strftime("%d/%m/%Y")))
    elif isinstance(v, (int, float)):
        cell = TableCell(valuetype="float", value=v)
        cell.addElement(P(text=str(v)))
    else:
        cell = TableCell(valuetype="string")
        cell.addElement(P(text=str(v)))
    return cell


def write_ods(sheets, path, extra_rows=None):
    doc = OpenDocumentSpreadsheet()
    for i, cells in enumerate(sheets):
        t = Table(name="Feuille%d" % (i + 1))
        last_row = max([r for r, _ in cells] or [0])
        last_col = max([c for _, c in cells] or [0])
        for r in range(1, last_row + 1):
            tr = TableRow()
            for c in range(1, last_col + 1):
                v = cells.get((r, c))
                tr.addElement(ods_cell(v) if v is not None else TableCell())
            t.addElement(tr)
        for tr in (extra_rows or {}).get(i, []):
            t.addElement(tr)
        doc.spreadsheet.addElement(t)
    doc.save(path)


def write_case(folder, name, sheets):
    write_xlsx(sheets, os.path.join(folder, name + ".xlsx"))
    # A .xls cell holds at most 32767 characters (an .xlsx from openpyxl is cut there): a longer
    # text is written in the .ods alone.
    if all(len(v) <= 32767 for cells in sheets for v in cells.values() if isinstance(v, str)):
        write_xls(sheets, os.path.join(folder, name + ".xls"))
    write_ods(sheets, os.path.join(folder, name + ".ods"))


def write_bad(folder):
    # Not a workbook at all, and a zip that is neither kind.
    with open(os.path.join(folder, "garbage.xlsx"), "wb") as f:
        f.write(b"PK\x03\x04 this is not a zip archive" * 10)
    with open(os.path.join(folder, "text.xls"), "wb") as f:
        f.write("Nom;Prénom\n".encode())
    with zipfile.ZipFile(os.path.join(folder, "other.xlsx"), "w") as z:
        z.writestr("readme.txt", "nothing here")
    # A cut workbook: the first half of a real one.
    src = os.path.join(folder, "values.xlsx")
    data = open(src, "rb").read()
    with open(os.path.join(folder, "cut.xlsx"), "wb") as f:
        f.write(data[: len(data) // 2])
    data = open(os.path.join(folder, "values.xls"), "rb").read()
    with open(os.path.join(folder, "cut.xls"), "wb") as f:
        f.write(data[: len(data) // 3])
    # A password-protected package: a compound file whose streams are the encryption's. Made from
    # a real compound file whose workbook stream is renamed "EncryptionInfo".
    data = bytearray(open(os.path.join(folder, "values.xls"), "rb").read())
    old = "Workbook".encode("utf-16-le") + b"\0\0"
    pos = data.find(old)
    entry = "EncryptionInfo".encode("utf-16-le") + b"\0\0"
    data[pos:pos + 64] = entry + b"\0" * (64 - len(entry))
    data[pos + 64:pos + 66] = len(entry).to_bytes(2, "little")
    with open(os.path.join(folder, "protected.xlsx"), "wb") as f:
        f.write(data)
    # Workbooks whose XML the reader refuses: entities that expand without measure (a "billion
    # laughs" declaration), a sheet part cut in the middle, and tags that do not nest.
    laughs = '<!DOCTYPE d [<!ENTITY a "aaaaaaaaaa">' + "".join(
        '<!ENTITY %s "%s">' % (chr(98 + i), ("&%s;" % chr(97 + i)) * 10) for i in range(8)) + "]>"
    content = ('<?xml version="1.0"?>' + laughs + '<office:document-content xmlns:office="urn:oasis:names:tc:'
               'opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0">'
               '<office:body><office:spreadsheet><table:table table:name="A"><table:table-row>'
               '<table:table-cell>&i;</table:table-cell></table:table-row></table:table>'
               '</office:spreadsheet></office:body></office:document-content>')
    cut = content.replace(laughs, "").replace("&i;", "x")
    for name, xml in (("entities.ods", content), ("cut_content.ods", cut[: len(cut) // 2]),
                      ("crossed.ods", cut.replace("</table:table-row>", "</table:table-cell>", 1))):
        with zipfile.ZipFile(os.path.join(folder, name), "w") as z:
            z.writestr("mimetype", "application/vnd.oasis.opendocument.spreadsheet",
                       compress_type=zipfile.ZIP_STORED)
            z.writestr("content.xml", xml)
    # An encrypted .ods package: the manifest names an encryption.
    with zipfile.ZipFile(os.path.join(folder, "protected.ods"), "w") as z:
        z.writestr("mimetype", "application/vnd.oasis.opendocument.spreadsheet", compress_type=zipfile.ZIP_STORED)
        z.writestr("content.xml", "\x00\x13garbled")
        z.writestr("META-INF/manifest.xml",
                   '<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0">'
                   '<manifest:file-entry manifest:full-path="content.xml"><manifest:encryption-data/>'
                   '</manifest:file-entry></manifest:manifest>')


def write_bomb(folder, declared_small):
    """An .xlsx whose sheet part inflates to 150 MB of blanks (the compressed file is small).
    With declared_small the package claims the part is 1 KB long."""
    name = "bomb_lying.xlsx" if declared_small else "bomb.xlsx"
    path = os.path.join(folder, name)
    write_xlsx(CASES["narrow"], path)
    tmp = path + ".tmp"
    with zipfile.ZipFile(path) as zin, zipfile.ZipFile(tmp, "w", zipfile.ZIP_DEFLATED) as zout:
        for item in zin.infolist():
            if item.filename == "xl/worksheets/sheet1.xml":
                with zout.open("xl/worksheets/sheet1.xml", "w", force_zip64=True) as w:
                    w.write(b'<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/'
                            b'spreadsheetml/2006/main"><sheetData>')
                    chunk = b" " * (1 << 20)
                    for _ in range(150):
                        w.write(chunk)
                    w.write(b"</sheetData></worksheet>")
            else:
                zout.writestr(item, zin.read(item.filename))
    os.replace(tmp, path)
    if declared_small:
        data = bytearray(open(path, "rb").read())
        fname = b"xl/worksheets/sheet1.xml"
        # Claim 1024 bytes in the local and central headers (and their zip64 fields, if any).
        i = 0
        while True:
            i = data.find(fname, i)
            if i < 0:
                break
            for sig, size_at, name_at in ((b"PK\x03\x04", 22, 30), (b"PK\x01\x02", 24, 46)):
                h = i - name_at
                if h >= 0 and data[h:h + 4] == sig:
                    data[h + size_at:h + size_at + 4] = (1024).to_bytes(4, "little")
                    j = i + len(fname)
                    if data[j:j + 2] == b"\x01\x00" and sig == b"PK\x03\x04":
                        data[j + 4:j + 12] = (1024).to_bytes(8, "little")
            i += len(fname)
        open(path, "wb").write(data)


def write_repeat(folder):
    """An .ods whose second row is repeated a million times, followed by an empty row repeated a
    million times and one more filled row; and an .xlsx with a cell beyond row 65536."""
    sheets = [table([["Nom", "Prénom"]])]
    rep = TableRow(numberrowsrepeated=1000000)
    rep.addElement(ods_cell("Même"))
    rep.addElement(TableCell(numbercolumnsrepeated=1000000))
    empty = TableRow(numberrowsrepeated=1000000)
    empty.addElement(TableCell(numbercolumnsrepeated=1024))
    last = TableRow()
    last.addElement(ods_cell("Loin"))
    write_ods(sheets, os.path.join(folder, "repeat.ods"), {0: [rep, empty, last]})
    wide = TableRow(numberrowsrepeated=100000)
    wide.addElement(TableCell(numbercolumnsrepeated=16384, valuetype="string"))
    wide.lastChild.addElement(P(text="x"))
    write_ods(sheets, os.path.join(folder, "wide_repeat.ods"), {0: [wide]})
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.cell(row=1, column=1, value="Nom")
    ws.cell(row=65536, column=1, value="Dernier")
    ws.cell(row=70000, column=1, value="Au-delà")
    wb.save(os.path.join(folder, "beyond.xlsx"))


# Number formats as a school's workbooks hold them, each in .xlsx (the code itself) and in .ods (the
# number style LibreOffice writes for it).
ODS_FORMATS = {
    "00000": ("number", [("number", {"decimalplaces": "0", "minintegerdigits": "5"})]),
    "0.00": ("number", [("number", {"decimalplaces": "2", "minintegerdigits": "1"})]),
    "0.0%": ("percentage", [("number", {"decimalplaces": "1", "minintegerdigits": "1"}), ("text", "%")]),
    "0%": ("percentage", [("number", {"decimalplaces": "0", "minintegerdigits": "1"}), ("text", "%")]),
    '"Groupe "0': ("number", [("text", "Groupe "), ("number", {"decimalplaces": "0", "minintegerdigits": "1"})]),
    "dd/mm/yyyy": ("date", [("day", {"style": "long"}), ("text", "/"), ("month", {"style": "long"}), ("text", "/"),
                            ("year", {"style": "long"})]),
    "d mmmm yyyy": ("date", [("day", {}), ("text", " "), ("month", {"textual": "true", "style": "long"}),
                             ("text", " "), ("year", {"style": "long"})]),
}


def write_formatted(folder, name, rows, column_formats):
    """rows: lists of cells, a cell a value or [value, format]; a date is {"date": "2014-03-05"}.
    column_formats: {column letter index from 1: format} set on the whole column (cells without one)."""
    def value_of(v):
        return D.fromisoformat(v["date"]) if isinstance(v, dict) else v

    wb = openpyxl.Workbook()
    ws = wb.active
    for r, row in enumerate(rows, 1):
        for c, cell in enumerate(row, 1):
            v, f = (cell[0], cell[1]) if isinstance(cell, list) else (cell, column_formats.get(str(c)))
            if v is None or v == "":
                continue
            ws.cell(row=r, column=c, value=value_of(v))
            if f:
                ws.cell(row=r, column=c).number_format = f
    wb.save(os.path.join(folder, name + ".xlsx"))

    from odf import number as N
    from odf.style import Style
    from odf.table import TableColumn
    doc = OpenDocumentSpreadsheet()
    styles = {}

    def cell_style(code):
        if code in styles:
            return styles[code]
        kind, parts = ODS_FORMATS[code]
        i = len(styles) + 1
        make = {"number": N.NumberStyle, "percentage": N.PercentageStyle, "date": N.DateStyle}[kind]
        ns = make(name="N%d" % i)
        for tag, attrs in parts:
            if tag == "text":
                ns.addElement(N.Text(text=attrs))
            else:
                ns.addElement({"number": N.Number, "day": N.Day, "month": N.Month, "year": N.Year}[tag](**attrs))
        doc.automaticstyles.addElement(ns)
        st = Style(name="ce%d" % i, family="table-cell", datastylename="N%d" % i)
        doc.automaticstyles.addElement(st)
        styles[code] = st
        return st

    t = Table(name="Feuille1")
    width = max(len(r) for r in rows)
    for c in range(1, width + 1):
        f = column_formats.get(str(c))
        t.addElement(TableColumn(defaultcellstylename=cell_style(f)) if f else TableColumn())
    for row in rows:
        tr = TableRow()
        for c, cell in enumerate(row, 1):
            v, f = (cell[0], cell[1]) if isinstance(cell, list) else (cell, None)
            v = value_of(v)
            attrs = {"stylename": cell_style(f)} if f else {}
            if v is None or v == "":
                tc = TableCell()
            elif isinstance(v, D):
                tc = TableCell(valuetype="date", datevalue=v.isoformat(), **attrs)
                tc.addElement(P(text=v.isoformat()))
            elif isinstance(v, (int, float)):
                percent = f in ("0.0%", "0%") or column_formats.get(str(c)) in ("0.0%", "0%")
                tc = TableCell(valuetype="percentage" if percent else "float", value=v, **attrs)
                tc.addElement(P(text=str(v)))
            else:
                tc = TableCell(valuetype="string", **attrs)
                tc.addElement(P(text=str(v)))
            tr.addElement(tc)
        t.addElement(tr)
    doc.spreadsheet.addElement(t)
    doc.save(os.path.join(folder, name + ".ods"))


def write_shared(folder, name, rows):
    """NAME.xlsx from openpyxl with its texts moved into a shared strings part, as spreadsheet
    programs write them; NAME_sans_textes.xlsx the same package without that part (its relation
    and content type kept, as a careless exporter leaves it); NAME_abimee.xlsx with its sheet cut
    in the middle."""
    import re
    src = os.path.join(folder, name + "_inline.xlsx")
    write_xlsx([table(rows)], src)
    strings = []

    def shared(m):
        strings.append(m.group(2))
        return '<c r="%s" t="s"><v>%d</v></c>' % (m.group(1), len(strings) - 1)

    def package(target, drop_shared=False, cut_sheet=False):
        with zipfile.ZipFile(src) as z, zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as out:
            for info in z.infolist():
                data = z.read(info.filename).decode("utf-8")
                if info.filename == "xl/worksheets/sheet1.xml":
                    del strings[:]
                    data = re.sub(r'<c r="([A-Z]+[0-9]+)" t="inlineStr"><is><t[^>]*>(.*?)</t></is></c>', shared, data)
                    if cut_sheet:
                        data = data[: len(data) // 2]
                elif info.filename == "xl/_rels/workbook.xml.rels":
                    data = data.replace("</Relationships>",
                                        '<Relationship Id="rIdS" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
                                        'relationships/sharedStrings" Target="sharedStrings.xml"/></Relationships>')
                elif info.filename == "[Content_Types].xml":
                    data = data.replace("</Types>",
                                        '<Override PartName="/xl/sharedStrings.xml" ContentType="application/'
                                        'vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/></Types>')
                out.writestr(info, data)
            if not drop_shared:
                items = "".join('<si><t xml:space="preserve">%s</t></si>' % t for t in strings)
                out.writestr("xl/sharedStrings.xml",
                             '<?xml version="1.0" encoding="UTF-8"?><sst xmlns="http://schemas.openxmlformats.org/'
                             'spreadsheetml/2006/main" count="%d" uniqueCount="%d">%s</sst>' % (len(strings), len(strings), items))

    package(os.path.join(folder, name + ".xlsx"))
    package(os.path.join(folder, name + "_sans_textes.xlsx"), drop_shared=True)
    package(os.path.join(folder, name + "_abimee.xlsx"), cut_sheet=True)
    os.remove(src)
    # The whole package reads back as it was written.
    wb = openpyxl.load_workbook(os.path.join(folder, name + ".xlsx"))
    got = [[("" if v is None else str(v)) for v in r] for r in wb.active.iter_rows(values_only=True)]
    assert got == [[str(v) for v in r] for r in rows], got


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    wanted = sys.argv[2:]
    if wanted and wanted[0] == "--json":
        # A case given as JSON: name, then a list of sheets, each a list of rows ("@path": the JSON
        # in that file, for cells larger than an argument may be).
        text = wanted[2]
        if text.startswith("@"):
            with open(text[1:], encoding="utf-8") as f:
                text = f.read()
        name, sheets = wanted[1], json.loads(text)
        write_case(folder, name, [table(s) for s in sheets])
        return
    if wanted and wanted[0] == "--formatted":
        # name, rows as JSON, formats of whole columns as JSON.
        write_formatted(folder, wanted[1], json.loads(wanted[2]), json.loads(wanted[3]))
        return
    if wanted and wanted[0] == "--shared":
        # name, rows as JSON (texts only).
        write_shared(folder, wanted[1], json.loads(wanted[2]))
        return
    if wanted and wanted[0] == "--people":
        n, cols = int(wanted[1]), int(wanted[2])
        write_xlsx([table(people(n, cols))], os.path.join(folder, "people.xlsx"))
        write_xls([table(people(n, cols))], os.path.join(folder, "people.xls"))
        return
    for name, sheets in CASES.items():
        write_case(folder, name, sheets)
    write_bad(folder)
    write_bomb(folder, False)
    write_bomb(folder, True)
    write_repeat(folder)


if __name__ == "__main__":
    main()
