set -e
# The series file may be written, but its directory takes no new file: the
# new series could never be put in its place.
"$TOOLS/gencru" condensed 1901 1902 cru_ts_3_10.1901.2009.tmp.dat.new
printf 'earlier TSF\n' > cru_ts_3_10.1901.2009.tmp.dat.new.TSF
chmod 555 .
