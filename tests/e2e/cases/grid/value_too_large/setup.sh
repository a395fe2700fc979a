set -e
file=cru_ts_3_10.1901.2009.tmp.dat.new
"$TOOLS/gencru" condensed 1901 1901 $file
python3 "$REPO/tests/e2e/cases/grid/patch.py" $file field 1901 4 241 372 40000
