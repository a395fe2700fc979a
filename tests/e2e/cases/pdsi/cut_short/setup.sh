set -euo pipefail
# Two cells; the file ends three year records into the second, in the middle of a line.
"$TOOLS/genpdsi" full.dat --lats 10.25 10.25 --lons 20.25 20.75
head -n $((110 + 1 + 3)) full.dat > world.scPDSI.dat
printf "   123   456" >> world.scPDSI.dat
rm full.dat
