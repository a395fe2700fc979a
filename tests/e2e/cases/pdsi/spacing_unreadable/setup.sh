set -euo pipefail
"$TOOLS/genpdsi" world.scPDSI.dat --lats 10.25 10.25 --lons 20.25 20.75
