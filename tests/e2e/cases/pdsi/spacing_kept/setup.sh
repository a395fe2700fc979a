set -euo pipefail
# Two searches of one file; the second answers the spacing prompt with a lone
# comma (no value), which keeps the spacing of the first: 1 degree.
"$TOOLS/genpdsi" world.scPDSI.dat --lats 0.25 0.75 --lons 0.25 2.25
