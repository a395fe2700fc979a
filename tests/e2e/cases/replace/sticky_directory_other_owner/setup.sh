set -e
# Earlier results of another user (root) that anyone may write, in a directory
# that anyone may write but that is sticky (as /tmp is): only their owner may
# rename over them, so each is written where it stands.
# Where the system refuses even to open another user's file there (a nonzero
# fs.protected_regular), the case cannot be shown.
if [ "$(cat /proc/sys/fs/protected_regular 2>/dev/null || echo 0)" != 0 ]; then exit 77; fi
"$TOOLS/gencru" condensed 1901 1902 cru_ts_3_10.1901.2009.tmp.dat.new
for ending in TSF XY ftst; do
  for n in $(seq 1 400); do printf 'earlier %s line %d\n' "$ending" "$n"; done \
    > "cru_ts_3_10.1901.2009.tmp.dat.new.$ending"
  chmod 666 "cru_ts_3_10.1901.2009.tmp.dat.new.$ending"
done
chmod 1777 .
