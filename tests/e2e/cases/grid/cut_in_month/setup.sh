set -e
file=cru_ts_3_10.1901.2009.tmp.dat.new
"$TOOLS/gencru" condensed 1901 1902 $file
python3 "$REPO/tests/e2e/cases/grid/patch.py" $file cut 1902 2 300
