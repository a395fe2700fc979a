set -e
# Earlier results of another user (root) that anyone may write, in a directory
# that anyone may write but that is sticky (as /tmp is): only their owner may
# rename over them, so each is written where it stands.
# (They are the directory owner's, so even a system that protects files in
# such directories from being opened by others, fs.protected_regular, lets
# them be opened.)
"$TOOLS/gencru" condensed 1901 1902 cru_ts_3_10.1901.2009.tmp.dat.new
for ending in TSF XY ftst; do
  for n in $(seq 1 400); do printf 'earlier %s line %d\n' "$ending" "$n"; done \
    > "cru_ts_3_10.1901.2009.tmp.dat.new.$ending"
  chmod 666 "cru_ts_3_10.1901.2009.tmp.dat.new.$ending"
done
chmod 1777 .
