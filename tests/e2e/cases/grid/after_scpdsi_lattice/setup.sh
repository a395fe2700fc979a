set -e
# A wrapped scPDSI search on a lattice of spacing 0 leaves every cell-centre
# table entry at one point and the wrapped flag set; the grid search after it
# must start from the land grid's own centres and a single column run.
"$TOOLS/genpdsi" world.scPDSI.dat --lats 10.25 10.75 --lons 358.75 1.25
"$TOOLS/gencru" condensed 1901 1901 cru_ts_3_10.1901.2009.tmp.dat.new
