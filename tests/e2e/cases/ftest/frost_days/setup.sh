# Frost-day frequency (days*100) 1901-1904, region row 241, columns 341-343:
#   (241, 341) varied: PROB 0.951796 only when the values are scaled by 0.01
#              (by 0.1 it would be 0.951798);
#   (241, 342) no frost day in 1901-1902, some after: an infinite F, PROB 0;
#   (241, 343) no frost day at all: a NaN F.
python3 - <<'PY'
import os, sys
sys.path.insert(0, os.path.join(os.environ["REPO"], "tests/e2e/cases/ftest"))
import condensed
condensed.write("cru_ts_3_10.1901.2009.frs.dat.new", 4, range(241, 242), {
    (241, 341): [300, 100, 100, 2800, 0, 100, 2800, 1200, 100, 0, 2800, 500,
                 100, 3100, 100, 3100, 3100, 1200, 3100, 500, 500, 3100, 2800, 100,
                 0, 300, 3100, 1500, 100, 2900, 300, 3100, 200, 100, 0, 300,
                 200, 1500, 3100, 1500, 3100, 1500, 200, 0, 3100, 3100, 3100, 200],
    (241, 342): [0] * 24 + [3100, 2800, 1500, 300, 0, 0, 0, 0, 0, 200, 1200, 2900] * 2,
    (241, 343): [0] * 48,
})
PY
