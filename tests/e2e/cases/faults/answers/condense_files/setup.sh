set -e
# Two raw data files, then the closing pause.
printf "a.dat\nb.dat\n" > list.txt
"$TOOLS/gencru" raw 1901 1901 a.dat
printf "%s\n" "$(seq -s " " 1 720)" > b.dat
