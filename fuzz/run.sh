#!/usr/bin/env bash
# Builds every fuzz target with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, then runs each one for SECONDS seconds on its
# corpus (fuzz/corpus/TARGET/ plus what earlier runs found).
#
#   bash fuzz/run.sh [SECONDS] [TARGET...]      default: 30 seconds, every target
#
# New inputs go to build-fuzz/found/TARGET/, crashes to build-fuzz/crashes/.
# A crash is fixed and its input committed under fuzz/corpus/TARGET/, where
# the ordinary build replays it (ctest -R fuzz/).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shift || true
out=${FUZZ_BUILD:-build-fuzz}
jobs=${FUZZ_JOBS:-4}
flags=(-std=c++20 -g -O1 -I. -DTEXTIO_INTERNALS -fno-omit-frame-pointer -fno-sanitize-recover=undefined)

mkdir -p "$out/obj" "$out/crashes"
sources=$(ls textio/*.cpp stats/*.cpp pdsi/*.cpp extract/*.cpp condense/*.cpp | grep -v '/main\.cpp$')
# Library objects, rebuilt when their source is newer.
for src in $sources; do
  obj="$out/obj/$(echo "$src" | tr / _).o"
  if [ ! -f "$obj" ] || [ "$src" -nt "$obj" ] || [ -n "$(find textio extract pdsi stats condense -name '*.h' -newer "$obj")" ]; then
    echo "$src $obj"
  fi
done | xargs -r -P"$jobs" -n2 sh -c \
  'clang++ '"${flags[*]}"' -fsanitize=fuzzer-no-link,address,undefined -c "$0" -o "$1"'
rm -f "$out/libproject.a"
ar rcs "$out/libproject.a" "$out"/obj/*.o

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for src in fuzz/*_target.cpp; do
    name=$(basename "$src" _target.cpp)
    targets+=("$name")
  done
fi

for t in "${targets[@]}"; do
  clang++ "${flags[@]}" -fsanitize=fuzzer,address,undefined "fuzz/${t}_target.cpp" \
    "$out/libproject.a" -o "$out/fuzz_$t"
done

# Long records for the record reader; ordinary sizes elsewhere.
max_len() { [ "$1" = records ] && echo 200000 || echo 8192; }

status=0
for t in "${targets[@]}"; do
  mkdir -p "$out/found/$t"
  echo "== $t: $seconds s"
  if ! "$out/fuzz_$t" -max_total_time="$seconds" -max_len="$(max_len "$t")" \
      -rss_limit_mb=2048 -malloc_limit_mb=512 -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$out/crashes/$t-" "$out/found/$t" "fuzz/corpus/$t" \
      >"$out/$t.log" 2>&1; then
    status=1
    echo "   CRASH: see $out/$t.log and $out/crashes/"
  fi
  grep -E 'stat::number_of_executed_units|stat::new_units_added' "$out/$t.log" | sed 's/^/   /'
done
exit $status
