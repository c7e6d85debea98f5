#!/usr/bin/python3
"""Reads a workbook with openpyxl, a reader that is not ours, and prints what a spreadsheet
user would see as JSON: per sheet its frozen cell, column widths, header and rows, each cell
with its type and number format."""
import datetime
import json
import sys

import openpyxl


def cell(c):
    value = c.value
    if isinstance(value, datetime.datetime):
        value = value.isoformat(timespec="milliseconds")
        kind = "datetime"
    elif isinstance(value, bool):
        kind = "bool"
    elif isinstance(value, int):
        kind = "int"
    elif isinstance(value, float):
        kind = "float"
    else:
        kind = "str"
    return {"value": value, "type": kind, "format": c.number_format}


book = openpyxl.load_workbook(sys.argv[1])
sheets = {}
for sheet in book.worksheets:
    widths = {key: dim.width for key, dim in sheet.column_dimensions.items()}
    rows = [[cell(c) for c in row] for row in sheet.iter_rows()]
    sheets[sheet.title] = {"frozen": sheet.freeze_panes, "widths": widths, "rows": rows}
json.dump({"sheets": [s.title for s in book.worksheets], "content": sheets}, sys.stdout)
