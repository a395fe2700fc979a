set -euo pipefail
# Cells around 350.25 east, 45.25 north in a 0..360 file; the cell at the corner
# carries the grid numbers 12 and 345.
"$TOOLS/genpdsi" world.scPDSI.dat --lats 44.75 46.25 --lons 349.75 351.25
sed -i "s|^Grid-ref=  701 271 lon/lat=  350.25   45.25\$|Grid-ref=   12 345 lon/lat=  350.25   45.25|" world.scPDSI.dat
grep -q "^Grid-ref=   12 345" world.scPDSI.dat
