set -e
# Earlier results may be written, but their directory takes no new file: no
# new file can be put in their place, so each is written where it stands, and
# what follows the new records of the longer old contents goes.
"$TOOLS/gencru" condensed 1901 1902 cru_ts_3_10.1901.2009.tmp.dat.new
for ending in TSF XY ftst; do
  for n in $(seq 1 400); do printf 'earlier %s line %d\n' "$ending" "$n"; done \
    > "cru_ts_3_10.1901.2009.tmp.dat.new.$ending"
done
chmod 555 .
