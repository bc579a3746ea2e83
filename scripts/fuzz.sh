#!/usr/bin/env bash
# Builds the libFuzzer targets with clang-14 in build-fuzz and runs each for a
# short bounded time (FUZZ_SECONDS, default 30). Skips when clang-14 is absent.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang++-14 >/dev/null 2>&1; then
  echo "fuzz: clang++-14 not found; fuzz targets skipped (scripts/setup.sh installs it)"
  exit 0
fi
seconds=${FUZZ_SECONDS:-30}
dir=build-fuzz
gen=()
command -v ninja >/dev/null && gen=(-G Ninja)

CC=clang-14 CXX=clang++-14 cmake -S . -B "$dir" "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTOVRANA_FUZZ=ON -DTOVRANA_TESTS=OFF -DTOVRANA_BENCH=OFF -DTOVRANA_DESKTOP=OFF >/dev/null
targets=()
for src in fuzz/*.fuzz.cpp; do
  n=$(basename "$src" .fuzz.cpp)
  targets+=("fuzz_$n")
done
cmake --build "$dir" -j "$(nproc)" --target "${targets[@]}"

# Seeds: sound data files as Info-ZIP and our own writer make them.
seeds="$dir/fuzz-seeds"
rm -rf "$seeds" && mkdir -p "$seeds/archive" "$seeds/document"
doc='<?1.0?>
<Root>
    <coin_current_today>1234</coin_current_today>
    <MusicFlag>true</MusicFlag>
    <class_game_states>1,0;4,2;2,1|3|1|0</class_game_states>
</Root>
'
printf '%s' "$doc" > "$seeds/document/record.xml"
if command -v zip >/dev/null 2>&1; then
  (cd "$seeds" && printf '%s' "$doc" > GameData_1_0_0_0.xml \
    && zip -qq -9 -P "${TOVRANA_APP_ID:-846208154}" archive/locked.zip GameData_1_0_0_0.xml \
    && zip -qq -9 archive/open.zip GameData_1_0_0_0.xml && rm GameData_1_0_0_0.xml)
fi

# Textures: a tiny PVR of each header version, bare and in a CCZ and a gzip wrapper.
mkdir -p "$seeds/texture"
if command -v python3 >/dev/null 2>&1; then
  python3 - "$seeds/texture" <<'PY'
import struct, sys, zlib, gzip
out = sys.argv[1]
px = bytes(range(64))  # 4 x 4 pixels of RGBA8888
v3 = struct.pack('<IIIIIIIIIIIII', 0x03525650, 2, 0x61626772, 0x08080808, 0, 0, 4, 4, 1, 1, 1, 1, 0) + px
v2 = struct.pack('<IIIIIIIIIIIII', 52, 4, 4, 0, 0x12, len(px), 32, 0, 0, 0, 0, 0x21525650, 1) + px
ccz = lambda b: b'CCZ!' + struct.pack('>HHII', 0, 2, 0, len(b)) + zlib.compress(b)
for name, b in [('v3.pvr', v3), ('v2.pvr', v2), ('v3.pvr.ccz', ccz(v3)), ('v2.pvr.ccz', ccz(v2)),
                ('v3.pvr.gz', gzip.compress(v3, mtime=0))]:
    open(out + '/' + name, 'wb').write(b)
PY
fi

status=0
for t in "${targets[@]}"; do
  corpus="$dir/corpus-$t"
  mkdir -p "$corpus"
  case "$t" in
    fuzz_store_archive) kind=archive ;;
    fuzz_store_document) kind=document ;;
    fuzz_texture_decoder) kind=texture ;;
    *) kind="" ;;
  esac
  seed_dirs=()
  # Generated seeds, plus the inputs of faults found before (fuzz/corpus/<kind>).
  if [ -n "$kind" ]; then
    seed_dirs=("$seeds/$kind")
    [ -d "fuzz/corpus/$kind" ] && seed_dirs+=("fuzz/corpus/$kind")
  fi
  log="$dir/$t.log"
  if "$dir/fuzz/$t" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$dir/$t-" "$corpus" "${seed_dirs[@]}" >"$log" 2>&1; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
    echo "fuzz: $t ok ($runs runs in ${seconds}s)"
  else
    echo "fuzz: $t FAILED (see $log)"
    tail -n 30 "$log"
    status=1
  fi
done
exit $status
