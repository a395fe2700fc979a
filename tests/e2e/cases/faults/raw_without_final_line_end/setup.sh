set -e
# Neither the list file nor the raw data file ends its last line: the list
# entry still names the raw file, and the values of the raw file's last line
# complete the second row.
printf "raw.dat" > list.txt
{ seq -s " " 1 720; seq -s " " 2001 2720 | tr -d "\n"; } > raw.dat
