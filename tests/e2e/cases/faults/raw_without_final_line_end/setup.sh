set -e
# The last line of the raw data file has no line end: it is no record, so the
# second row is incomplete and dropped.
printf "raw.dat\n" > list.txt
{ seq -s " " 1 720; seq -s " " 2001 2720 | tr -d "\n"; } > raw.dat
