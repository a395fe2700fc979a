set -euo pipefail
# No cell of the file lies in the region; a series file from before stays.
"$TOOLS/genpdsi" world.scPDSI.dat --lats 10.25 10.75 --lons 20.25 20.75
printf "earlier series\n" > world.scPDSI.dat.TSF
