# Mean temperature 1901-2001, one land cell (241, 341): 0.1 degrees in every
# month of 1901-2000, a varied 2001. Summed in single precision, the 1200 equal
# values leave a variance a little below zero, so F is negative and betai is
# handed an x below 0: its pause prompt, then a NaN PROB on the F-test line.
python3 - <<'PY'
import os, sys
sys.path.insert(0, os.path.join(os.environ["REPO"], "tests/e2e/cases/ftest"))
import condensed
condensed.write("cru_ts_3_10.1901.2009.tmp.dat.new", 101, range(241, 242), {
    (241, 341): [1] * 1200 + [12, -5, 30, 41, 60, 75, 80, 77, 62, 40, 20, 3],
})
PY
