"""Writes a small condensed file for the F-test cases.

condensed.write(name, years, rows, cells): `years` years from January 1901,
each month 360 row records. Rows in `rows` (the search region's rows) are full
records of 720 five-character fields, -999 except the cells given; every other
row is an empty record, which the reader passes over without looking at it.
`cells` maps (grid row, grid column) to the cell's monthly values, year by year.
"""


def write(name, years, rows, cells):
    for (row, _), values in cells.items():
        assert row in rows and len(values) == 12 * years, (row, len(values))
    with open(name, "w") as out:
        for year in range(years):
            for month in range(12):
                for row in range(1, 361):
                    if row not in rows:
                        out.write("\n")
                        continue
                    fields = [-999] * 720
                    for (cell_row, column), values in cells.items():
                        if cell_row == row:
                            fields[column - 1] = values[12 * year + month]
                    out.write("".join("%5d" % value for value in fields) + "\n")
