set -e
# A wrapped region, thinning and the F-test: every prompt of a grid search.
"$TOOLS/gencru" condensed 1901 1902 cru_ts_3_10.1901.2009.tmp.dat.new
