set -e
# A directory where the condensed file belongs.
printf "raw.dat\n" > list.txt
printf "%s\n" "$(seq -s " " 1 720)" > raw.dat
mkdir raw.dat.new
