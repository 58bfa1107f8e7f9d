#!/usr/bin/python3
"""Reads an office file written by the program and prints what a reader finds, as JSON:
{"rows": [[cell texts]], ...} plus, for a .docx, the page and table layout, and for a zip
package, its entries in order with their compression."""
import json
import sys
import zipfile


def read_xlsx(path):
    import openpyxl
    wb = openpyxl.load_workbook(path)
    ws = wb.active
    rows = [["" if v is None else str(v) for v in r] for r in ws.iter_rows(values_only=True)]
    return {"rows": rows, "sheet": ws.title, "sheets": len(wb.sheetnames),
            "types": sorted({c.data_type for r in ws.iter_rows() for c in r if c.value is not None}),
            "bold_title": bool(ws.cell(1, 1).font and ws.cell(1, 1).font.b)}


def read_docx(path):
    import docx
    from docx.enum.section import WD_ORIENT
    d = docx.Document(path)
    t = d.tables[0]
    s = d.sections[0]
    return {"rows": [[c.text for c in r.cells] for r in t.rows], "tables": len(d.tables),
            "landscape": s.orientation == WD_ORIENT.LANDSCAPE or s.page_width > s.page_height,
            "margins_cm": [round(m.cm, 2) for m in (s.left_margin, s.right_margin, s.top_margin, s.bottom_margin)],
            "style": t.style.name if t.style is not None else ""}


def read_ods(path):
    from odf.opendocument import load
    from odf.table import Table, TableRow, TableCell
    from odf.text import P
    from odf import teletype
    doc = load(path)
    table = doc.spreadsheet.getElementsByType(Table)[0]
    rows = []
    for tr in table.getElementsByType(TableRow):
        row = []
        for tc in tr.getElementsByType(TableCell):
            row.append("\n".join(teletype.extractText(p) for p in tc.getElementsByType(P)))
        while row and row[-1] == "":
            row.pop()
        rows.append(row)
    return {"rows": rows}


def main():
    path = sys.argv[1]
    out = {"xlsx": read_xlsx, "docx": read_docx, "ods": read_ods}[path.rsplit(".", 1)[1]](path)
    with zipfile.ZipFile(path) as z:
        out["entries"] = [[i.filename, i.compress_type] for i in z.infolist()]
    print(json.dumps(out, ensure_ascii=False))


if __name__ == "__main__":
    main()
