#!/usr/bin/env bash
# Builds one picture fuzz target with clang into build-fuzz/ and runs it.
#   tools/fuzz.sh <target> [seconds]     e.g. tools/fuzz.sh fuzz_gif 600
# Targets: fuzz_bmp fuzz_jpeg fuzz_png fuzz_gif fuzz_pcx fuzz_icon (one decoder
# each) and fuzz_picture (raw bytes through format detection). Seeds come from
# fuzz/corpus/<format>/ (all of them for fuzz_picture); what the run finds new
# goes to build-fuzz/corpus/<target>/, crashes and slow inputs to
# build-fuzz/findings/. An input that takes over a second counts as a finding.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: tools/fuzz.sh <target> [seconds]}
seconds=${2:-600}
build=build-fuzz

if [[ ! -f $build/build.ninja ]]; then
  CC=clang CXX=clang++ cmake -S . -B $build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTSX_FUZZ=ON
fi
ninja -C $build "$target"

format=${target#fuzz_}
if [[ $target == fuzz_picture ]]; then
  seeds=(fuzz/corpus/*/)
else
  seeds=("fuzz/corpus/$format/")
fi
# The decoders refuse pictures over 256 MiB before allocating them; libjpeg
# may take up to 768 MiB of working memory for a progressive file.
malloc_limit=300
[[ $target == fuzz_jpeg || $target == fuzz_picture ]] && malloc_limit=800

mkdir -p "$build/corpus/$target" "$build/findings"
exec nice -n 15 "$build/fuzz/$target" "$build/corpus/$target" "${seeds[@]}" \
  -max_total_time="$seconds" -timeout=1 -rss_limit_mb=2048 -malloc_limit_mb=$malloc_limit \
  -artifact_prefix="$build/findings/$target-" -print_final_stats=1
