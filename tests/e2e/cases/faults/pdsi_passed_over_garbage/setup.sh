set -euo pipefail
# Records that are only passed over are never looked at: letters, asterisks and
# values too large for 16 bits in a rejected block and in the unwanted years of
# a wanted cell change nothing; a CR before a wanted year record's LF neither.
"$TOOLS/genpdsi" world.scPDSI.dat --lats 44.75 46.25 --lons 349.75 351.25
python3 - <<'PY'
lines = open("world.scPDSI.dat", "rb").read().split(b"\n")
def put(number, text):
    lines[number - 1] = text
put(5, b"  12.5 xyz")        # rejected block at 349.75 44.75
put(50, b"*" * 72)
put(601, b"letters in 1950")  # accepted block at 350.25 45.25: year 1950
put(602, b" 99999" * 12)      # 1951
put(657, b"*****")            # 2006, the last year passed over
put(659, lines[658] + b"\r")  # 2008, wanted
open("world.scPDSI.dat", "wb").write(b"\n".join(lines))
PY
