set -e
"$TOOLS/gencru" condensed 1901 1904 cru_ts_3_10.1901.2009.pet.dat.new
