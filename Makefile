# A thin face on the CMake presets. Each target first installs the Debian packages that it lacks.

JOBS ?= $(shell nproc)
# Three repetitions of each case: the limits read the fastest, the goals and the feature model all of them.
BENCH_FLAGS ?= --benchmark_repetitions=3
# How long `make fuzz` runs each fuzz target.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := compiled_forms linked_forms normal_forms xml_filters

PACKAGES := g++ cmake ninja-build libpugixml-dev libcadical-dev
PACKAGES_release :=
PACKAGES_debug := libgtest-dev libgmock-dev
PACKAGES_asan := $(PACKAGES_debug)
PACKAGES_tsan := $(PACKAGES_debug)
PACKAGES_clang := $(PACKAGES_debug) clang-14
PACKAGES_bench := libbenchmark-dev python3
PACKAGES_fuzz := clang-14 libclang-rt-14-dev

.PHONY: run test sanitize bench fuzz lint format install-check clean
.NOTPARALLEL:

run: build-release
	build/release/bin/brevanta_example

test: test-debug

sanitize: test-asan test-tsan

bench: build-bench
	@echo "The benchmarks take 2 to 6 minutes."
	build/bench/bin/brevanta_bench --benchmark_out=build/bench.json --benchmark_out_format=json $(BENCH_FLAGS)
	@tools/bench-ratios build/bench.json

# Each target grows its corpus in build/fuzz/corpus from the seeds in the tree, and leaves what breaks it in
# build/fuzz/findings.
fuzz: build-fuzz
	@mkdir -p build/fuzz/findings
	@for target in $(FUZZ_TARGETS); do \
		echo "Fuzzing $$target for $(FUZZ_SECONDS) s"; \
		mkdir -p build/fuzz/corpus/$$target; \
		dictionary=tests/fuzz/$$target.dict; \
		build/fuzz/bin/fuzz_$$target -max_total_time=$(FUZZ_SECONDS) \
			-artifact_prefix=build/fuzz/findings/$$target- $$([ -f $$dictionary ] && echo -dict=$$dictionary) \
			build/fuzz/corpus/$$target tests/fuzz/seeds/$$target 2>build/fuzz/$$target.log \
			|| { tail -n 40 build/fuzz/$$target.log; exit 1; }; \
		grep "^Done" build/fuzz/$$target.log; \
	done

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
