set -e
# Rows 241 and 242, columns 369 to 372 of 1902 are the region. Fields beside
# the run, in rows beside the region and in the year passed over are never
# converted, whatever they hold.
file=cru_ts_3_10.1901.2009.tmp.dat.new
"$TOOLS/gencru" condensed 1901 1902 $file
patch="python3 $REPO/tests/e2e/cases/grid/patch.py $file"
$patch field 1902 1 241 368 '*****'
$patch field 1902 1 241 373 'abcde'
$patch field 1902 6 240 370 '  1.5'
$patch field 1902 6 243 370 '99999'
$patch field 1902 12 360 1 ' -1e3'
$patch field 1901 3 241 370 ' xyz '
$patch field 1901 3 242 371 '*****'
