#!/usr/bin/env bash
# `make tsan`: the tests that run threads (gin-server and its stores, the in-game server, the
# HTTP clients and the cloud stores that wait on workers) built with ThreadSanitizer; any report
# fails the run.   TSAN_DIR (build-tsan), TSAN_JOBS (compile jobs, one per 2 GiB available),
# TSAN_TEST_JOBS (tests at once, 4: the servers' deadline tests need the time TSan slows them to)
set -euo pipefail
cd "$(dirname "$0")/.."
tsan_dir=${TSAN_DIR:-build-tsan}
available_gib=$(awk '/MemAvailable/ { print int($2 / 1048576) }' /proc/meminfo)
jobs=${TSAN_JOBS:-$(( available_gib / 2 > 0 ? available_gib / 2 : 1 ))}
[ "$jobs" -le "$(nproc)" ] || jobs=$(nproc)
# scripts/tsan.supp says why its two entries (both for Debian's prebuilt cpp-httplib) are there.
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/scripts/tsan.supp}

echo "== ThreadSanitizer build in $tsan_dir"
cmake -S . -B "$tsan_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGIN_TSAN=ON > /dev/null
cmake --build "$tsan_dir" -j "$jobs" --target gin_tests gin-server gin-tool

echo "== the threaded tests"
threaded='Server|Store|Sqlite|Postgres|Shop|SignIn|Cloud|Http|Deposit|Ledger|Auth|Payment|Backend'
(cd "$tsan_dir" && ctest --output-on-failure -j"${TSAN_TEST_JOBS:-4}" -R "$threaded" -E "Window")
