set -e
# A directory given as the list file: refused where it is opened.
mkdir list.txt
