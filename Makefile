# The two commands of the README: `make run` and `make test`; `make bench` for the benchmarks,
# `make asan` for the sanitizer and fuzzing run, `make check-clang` for a clang build,
# `make includes` for the include graph of the layers.
BUILD_DIR ?= build
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps configure build run test bench asan tsan check-clang includes clean

all: build

deps:
	@./scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) > /dev/null

build: configure
	@cmake --build $(BUILD_DIR)

run: build
	@./scripts/run-game.sh $(BUILD_DIR)

# Every test runs once: a test that fails only now and then is a fault to find, not to retry.
test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j$$(nproc)

bench: build
	@$(BUILD_DIR)/gin_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

# Every include that goes up the layers (exit status 1) and every include cycle.
includes: configure
	@cmake --build $(BUILD_DIR) --target gin-include-graph
	@$(BUILD_DIR)/gin-include-graph .

asan: deps
	@./scripts/asan.sh

# The tests that run threads (the servers, their stores and clients), with ThreadSanitizer.
tsan: deps
	@./scripts/tsan.sh

# Everything built with clang as well (warnings are errors there too); nothing is run.
check-clang: deps
	@cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_CXX_COMPILER=clang++-14 > /dev/null
	@cmake --build build-clang

clean:
	@rm -rf $(BUILD_DIR) build-asan build-tsan build-fuzz build-clang
