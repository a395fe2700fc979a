#!/usr/bin/env bash
# Times Terravex and Siftrow3 on full-size generated files against the floor
# the hardware sets (`wc -l` and `cat` of the same inputs, measured in the same
# run), and reports each median, its ratio to the floor and the peak resident
# memory. Not part of the tests: timings vary with the machine and its load.
#
#   bash bench/run.sh [DIR]
#
# DIR (or BENCH_DIR) holds the generated inputs; default /tmp/terravex-bench.
# It needs about 7 GB of free disk. BENCH_RUNS sets the runs per command
# (default 5). BENCH_KEEP=0 removes what this run wrote and nothing else, at
# the end and also when the run fails or is interrupted (the command it is
# timing is stopped first): each file by its name, the inputs only when this
# run generated them, a hidden file a killed program left beside an output,
# then each directory this run made, once empty (DIR too).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
dir=$(realpath -m "${1:-${BENCH_DIR:-/tmp/terravex-bench}}")
runs=${BENCH_RUNS:-5}
keep=${BENCH_KEEP:-1}
build=$repo/build
bin=$build/bin

raw_name=cru_ts_3_10.1901.2009.tmp.dat
condensed_name=$raw_name.new
pdsi_name=world.scPDSI.dat

cru=$dir/cru   # the condensed file and the scPDSI file; Terravex runs here
raw=$dir/raw   # the raw file; Siftrow3 runs here and writes its own .new

# What this run wrote, for BENCH_KEEP=0: files (each listed before it is
# written, so that a part-written one goes too) and directories it made.
made=()
made_dirs=()
wrote() { made+=("$@"); }
for d in "$dir" "$cru" "$raw"; do
  [ -e "$d" ] || made_dirs=("$d" "${made_dirs[@]}")  # deepest first
done

# waited CMD...: runs the command and waits for it; a signal to this script
# alone then runs its trap at once instead of after the command, and the
# trap stops the command before it removes anything.
child=
waited() {
  "$@" &
  child=$!
  local status=0
  wait "$child" || status=$?
  child=
  return "$status"
}

