set -e
# A letter in a field of the region ends the search with the read-error block;
# nothing has been written to the output files by then.
file=cru_ts_3_10.1901.2009.tmp.dat.new
"$TOOLS/gencru" condensed 1901 1902 $file
python3 "$REPO/tests/e2e/cases/grid/patch.py" $file field 1902 3 242 371 '  1a '
