#!/usr/bin/env python3
"""Writes the hand-made seed inputs of every fuzz target into corpus/TARGET/.
Inputs the fuzzer finds are added beside them (fuzz/run.sh)."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def put(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "seed-" + name), "wb") as f:
        f.write(data)


def formats():
    cases = {
        "year_record": (b"(1x,i4,12i6)", b" 1901  -999     0    12\n"),
        "literals": (b"(/1x,'Select Data set:')", b"\n"),
        "header": (b"(10x,2i4,9x,2f8.2)", b"          12 345            350.25   45.25\n"),
        "row_format": (b"(  1700x,     60i5)", b"    1 -999*****\n"),
        "zero_count": (b"(     0i5)", b"    1\n"),
        "huge_counts": (b"(32767x,32767i5)", b"\n"),
        "count_too_big": (b"(32768i5)", b"1\n"),
        "echo": (b"(1x,i4' : Found Cell> ',2f8.2,2i5)", b""),
        "prompt": (b"(/1x,'Select Data set: [1,2,3,4 or 5] ==> ',$)", b"3\n"),
        "reals": (b"(f6.1,f9.3,e9.2,a3,i2)", b"  12.5 1e3,-.5 abc 7\n"),
        "slashes": (b"(i2//i3,/)", b"1\n\n22\n333\n"),
        "free_in_internal": (b"(a)", b"12.5abc\n"),
        "nested": (b"(2(i2,x))", b"1 2 3\n"),
    }
    for i, (name, (fmt, records)) in enumerate(cases.items()):
        put("format", name, bytes([i * 11 % 256, i * 7 % 256]) + fmt + b"\n" + records)


def free_reads():
    # count of items, item kinds, then records
    cases = {
        "repeats": (b"\x03\x01\x02\x06", b"2*5, 3.5 /\n"),
        "zero_repeat": (b"\x01\x01", b"0*1\n"),
        "huge_repeat": (b"\x01\x06", b"99999999999*2\n"),
        "quotes": (b"\x02\x05\x04", b"'it''s' \"q\" n\n"),
        "logicals": (b"\x03\x03\x03\x03", b".true. f .F.\n"),
        "nulls": (b"\x03\x01\x01\x01", b",,5\n"),
        "special_reals": (b"\x03\x02\x07\x02", b"nan inf -1e5 1d3 -.5\n"),
        "tabs_blank_lines": (b"\x02\x01\x00", b"\t\n   \n\t1\t2\n"),
        "letter": (b"\x01\x01", b"2a\n"),
        "row": (b"\x01\x06", b"720*-999\n"),
        "many_lines": (b"\x01\x06", b"1 2 3\n" * 300),
    }
    for name, (head, records) in cases.items():
        put("free_read", name, head + records)


def records():
    put("records", "crlf", b"\x05\x00a\r\nb\tc\r\nlast")
    put("records", "tabs", b"\x02\x55\tx\n1234567\tx\n\t\t\n")
    put("records", "long_line", b"\x3f\x00" + b" -999" * 2000 + b"\n" + b"x" * 9000)
    put("records", "empty_lines", b"\x00\xff\n\n\n\r\n")


def quarter(value):
    return struct.pack(">I", int(value * 4) + 800)


def condensed_rows():
    row = b"".join(b"%5d" % v for v in range(-300, 420)) + b"\n"
    asterisks = bytearray(row)
    asterisks[1800:1805] = b"*****"
    regions = {
        "plain": (40, 30, 20, -10),
        "wrapped": (40, 30, -170, 170),
        "whole": (90, -90, 180, -180),
        "one_column": (51.75, 51.25, 0.5, -0.5),
        "empty_run": (11, 10, 10.25, 10.25),
    }
    for name, (n, s, e, w) in regions.items():
        head = b"\x00" + quarter(n) + quarter(s) + quarter(e) + quarter(w)
        put("condensed_row", name, head + row + bytes(asterisks) + b" -999\r\n" + b"\t 12\n")
    put("condensed_row", "float_bits", b"\x01" + struct.pack(">ffff", 1e30, float("nan"), -0.0, 1e-40) + row)


def pdsi_blocks():
    def header(gx, gy, lon, lat):
        return b"%10s%4d%4d%9s%8.2f%8.2f\n" % (b"cell", gx, gy, b"", lon, lat)

    year = b"".join(b"%6d" % v for v in range(-600, 600, 100)) + b"\n"
    blocks = header(12, 345, 350.25, 15.25) + year * 2 + header(1, 2, 5.25, 45.25) + year * 2
    put("pdsi_blocks", "two_blocks", b"\x01\x01\x00" + blocks)
    put("pdsi_blocks", "wrapped_spacing", b"\x04\x05\x03" + blocks)
    put("pdsi_blocks", "cut_short", b"\x02\x03\x00" + header(3, 4, 355.25, 15.25) + year)
    put("pdsi_blocks", "bad_header", b"\x01\x00\x00" + b"          xx" + b"\n" + year)
    put("pdsi_blocks", "bad_year", b"\x00\x00\x00" + header(3, 4, 175.25, 15.25) + b"  1.5\n")
    put("pdsi_blocks", "too_large", b"\x01\x00\x00" + header(3, 4, 355.25, 15.25) + b" 99999\n")


def raw_rows():
    row = " ".join(str(v) for v in range(-360, 360))
    cases = {
        "two_rows": row + "\n" + row + "\n",
        "ten_per_line": "".join(" ".join(str(v) for v in range(i, i + 10)) + "\n"
                                for i in range(0, 1440, 10)),
        "crlf_tabs": row.replace(" ", "\t") + "\r\n",
        "repeats_nulls": "720*-999\n1,,3 " + " ".join(["5"] * 717) + "\n",
        "letter": row + "\n1 2 x\n",
        "slash": "1 2 /\n" + row + "\n",
        "too_wide": " ".join(["123456"] * 720) + " 9 9\n",
        "cut_row": row + "\n1 2 3\n",
        "no_final_lf": row,
        "huge": " ".join(["99999999999"] * 3) + "\n",
    }
    for name, text in cases.items():
        put("raw_rows", name, text.encode())


formats()
free_reads()
raw_rows()
records()
condensed_rows()
pdsi_blocks()
