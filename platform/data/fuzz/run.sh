#!/usr/bin/env bash
# Builds the data layer's libFuzzer targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a few seconds.
# Usage: platform/data/fuzz/run.sh [seconds per target]   (default 7)
# Corpora are kept in build/fuzz/corpus between runs; a crash leaves its
# input in build/fuzz and makes the script fail.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
seconds=${1:-7}
out=$root/build/fuzz
mkdir -p "$out/obj"

cxx=${CXX_FUZZ:-clang++}
flags=(-std=c++20 -O1 -g -fPIC -fno-omit-frame-pointer -I"$root")
read -r -a qt <<<"$(pkg-config --cflags Qt6Core)"
read -r -a qtlibs <<<"$(pkg-config --libs Qt6Core)"
sanitize=-fsanitize=address,undefined

units=(platform/core/Variant platform/core/Currency platform/core/Decimal platform/core/DateTime
       platform/data/FieldType platform/data/DataPacket platform/data/PacketBinary
       platform/data/PacketXml platform/data/FilterExpression platform/data/RowStore)
headers=("$root"/platform/core/*.h "$root"/platform/data/*.h)

newer() {   # true when $1 is missing or older than any of the rest
  local target=$1; shift
  [ -e "$target" ] || return 0
  for f in "$@"; do [ "$f" -nt "$target" ] && return 0; done
  return 1
}

objects=()
for u in "${units[@]}"; do
  o=$out/obj/$(echo "$u" | tr / _).o
  if newer "$o" "$root/$u.cpp" "${headers[@]}"; then
    "$cxx" "${flags[@]}" "${qt[@]}" $sanitize -fsanitize=fuzzer-no-link -c "$root/$u.cpp" -o "$o"
  fi
  objects+=("$o")
done

status=0
for target in BinaryPacketFuzz XmlPacketFuzz FilterFuzz; do
  bin=$out/$target
  if newer "$bin" "$here/$target.cpp" "${objects[@]}"; then
    "$cxx" "${flags[@]}" "${qt[@]}" $sanitize -fsanitize=fuzzer "$here/$target.cpp" "${objects[@]}" "${qtlibs[@]}" -o "$bin"
  fi
  corpus=$out/corpus/$target
  mkdir -p "$corpus"
  args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0
        -artifact_prefix="$out/$target-")
  case $target in
    XmlPacketFuzz) args+=(-dict="$here/xml.dict" -max_len=8192); seeds=$here/seeds/xml ;;
    FilterFuzz) args+=(-dict="$here/filter.dict" -max_len=512); seeds=$here/seeds/filter ;;
    *) args+=(-max_len=4096); seeds= ;;
  esac
  echo "fuzz: $target for ${seconds}s"
  if ! "$bin" "${args[@]}" "$corpus" ${seeds:+"$seeds"} >"$out/$target.log" 2>&1; then
    echo "fuzz: $target failed; see $out/$target.log"
    tail -n 40 "$out/$target.log"
    status=1
  fi
done
exit $status
