set -e
# The second search keeps the first one's years, which the shorter file lacks.
"$TOOLS/gencru" condensed 1901 1902 cru_ts_3_10.1901.2009.tmp.dat.new
"$TOOLS/gencru" condensed 1901 1901 cru_ts_3_10.1901.2009.tmn.dat.new
