set -e
file=cru_ts_3_10.1901.2009.tmp.dat.new
"$TOOLS/gencru" condensed 1901 1902 $file
# Fields between the two runs are passed over, never converted.
python3 "$REPO/tests/e2e/cases/grid/patch.py" $file field 1901 2 301 300 '*****'
python3 "$REPO/tests/e2e/cases/grid/patch.py" $file field 1902 7 301 709 'abcde'
