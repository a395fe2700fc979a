set -e
file=cru_ts_3_10.1901.2009.tmp.dat.new
patch() { python3 "$REPO/tests/e2e/cases/grid/patch.py" $file "$@"; }
"$TOOLS/gencru" condensed 1901 1904 $file
# Never converted: a field outside the run in a region row, a field in a row
# outside the region, and a field of a year before the span.
patch field 1902 1 241 300 '*****'
patch field 1902 1 100 371 '*****'
patch field 1901 3 241 371 '*****'
# Read as 0: a blank field inside the run, and the fields a short record lacks.
patch field 1903 5 241 371 '     '
patch short 1904 2 242 1850
