set -euo pipefail
"$TOOLS/genpdsi" scPDSI.dat --lon180 --last-year 2006 --lats -0.25 1.25 --lons 178.75 -178.75
