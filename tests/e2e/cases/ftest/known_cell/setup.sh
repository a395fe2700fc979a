# Mean temperature 1901-1904, region rows 241-242 and columns 341-342:
#   (241, 341) land, one month of 1902 missing: a known F and PROB;
#   (241, 342) land, 0 throughout 1901-1902: an infinite F and a PROB of 0;
#   (242, 341) ocean (January 1901 missing): no F-test at all;
#   (242, 342) land with one value in each period: a NaN F.
python3 - <<'PY'
import os, sys
sys.path.insert(0, os.path.join(os.environ["REPO"], "tests/e2e/cases/ftest"))
import condensed
seasons = [12, -5, 30, 41, 60, 75, 80, 77, 62, 40, 20, 3]
condensed.write("cru_ts_3_10.1901.2009.tmp.dat.new", 4, range(241, 243), {
    (241, 341): [152, 160, 171, 185, 199, 214, 226, 231, 219, 197, 175, 158,
                 149, -999, 169, 190, 202, 221, 230, 236, 215, 199, 171, 160,
                 140, 155, 180, 195, 210, 230, 245, 250, 225, 200, 170, 150,
                 138, 150, 176, 199, 215, 233, 251, 249, 228, 204, 168, 144],
    (241, 342): [0] * 24 + seasons * 2,
    (242, 341): [-999] + seasons[1:] + seasons * 3,
    (242, 342): [100] + [-999] * 46 + [55],
})
PY
