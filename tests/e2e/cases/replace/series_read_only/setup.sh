set -e
# Earlier results of the same name; the series file may not be written.
"$TOOLS/gencru" condensed 1901 1902 cru_ts_3_10.1901.2009.tmp.dat.new
for ending in TSF XY ftst; do
  printf 'earlier %s\n' "$ending" > "cru_ts_3_10.1901.2009.tmp.dat.new.$ending"
done
chmod 444 cru_ts_3_10.1901.2009.tmp.dat.new.TSF
