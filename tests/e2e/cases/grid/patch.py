#!/usr/bin/env python3
"""Damages a condensed fixture file in place, addressing records as the reader does.

  patch.py FILE field YEAR MONTH ROW COLUMN TEXT   put TEXT (5 characters) into one field
  patch.py FILE short YEAR MONTH ROW LENGTH        cut one record to LENGTH characters
  patch.py FILE cut YEAR MONTH ROW [EXTRA]         keep the records before this one, and
                                                   EXTRA characters of it (no line end)
"""
import sys

RECORD = 3601  # 3600 characters and LF


def record_index(year, month, row):
    return (int(year) - 1901) * 4320 + (int(month) - 1) * 360 + int(row) - 1


def main():
    path, action, *args = sys.argv[1:]
    with open(path, "rb") as f:
        data = bytearray(f.read())
    if action == "field":
        year, month, row, column, text = args
        assert len(text) == 5
        offset = record_index(year, month, row) * RECORD + (int(column) - 1) * 5
        data[offset:offset + 5] = text.encode()
    elif action == "short":
        year, month, row, length = args
        start = record_index(year, month, row) * RECORD
        data[start + int(length):start + RECORD - 1] = b""
    elif action == "cut":
        year, month, row, *extra = args
        end = record_index(year, month, row) * RECORD + (int(extra[0]) if extra else 0)
        del data[end:]
    else:
        sys.exit("unknown action " + action)
    with open(path, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
