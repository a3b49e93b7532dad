#!/usr/bin/env bash
# Builds the report engine's libFuzzer targets (the .prm reader and the
# expression parser) with clang, AddressSanitizer and UndefinedBehaviorSanitizer,
# against the built libraries of a build folder, and runs each for a few seconds.
# Usage: platform/report/fuzz/run.sh [seconds per target] [build folder]
#        (defaults 7 and build/default)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
seconds=${1:-7}
out=$root/build/fuzz/report
build=${2:-$root/build/default}
case $build in /*) ;; *) build=$root/$build ;; esac
lib=$build/bin
mkdir -p "$out"
[ -e "$lib/libtally_report.so" ] || { echo "fuzz: build the tree first (cmake --build --preset default)"; exit 1; }

cxx=${CXX_FUZZ:-clang++}
read -r -a qt <<<"$(pkg-config --cflags Qt6Core Qt6Gui)"
read -r -a qtlibs <<<"$(pkg-config --libs Qt6Core Qt6Gui)"
flags=(-std=c++20 -O1 -g -fPIC -fno-omit-frame-pointer -I"$root" -fsanitize=address,undefined)
status=0
for target in DefinitionFuzz ExpressionFuzz; do
  case $target in
    DefinitionFuzz) units=(PrmFormat); seeds=$here/seeds/definition; extra=(-max_len=8192) ;;
    ExpressionFuzz) units=(Expression); seeds=$here/seeds/expression; extra=(-max_len=1024) ;;
  esac
  srcs=("$here/$target.cpp")
  for u in "${units[@]}"; do srcs+=("$root/platform/report/$u.cpp"); done
  bin=$out/$target
  "$cxx" "${flags[@]}" "${qt[@]}" -fsanitize=fuzzer "${srcs[@]}" -L"$lib" -Wl,-rpath,"$lib" \
    -ltally_report -ltally_data -ltally_core "${qtlibs[@]}" -o "$bin"
  corpus=$out/corpus/$target
  mkdir -p "$corpus"
  echo "fuzz: $target for ${seconds}s"
  if ! "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
       -artifact_prefix="$out/$target-" "${extra[@]}" "$corpus" "$seeds" >"$out/$target.log" 2>&1; then
    echo "fuzz: $target failed; see $out/$target.log"
    tail -n 40 "$out/$target.log"
    status=1
  fi
done
exit $status
