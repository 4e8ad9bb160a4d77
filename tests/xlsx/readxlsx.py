"""Reads an xlsx file with readers that are not ours and prints what they see as JSON.

Usage: readxlsx.py <file.xlsx>
Output: {"parts": [...], "sheets": [...], "cells": {sheet: {ref: [kind, value]}},
         "merges": {sheet: [...]}, "openpyxl": {"sheets": [...], "cells": {...}, "merges": {...}}}
kind is "s" (text), "n" (number), "b" (boolean) or "f" (a formula, which must never appear).
Exits non-zero when a part is not well-formed XML or openpyxl refuses the file.
"""
import json
import posixpath
import sys
import zipfile
import xml.etree.ElementTree as ET

MAIN = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
REL = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}"
PKG = "{http://schemas.openxmlformats.org/package/2006/relationships}"


def text_of(si):
    return "".join(t.text or "" for t in si.iter(MAIN + "t"))


def raw(path):
    archive = zipfile.ZipFile(path)
    if archive.testzip() is not None:
        raise SystemExit("damaged zip member")
    parts = archive.namelist()
    trees = {name: ET.fromstring(archive.read(name)) for name in parts if name.endswith((".xml", ".rels"))}
    rels = {r.get("Id"): r.get("Target") for r in trees["xl/_rels/workbook.xml.rels"].iter(PKG + "Relationship")}
    strings = []
    if "xl/sharedStrings.xml" in trees:
        strings = [text_of(si) for si in trees["xl/sharedStrings.xml"].iter(MAIN + "si")]
    sheets, cells, merges = [], {}, {}
    for sheet in trees["xl/workbook.xml"].iter(MAIN + "sheet"):
        name = sheet.get("name")
        sheets.append(name)
        tree = trees[posixpath.normpath(posixpath.join("xl", rels[sheet.get(REL + "id")]))]
        cells[name] = {}
        for c in tree.iter(MAIN + "c"):
            v = c.find(MAIN + "v")
            if c.find(MAIN + "f") is not None:
                cells[name][c.get("r")] = ["f", c.find(MAIN + "f").text]
            elif c.get("t") == "s":
                cells[name][c.get("r")] = ["s", strings[int(v.text)]]
            elif c.get("t") == "inlineStr":
                cells[name][c.get("r")] = ["s", text_of(c.find(MAIN + "is"))]
            elif c.get("t") == "b":
                cells[name][c.get("r")] = ["b", v.text == "1"]
            else:
                cells[name][c.get("r")] = ["n", float(v.text)]
        merges[name] = [m.get("ref") for m in tree.iter(MAIN + "mergeCell")]
    return {"parts": parts, "sheets": sheets, "cells": cells, "merges": merges}


def by_openpyxl(path):
    import openpyxl

    book = openpyxl.load_workbook(path)
    cells, merges = {}, {}
    for sheet in book.worksheets:
        cells[sheet.title] = {c.coordinate: c.value for row in sheet.iter_rows() for c in row if c.value is not None}
        merges[sheet.title] = sorted(str(r) for r in sheet.merged_cells.ranges)
    return {"sheets": book.sheetnames, "cells": cells, "merges": merges}


if __name__ == "__main__":
    result = raw(sys.argv[1])
    result["openpyxl"] = by_openpyxl(sys.argv[1])
    print(json.dumps(result))
