set -euo pipefail
# A region across 180 east in a 0..360 file, on a 1 degree lattice.
"$TOOLS/genpdsi" world.scPDSI.dat --lats -1.25 2.25 --lons 177.75 183.25
