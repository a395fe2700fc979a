set -euo pipefail
# Three cells. The first holds letters in its 1901 record, which the search
# passes over unread; the second holds one in its 1903 record, a wanted year.
"$TOOLS/genpdsi" world.scPDSI.dat --lats 10.25 10.25 --lons 20.25 21.25
sed -i "2s/^....../ abcde/" world.scPDSI.dat
sed -i "$((110 + 1 + 3))s/^....../   x12/" world.scPDSI.dat
