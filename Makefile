# A thin face on the CMake presets. Each target first installs the Debian packages that it lacks.

JOBS ?= $(shell nproc)
# Three repetitions of each case: the limits read the fastest, the goals and the feature model all of them.
BENCH_FLAGS ?= --benchmark_repetitions=3

PACKAGES := g++ cmake ninja-build libpugixml-dev libcadical-dev
PACKAGES_release :=
PACKAGES_debug := libgtest-dev libgmock-dev
PACKAGES_asan := $(PACKAGES_debug)
PACKAGES_tsan := $(PACKAGES_debug)
PACKAGES_bench := libbenchmark-dev python3

.PHONY: run test sanitize bench lint format install-check clean
.NOTPARALLEL:

run: build-release
	build/release/bin/brevanta_example

test: test-debug

sanitize: test-asan test-tsan

bench: build-bench
	build/bench/bin/brevanta_bench --benchmark_out=build/bench.json --benchmark_out_format=json $(BENCH_FLAGS)
	@tools/bench-ratios build/bench.json

lint: configure-debug
	@tools/install-packages clang-format clang-tidy
	tools/lint build/debug $(JOBS)

format:
	@tools/install-packages clang-format
	tools/sources | xargs clang-format -i

# Builds the example the way a user's project would, against an installed copy.
install-check: build-release
	rm -rf build/installed build/consumer
	cmake --install build/release --prefix build/installed
	cmake -S example -B build/consumer -G Ninja -DCMAKE_PREFIX_PATH=$(CURDIR)/build/installed
	cmake --build build/consumer -j $(JOBS)
	build/consumer/brevanta_example >/dev/null
	build/consumer/readme_example

clean:
	rm -rf build

configure-%:
	@tools/install-packages $(PACKAGES) $(PACKAGES_$*)
	cmake --preset $* --log-level=WARNING

build-%: configure-%
	cmake --build --preset $* -j $(JOBS)

test-%: build-%
	ctest --preset $* -j $(JOBS)