clean_up() {
  set +e  # remove all that can be, whatever fails
  shopt -s nullglob
  if [ -n "$child" ]; then
    kill "$child" 2>/dev/null
    wait "$child" 2>/dev/null
  fi
  local file hidden stamp
  for file in "${made[@]}"; do
    rm -f "$file"
    # The new file a program killed outright left beside its output:
    # .NAME.<process>-<n>-<n>.tmp.
    for hidden in "${file%/*}/.${file##*/}."*.tmp; do
      stamp=${hidden#"${file%/*}/.${file##*/}."}
      [[ ${stamp%.tmp} =~ ^[0-9]+-[0-9]+-[0-9]+$ ]] && rm -f "$hidden"
    done
  done
  for file in "${made_dirs[@]}"; do
    rmdir "$file" 2>/dev/null
  done
  if [ -e "$dir" ]; then
    echo "Removed this run's files from $dir"
  else
    echo "Removed $dir"
  fi
}
if [ "$keep" = 0 ]; then
  trap clean_up EXIT
  # A signal ends the script, which runs the removal on the way out.
  trap 'exit 130' INT
  trap 'exit 143' TERM
  trap 'exit 129' HUP
fi

echo "Building in $build ..."
cmake -S "$repo" -B "$build" >/dev/null
cmake --build "$build" -j4 --target Terravex Siftrow3 gencru genpdsi >/dev/null

mkdir -p "$cru" "$raw"

echo "Benchmark files in $dir (about 7 GB of disk in all):"
df -h "$dir" | tail -1
free_kib=$(df -Pk "$dir" | awk 'NR == 2 { print $4 }')
if [ ! -s "$raw/$raw_name" ] && [ "${free_kib:-0}" -lt $((8 * 1024 * 1024)) ]; then
  echo "WARNING: less than 8 GB free in $dir; the files may not fit." >&2
fi

# --- Inputs, made once and kept for later runs --------------------------------

if [ ! -s "$raw/$raw_name" ]; then
  echo "Writing the raw file (1901-2009, about 2.7 GB) ..."
  wrote "$raw/$raw_name"
  waited "$bin/gencru" raw 1901 2009 "$raw/$raw_name"
fi
if [ ! -s "$cru/$condensed_name" ]; then
  echo "Writing the condensed file (1901-2009, about 1.7 GB) ..."
  wrote "$cru/$condensed_name"
  waited "$bin/gencru" condensed 1901 2009 "$cru/$condensed_name"
fi
if [ ! -s "$cru/$pdsi_name" ]; then
  echo "Writing the scPDSI file (world layout, 1901-2009) ..."
  wrote "$cru/$pdsi_name"
  waited "$bin/genpdsi" "$cru/$pdsi_name" --lats -55.75 83.75 --land 26
fi
wrote "$raw/bench.lst"
echo "$raw_name" >"$raw/bench.lst"

# --- Scripted answers (one per line; an empty line answers a pause) -----------

# Data set TS3.1, a CRU variable (2, mean temperature) or scPDSI (11), the
# bounds north, south, east, west, the years, then thinning 1, no F-test, no
# further search.
grid_answers() {  # NORTH SOUTH EAST WEST
  printf '2\n\n\n2\n\n\n%s\n%s\n%s\n%s\nt\n1901\n2009\nt\n1\ny\nf\nf\n' "$@"
}
pdsi_answers() {  # NORTH SOUTH EAST WEST
  printf '2\n\n\n11\n\n\n%s\n%s\n%s\n%s\nt\n1901\n2009\nt\nf\nf\n\n' "$@"
}
for name in box cell world pdsi pdsi_world siftrow3 empty; do
  wrote "$dir/$name.in" "$dir/$name.out"
done
# What the timed commands write.
wrote "$dir/measured" "$cru/$pdsi_name.copy" "$raw/$condensed_name"
for name in "$condensed_name" "$pdsi_name"; do
  wrote "$cru/$name.TSF" "$cru/$name.XY"
done
grid_answers 40. 30. 20. -10. >"$dir/box.in"
grid_answers 30.25 30. 5.25 5. >"$dir/cell.in"
grid_answers 90. -90. 180. -180. >"$dir/world.in"
# The same box: west 350 east 20 wraps across 0/360 in the world file's longitudes.
pdsi_answers 40. 30. 20. 350. >"$dir/pdsi.in"
pdsi_answers 90. -90. 360. 0. >"$dir/pdsi_world.in"
printf 'bench.lst\n\n' >"$dir/siftrow3.in"
: >"$dir/empty.in"

# --- Timing -------------------------------------------------------------------

# measure CWD STDIN OUT REMOVE CMD...: runs the command BENCH_RUNS times with
# its output in OUT (the floors write to /dev/null, so that `cat` costs no disk
# writes); prints the median wall time in seconds and the largest peak
# resident set in KiB. REMOVE names files (separated by colons, or empty)
# deleted before each run, so that the command writes into an empty directory
# rather than over the previous run's files. A failing command stops the
# benchmark; a signal stops the command too.
# Run through `waited`, in a shell of its own, which it replaces: the process
# that a signal stops is then the one that stops the command.
measure() {
  exec python3 - "$runs" "$@" <<'PY'
import os, signal, statistics, subprocess, sys, tempfile, time
runs, cwd, stdin, out, remove = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5]
cmd = sys.argv[6:]
p = None
def stop(number, frame):
    # The command and GNU time in front of it are a group of their own.
    if p is not None and p.poll() is None:
        os.killpg(p.pid, signal.SIGTERM)
        p.wait()
    sys.exit(128 + number)
for number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
    signal.signal(number, stop)
# A child's peak resident set counts the memory of the process it was forked
# from, so a small forking program (GNU time) stands between this interpreter
# and the command when it is there.
gnu_time = "/usr/bin/time" if os.access("/usr/bin/time", os.X_OK) else None
times, peak = [], 0
for _ in range(runs):
    if remove:
        for name in remove.split(":"):
            if os.path.exists(name):
                os.remove(name)
        os.sync()  # the removal's own writing is not timed
    with open(stdin, "rb") as i, open(out, "wb") as o, tempfile.NamedTemporaryFile("r") as rss:
        wrapped = [gnu_time, "-f", "%M", "-o", rss.name] + cmd if gnu_time else cmd
        start = time.perf_counter()
        p = subprocess.Popen(wrapped, cwd=cwd, stdin=i, stdout=o, stderr=subprocess.STDOUT,
                             start_new_session=True)
        _, status, usage = os.wait4(p.pid, 0)
        p.returncode = os.waitstatus_to_exitcode(status)
        times.append(time.perf_counter() - start)
        if status != 0:
            sys.exit(f"{' '.join(cmd)} failed (status {os.waitstatus_to_exitcode(status)}); "
                     f"see {out}")
        kib = int(rss.read().split()[-1]) if gnu_time else usage.ru_maxrss
    peak = max(peak, kib)
print(f"{statistics.median(times):.3f} {peak}")
PY
}

