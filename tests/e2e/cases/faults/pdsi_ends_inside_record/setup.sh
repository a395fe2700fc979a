set -euo pipefail
# The file ends 20 characters into the 2008 record of the last wanted cell,
# with no line end: that is no record, so the search ends there normally and
# the cell keeps its header line, its cell-list line and its 2007 record.
"$TOOLS/genpdsi" world.scPDSI.dat --lats 44.75 46.25 --lons 349.75 351.25
python3 - <<'PY'
lines = open("world.scPDSI.dat", "rb").read().split(b"\n")
assert lines[1100].startswith(b"Grid-ref=  702 272")
kept = b"\n".join(lines[:1208]) + b"\n" + lines[1208][:20]
open("world.scPDSI.dat", "wb").write(kept)
PY
