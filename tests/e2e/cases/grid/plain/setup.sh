set -e
file=cru_ts_3_10.1901.2009.tmp.dat.new
"$TOOLS/gencru" condensed 1901 1905 $file
python3 "$REPO/tests/e2e/cases/grid/patch.py" $file field 1902 1 241 300 '*****'
python3 "$REPO/tests/e2e/cases/grid/patch.py" $file field 1902 1 100 371 '*****'
python3 "$REPO/tests/e2e/cases/grid/patch.py" $file field 1901 3 241 371 '*****'
python3 "$REPO/tests/e2e/cases/grid/patch.py" $file field 1903 5 241 371 '     '
python3 "$REPO/tests/e2e/cases/grid/patch.py" $file short 1904 2 242 1850