declare -A seconds rss
run() {  # KEY CWD STDIN OUT CMD...
  run_removing "$1" "" "${@:2}"
}
run_removing() {  # KEY REMOVE CWD STDIN OUT CMD...
  local key=$1 remove=$2
  shift 2
  set -- "$1" "$2" "$3" "$remove" "${@:4}"
  waited measure "$@" >"$dir/measured"
  read -r "seconds[$key]" "rss[$key]" <"$dir/measured"
  printf '  %-16s %8.3f s\n' "$key" "${seconds[$key]}"
}

echo "Warming the page cache ..."
cat "$cru/$condensed_name" "$raw/$raw_name" "$cru/$pdsi_name" >/dev/null

echo "Timing, $runs runs each (median) ..."
run wc_cond "$cru" "$dir/empty.in" /dev/null wc -l "$cru/$condensed_name"
run cat_cond "$cru" "$dir/empty.in" /dev/null cat "$cru/$condensed_name"
run wc_raw "$raw" "$dir/empty.in" /dev/null wc -l "$raw/$raw_name"
run cat_raw "$raw" "$dir/empty.in" /dev/null cat "$raw/$raw_name"
run wc_pdsi "$cru" "$dir/empty.in" /dev/null wc -l "$cru/$pdsi_name"
run cat_pdsi "$cru" "$dir/empty.in" /dev/null cat "$cru/$pdsi_name"
# The whole-world scPDSI search writes a series file a little larger than the
# scPDSI file: its floor is a copy of that file into the same directory.
run cp_pdsi "$cru" "$dir/empty.in" /dev/null cp "$cru/$pdsi_name" "$cru/$pdsi_name.copy"
rm -f "$cru/$pdsi_name.copy"
run box "$cru" "$dir/box.in" "$dir/box.out" "$bin/Terravex"
run cell "$cru" "$dir/cell.in" "$dir/cell.out" "$bin/Terravex"
world_outputs="$cru/$condensed_name.TSF:$cru/$condensed_name.XY"
run_removing world_empty "$world_outputs" "$cru" "$dir/world.in" "$dir/world.out" "$bin/Terravex"
run world_over "$cru" "$dir/world.in" "$dir/world.out" "$bin/Terravex"
world_tsf=$(stat -c %s "$cru/$condensed_name.TSF")
run pdsi "$cru" "$dir/pdsi.in" "$dir/pdsi.out" "$bin/Terravex"
run pdsi_world "$cru" "$dir/pdsi_world.in" "$dir/pdsi_world.out" "$bin/Terravex"
run_removing siftrow3_empty "$raw/$condensed_name" "$raw" "$dir/siftrow3.in" "$dir/siftrow3.out" \
  "$bin/Siftrow3"
run siftrow3_over "$raw" "$dir/siftrow3.in" "$dir/siftrow3.out" "$bin/Siftrow3"
if cmp -s "$raw/$condensed_name" "$cru/$condensed_name"; then
  condensed_check="Siftrow3's file equals the generator's condensed file"
