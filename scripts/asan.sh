#!/usr/bin/env bash
# `make asan`: the whole test suite and a few hundred checked games built with the address and
# undefined-behaviour sanitizers, then each fuzz/ harness for a short time with clang's libFuzzer.
#   ASAN_DIR (build-asan), FUZZ_DIR (build-fuzz), SIM_GAMES (300), FUZZ_SECONDS (20),
#   ASAN_JOBS (compile jobs; by default one per 2 GiB of available memory)
set -euo pipefail
cd "$(dirname "$0")/.."
asan_dir=${ASAN_DIR:-build-asan}
fuzz_dir=${FUZZ_DIR:-build-fuzz}
games=${SIM_GAMES:-300}
fuzz_seconds=${FUZZ_SECONDS:-20}
# Sanitized compiles take a lot of memory: a job per 2 GiB available, at most one per core.
available_gib=$(awk '/MemAvailable/ { print int($2 / 1048576) }' /proc/meminfo)
jobs=${ASAN_JOBS:-$(( available_gib / 2 > 0 ? available_gib / 2 : 1 ))}
[ "$jobs" -le "$(nproc)" ] || jobs=$(nproc)

# Any report fails the run: a leak, a bad access or undefined behaviour.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp:print_suppressions=0}

echo "== sanitizer build in $asan_dir"
cmake -S . -B "$asan_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGIN_SANITIZE=ON > /dev/null
cmake --build "$asan_dir" -j "$jobs"

echo "== the test suite"
(cd "$asan_dir" && ctest --output-on-failure -j"$(nproc)")

echo "== $games checked games, a third for each kind of human player"
per_kind=$(( (games + 2) / 3 ))
seed=1
for human in smart-touch random-touch timeout; do
  "$asan_dir/gin-tool" sim --games "$per_kind" --seed "$seed" --human "$human" --dt 0.05 \
    --check --table > "$asan_dir/sim-$human.jsonl"
  tail -n 1 "$asan_dir/sim-$human.jsonl"
  seed=$((seed + per_kind))
done

echo "== fuzzers, $fuzz_seconds s each"
cmake -S . -B "$fuzz_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++-14 -DGIN_FUZZ=ON > /dev/null
cmake --build "$fuzz_dir" --target gin_fuzzers -j "$jobs"
for fuzzer in "$fuzz_dir"/fuzz/*; do
  [ -x "$fuzzer" ] && [ -f "$fuzzer" ] || continue
  name=$(basename "$fuzzer")
  corpus="$fuzz_dir/corpus/$name"
  mkdir -p "$corpus"
  echo "-- $name"
  if ! "$fuzzer" -max_total_time="$fuzz_seconds" -print_final_stats=1 \
      -artifact_prefix="$fuzz_dir/$name-" "$corpus" > "$fuzz_dir/$name.log" 2>&1; then
    tail -n 80 "$fuzz_dir/$name.log"
    echo "asan: $name failed; the input is kept as $fuzz_dir/$name-crash-* (log $fuzz_dir/$name.log)"
    exit 1
  fi
  grep -E "^stat::(number_of_executed_units|new_units_added|peak_rss_mb)" "$fuzz_dir/$name.log"
done
echo "== asan: clean"
