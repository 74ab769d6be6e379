#!/usr/bin/env bash
# Fuzzes the disc service's IFO readers and the Matroska stream ends, side
# by side for about a minute, in a build folder of its own made with clang; fails
# when libFuzzer finds a crash, a leak, a sanitizer report or a slow input.
#   tools/ci.d/dvd-fuzz.sh <main build folder> [seconds]
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
main_build=${1:-$top/build}
seconds=${2:-60}
build="$main_build-dvd-fuzz"
source "$top/tools/ci.d/skip.bash"
if ! command -v clang++ >/dev/null; then
  skip_step "clang++ is not installed"
fi
mkdir -p "$build"
log="$build/build.log"
cmake -S "$top" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMEROVANT_FUZZ=ON -DMEROVANT_TESTS=OFF >"$log" 2>&1 ||
  { cat "$log"; exit 1; }
cmake --build "$build" --target dvd_ifo_fuzz dvd_fuzz_seeds mkv_tail_fuzz -j"$(nproc)" >>"$log" 2>&1 ||
  { tail -50 "$log"; exit 1; }
# Under MV_CI_PHASE=build (tools/test-all.sh) the step stops once built.
[ "${MV_CI_PHASE:-}" != build ] || exit 0

source "$top/tools/ci.d/sanitizer-start.bash"
start_or_skip dvd-fuzz "$build/fuzz/dvd_ifo_fuzz" -help=1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/seeds" "$work/corpus" "$build/artifacts"
folders=()
if command -v dvdauthor >/dev/null && command -v ffmpeg >/dev/null; then
  ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=720x480:rate=30000/1001:duration=2 \
    -f lavfi -i sine=r=48000:d=2 -f lavfi -i sine=f=800:r=48000:d=2 -map 0:v -map 1:a -map 2:a \
    -target ntsc-dvd -c:a:0 ac3 -c:a:1 mp2 -b:a:1 192k "$work/clip.mpg"
  VIDEO_FORMAT=NTSC dvdauthor -o "$work/disc" -t -c 0,0:01 -a en,zh "$work/clip.mpg" >/dev/null 2>&1
  VIDEO_FORMAT=NTSC dvdauthor -o "$work/disc" -T >/dev/null 2>&1
  folders+=("$work/disc")
fi
"$build/fuzz/dvd_fuzz_seeds" "$work/seeds" "${folders[@]}"

# Pipe-written Matroska and WebM, which store no length, as seeds.
mkdir -p "$work/mkv-seeds" "$work/mkv-corpus"
if command -v ffmpeg >/dev/null; then
  ffmpeg -nostdin -v error -f lavfi -i testsrc=size=64x48:rate=10:duration=1 -f lavfi -i sine=r=8000:d=1 \
    -c:v libvpx -b:v 50k -c:a libopus -f webm - >"$work/mkv-seeds/pipe.webm"
  ffmpeg -nostdin -v error -f lavfi -i sine=r=8000:d=1 -c:a pcm_s16le -f matroska -live 1 - \
    >"$work/mkv-seeds/live.mkv"
  # Padding before the track list that holds a list whose size ends one byte
  # inside its entry's header, the entry of unknown size.
  python3 - "$work/mkv-seeds/pipe.webm" "$work/mkv-seeds/cut-tracks.webm" <<'EOF'
import sys
d = open(sys.argv[1], 'rb').read()
i = d.find(b'\x16\x54\xae\x6b\x40')
decoy = b'\x16\x54\xae\x6b\x88\xae\x01' + b'\xff' * 7
open(sys.argv[2], 'wb').write(d[:i] + b'\xec' + bytes([0x80 | len(decoy)]) + decoy + d[i:])
EOF
fi

# Both fuzzers at once: each runs on one core.
ASAN_OPTIONS=quarantine_size_mb=64:malloc_context_size=10 "$build/fuzz/dvd_ifo_fuzz" -max_total_time="$seconds" -timeout=2 -rss_limit_mb=1024 \
  -print_final_stats=1 -artifact_prefix="$build/artifacts/" "$work/corpus" "$work/seeds" \
  2>"$build/fuzz-run.log" &
dvd=$!
"$build/fuzz/mkv_tail_fuzz" -max_total_time="$seconds" -timeout=2 -rss_limit_mb=1024 -max_len=65536 \
  -print_final_stats=1 -artifact_prefix="$build/artifacts/" "$work/mkv-corpus" "$work/mkv-seeds" \
  2>"$build/mkv-fuzz-run.log" &
mkv=$!
found=0
wait "$dvd" || { tail -60 "$build/fuzz-run.log"; found=1; }
wait "$mkv" || { tail -60 "$build/mkv-fuzz-run.log"; found=1; }
[ "$found" -eq 0 ] || exit 1
grep -E "^(stat::number_of_executed_units|stat::peak_rss_mb)" "$build/fuzz-run.log" || true
echo "dvd-fuzz: no findings in ${seconds}s"
echo "mkv-fuzz: no findings in ${seconds}s"
