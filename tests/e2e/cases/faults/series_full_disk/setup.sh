set -e
# The series output file stands on a full disk.
"$TOOLS/gencru" condensed 1901 1902 cru_ts_3_10.1901.2009.tmp.dat.new
ln -s /dev/full cru_ts_3_10.1901.2009.tmp.dat.new.TSF
