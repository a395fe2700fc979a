set -euo pipefail
# The same file searched twice, the second time on a 1 degree lattice; its
# lines end in CR LF.
"$TOOLS/genpdsi" world.scPDSI.dat --lats 0.25 0.75 --lons 0.25 2.25 --crlf
