#!/usr/bin/env bash
# Instructions from exec to the first map request, counted by callgrind, for Pigmora and
# for the floor (a minimal Qt Widgets program with one label), each under one Xvfb with
# openbox. A preloaded library ends each program at its first map request. Earlier builds'
# programs, if given, are counted too; with PIGMORA_PROFILE_KEEP=DIR, callgrind's files are
# kept there for callgrind_annotate. Needs valgrind.
#
#   bench/startup_profile.sh [BUILD_DIR] [RUNS] [EARLIER_PIGMORA...]   (defaults: build/release, 3)
set -eu
cd "$(dirname "$0")/.."
build=${1:-build/release}
runs=${2:-3}
earlier=("${@:3}")
keep=${PIGMORA_PROFILE_KEEP:-}
pigmora=$build/app/pigmora
floor=$build/bench/startup_floor
shim=$(realpath "$build/bench/exit_at_map.so")
for f in "$pigmora" "$floor" "$shim" "${earlier[@]}"; do
  [ -e "$f" ] || { echo "missing $f: build the release preset first" >&2; exit 1; }
done
command -v valgrind >/dev/null || { echo "needs valgrind (apt-get install valgrind)" >&2; exit 1; }

. tests/x11/x11_lib.sh
start_desktop

out=$(mktemp -d)
count() { # name program: prints the instruction count of one run
  local file="$out/$1.$RANDOM.out"
  LD_PRELOAD="$shim" valgrind --tool=callgrind --callgrind-out-file="$file" "$2" >/dev/null 2>&1 ||
    true
  awk '/^summary:|^totals:/ {print $2; exit}' "$file"
}
median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

names=(floor Pigmora)
programs=("$floor" "$pigmora")
for i in "${!earlier[@]}"; do names+=("earlier$((i + 1))"); programs+=("${earlier[$i]}"); done
for _ in $(seq "$runs"); do
  for i in "${!programs[@]}"; do count "${names[$i]}" "${programs[$i]}" >>"$out/${names[$i]}"; done
done
f=$(median <"$out/floor")
printf '%-10s %18s %18s   (%s runs each, medians)\n' "" "instructions (M)" "over floor (M)" "$runs"
for name in "${names[@]}"; do
  n=$(median <"$out/$name")
  printf '%-10s %18.1f %18.1f\n' "$name" "$(bc -l <<<"$n/1000000")" "$(bc -l <<<"($n-$f)/1000000")"
done
if [ -n "$keep" ]; then mkdir -p "$keep" && cp "$out"/*.out "$keep"/; fi
rm -rf "$out"
