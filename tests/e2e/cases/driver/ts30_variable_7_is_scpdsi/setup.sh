set -e
"$TOOLS/genpdsi" scPDSI.dat --lon180 --last-year 2006 --lats 4.75 5.25 --lons -0.25 0.25 2>/dev/null
