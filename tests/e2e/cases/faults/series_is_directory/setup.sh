set -e
# A directory where the series output file belongs: not even root can write it.
"$TOOLS/gencru" condensed 1901 1901 cru_ts_3_10.1901.2009.tmp.dat.new
mkdir cru_ts_3_10.1901.2009.tmp.dat.new.TSF
