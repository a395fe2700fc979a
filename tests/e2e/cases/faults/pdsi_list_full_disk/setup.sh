set -e
# The cell-list output file of the scPDSI path stands on a full disk.
"$TOOLS/genpdsi" world.scPDSI.dat --lats 44.75 46.25 --lons 349.75 351.25
ln -s /dev/full world.scPDSI.dat.XY