else
  condensed_check="MISMATCH: Siftrow3's file differs from the generator's condensed file"
fi
rm -f "$raw/$condensed_name"

if command -v cdo >/dev/null; then
  peer="cdo is installed, but no NetCDF input is made here: no NetCDF peer timed"
else
  peer="cdo is not installed: no NetCDF peer timed"
fi

# --- Report -------------------------------------------------------------------

mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
verdict() {  # VALUE LIMIT
  awk -v v="$1" -v l="$2" 'BEGIN { print (v <= l ? "met" : "MISSED") }'
}

echo
echo "Inputs: condensed $(stat -c %s "$cru/$condensed_name") bytes," \
  "raw $(stat -c %s "$raw/$raw_name") bytes, scPDSI $(stat -c %s "$cru/$pdsi_name") bytes"
echo "Whole-grid series file: $world_tsf bytes"
echo
printf '%-44s %9s %8s %10s\n' "command" "median s" "ratio" "peak MiB"
line() {  # KEY TEXT FLOOR_KEY
  printf '%-44s %9.3f %8s %10s\n' "$2" "${seconds[$1]}" \
    "$( [ -n "$3" ] && ratio "${seconds[$1]}" "${seconds[$3]}" || echo -)" "$(mib "${rss[$1]}")"
}
line wc_cond "wc -l condensed (floor)" ""
line cat_cond "cat condensed" wc_cond
line wc_raw "wc -l raw" ""
line cat_raw "cat raw (floor)" ""
line wc_pdsi "wc -l scPDSI (floor)" ""
line cat_pdsi "cat scPDSI" wc_pdsi
line cp_pdsi "cp scPDSI into its directory (floor)" ""
line box "Terravex box 30..40N -10..20E, 1901-2009" wc_cond
line cell "Terravex one cell, 1901-2009" wc_cond
line world_empty "Terravex whole grid, 1901-2009, new files" wc_cond
line world_over "Terravex whole grid, over the last run's" wc_cond
line pdsi "Terravex scPDSI box, 1901-2009" wc_pdsi
line pdsi_world "Terravex scPDSI whole world, 1901-2009" cp_pdsi
line siftrow3_empty "Siftrow3 raw -> condensed, new file" cat_raw
line siftrow3_over "Siftrow3, over the last run's file" cat_raw
echo "(ratios: Terravex grid path to wc -l condensed, scPDSI to wc -l scPDSI," \
  "Siftrow3 to cat raw)"
echo "(the scPDSI whole world to cp of the scPDSI file into the same directory)"
echo
target() {  # TEXT KEY FLOOR MAX_RATIO MAX_MIB
  local r m
  r=$(ratio "${seconds[$2]}" "${seconds[$3]}")
  m=$(mib "${rss[$2]}")
  printf '%-22s time %6s x (<= %-4s) %-6s  memory %7s MiB' "$1" "$r" "$4" "$(verdict "$r" "$4")" "$m"
  if [ -n "$5" ]; then
    printf ' (< %4s) %s' "$5" "$(awk -v v="$m" -v l="$5" 'BEGIN { print (v < l ? "met" : "MISSED") }')"
  fi
  echo
}
echo "Targets:"
target "box" box wc_cond 1.2 32
target "one cell" cell wc_cond 1.2 32
target "whole grid, new files" world_empty wc_cond 12 1024
target "whole grid, over old" world_over wc_cond 12 1024
target "scPDSI box" pdsi wc_pdsi 1.5 ""
target "scPDSI world" pdsi_world cp_pdsi 2 64
target "Siftrow3, new file" siftrow3_empty cat_raw 8 32
target "Siftrow3, over old" siftrow3_over cat_raw 8 32
echo
echo "$condensed_check"
echo "$peer"

if [ "$keep" != 0 ]; then
  echo "Files kept in $dir (BENCH_KEEP=0 removes them)"
fi
