set -euo pipefail
"$TOOLS/genpdsi" world.scPDSI.dat --lats 10.25 10.75 --lons 358.75 1.25
