#!/usr/bin/env bash
# Builds both programs and the data generators, makes a small sample data set
# (mean temperature, 1901-1905) in sample-run/ and starts Terravex there.
# Terravex asks its questions at the terminal; without one, pipe the answers
# in (see README).
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
first=1901
last=1905
raw=cru_ts_3_10.1901.2009.tmp.dat

# Only what the sample needs, in the build directory of tools/test.sh, which
# then builds the rest.
cmake -S . -B build -DWERROR=ON >/dev/null
cmake --build build -j"$(nproc)" --target Terravex Siftrow3 gencru genpdsi
bin=$repo/build/bin

mkdir -p sample-run
cd sample-run
if [ ! -f "$raw.new" ]; then
  echo "Writing a raw data file for $first-$last and condensing it with Siftrow3 ..."
  "$bin/gencru" raw "$first" "$last" "$raw"
  echo "$raw" > sample.lst
  printf 'sample.lst\n\n' | "$bin/Siftrow3" > siftrow3.log
  rm -f "$raw"
fi

cat <<TEXT

Sample data: $PWD/$raw.new
(mean temperature in tenths of a degree, years $first to $last only).

In Terravex choose:
  data set   2  (CRU_ts_3.1)
  variable   2  (mean temperature)
  a region, for example  Max Latitude 40.  Min Latitude 30.
                         Max Longitude 20.  Min Longitude -10.
  years within $first-$last, for example 1901 to 1903
The output files (.TSF, .XY, .ftst) are written to $PWD.

TEXT
exec "$bin/Terravex"
