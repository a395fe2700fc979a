set -e
# An scPDSI search with a coarser spacing, ending with its pause.
"$TOOLS/genpdsi" world.scPDSI.dat --lats 44.75 46.25 --lons 349.75 351.25 2>/dev/null
