set -e
"$TOOLS/genpdsi" world.scPDSI.dat --lats 4.75 5.25 --lons 4.75 5.25 2>/dev/null
