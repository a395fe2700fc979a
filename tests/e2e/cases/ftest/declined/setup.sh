# An F-test file from an earlier run, which a declined F-test leaves alone.
bash "$REPO/tests/e2e/cases/ftest/known_cell/setup.sh"
printf ' earlier contents\n' > cru_ts_3_10.1901.2009.tmp.dat.new.ftst
