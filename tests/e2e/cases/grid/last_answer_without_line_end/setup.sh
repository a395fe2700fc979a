set -e
# The answer script's last answer (no further search) has no line end: it is
# still an answer, and the run ends normally.
"$TOOLS/gencru" condensed 1901 1904 cru_ts_3_10.1901.2009.tmp.dat.new
