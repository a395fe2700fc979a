set -e
# The condensed file's name is a symbolic link to the raw data file itself.
printf "raw.dat\n" > list.txt
seq -s " " 1 720 > raw.dat
ln -s raw.dat raw.dat.new
