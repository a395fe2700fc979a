set -e
# A directory named in the list as a raw data file: refused where it is
# opened, before any condensed file is made for it.
printf "data\nraw.dat\n" > list.txt
mkdir data
printf "%s\n" "$(seq -s " " 1 720)" > raw.dat
