set -e
"$TOOLS/gencru" condensed 1901 1903 cru_ts_3_10.1901.2009.tmp.dat.new
