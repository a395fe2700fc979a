set -euo pipefail
# Three cells; the second header holds a longitude that is no number.
"$TOOLS/genpdsi" world.scPDSI.dat --lats 10.25 10.25 --lons 20.25 21.25
sed -i "s|lon/lat=   20.75   10.25|lon/lat=   2O.75   10.25|" world.scPDSI.dat
grep -q "2O.75" world.scPDSI.dat
