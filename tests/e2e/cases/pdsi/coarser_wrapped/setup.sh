set -euo pipefail
# A region across the 180 degree meridian of a -180..180 file, on a 1 degree lattice.
"$TOOLS/genpdsi" scPDSI.dat --lon180 --last-year 2006 --lats -0.25 1.25 --lons 177.75 -177.75
