# Two commands for a new user: `make run` and `make test`.
# Both install whatever is missing first (scripts/install-deps.sh).

BUILD      ?= build
TEST_BUILD ?= build-test
FUZZ_BUILD ?= build-fuzz
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: deps deps-run build run test bench fuzz fuzz-build fuzz-smoke install package format format-check clean

# What the editor needs, and what the tests need on top of it.
deps-run:
	@bash scripts/install-deps.sh run

deps:
	@bash scripts/install-deps.sh test

# The two programs only: no test or benchmark libraries needed.
build: deps-run
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMKC_TESTS=OFF -DMKC_BENCH=OFF
	cmake --build $(BUILD) -j $(JOBS) --target mokorin-builder mkctool

run: build
	$(BUILD)/app/mokorin-builder

# Installs under CMAKE_INSTALL_PREFIX (/usr/local unless configured), or
# DESTDIR=... make install.
install: build
	cmake --build $(BUILD) -j $(JOBS)
	cmake --install $(BUILD)

# Tests run under AddressSanitizer and UBSan, headless; warnings are errors
# and the sources must be formatted. Then every fuzz target runs for a short
# while, where clang's libFuzzer is installed.
test: deps format-check
	cmake -S . -B $(TEST_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMKC_SANITIZE=ON -DMKC_WERROR=ON
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory fuzz-smoke

# The start-up benchmark runs the editor under an Xvfb of its own.
bench: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMKC_TESTS=OFF -DMKC_BENCH=ON
	cmake --build $(BUILD) -j $(JOBS) --target mkc_bench mkc_window_bench mkc_graph_bench \
	  mkc_problem_bench mkc_compare_bench mkc_paste_bench mkc_catalogue_bench mokorin-builder \
	  mkc_startup_launcher mkc_startup_baseline
	$(BUILD)/bench/mkc_bench
	$(BUILD)/bench/mkc_window_bench
	$(BUILD)/bench/mkc_graph_bench
	$(BUILD)/bench/mkc_problem_bench
	$(BUILD)/bench/mkc_compare_bench
	$(BUILD)/bench/mkc_paste_bench
	$(BUILD)/bench/mkc_catalogue_bench
	python3 bench/startup_bench.py $(BUILD)

# libFuzzer build (clang): our code instrumented, only the fuzz targets built.
FUZZ_TARGETS := chara_file pictures table_text recovery pet_clip json sheet anim_gif \
                selection_parts

fuzz-build:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only" \
	  -DMKC_FUZZ=ON -DMKC_TESTS=OFF -DMKC_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))

# Each target for a minute on its own corpus; what it finds stays in
# $(FUZZ_BUILD)/corpus.
fuzz: deps fuzz-build
	set -e; for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$t; \
	  $(FUZZ_BUILD)/fuzz/fuzz_$$t -max_total_time=60 $(FUZZ_BUILD)/corpus/$$t tests/fuzz/corpus/$$t; \
	done

# Part of `make test`: each target for 20 s from its seeds alone, with a
# fixed seed, $(JOBS) at a time. Skipped where clang cannot link a fuzzer.
fuzz-smoke:
	@probe=$$(mktemp -d); \
	printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' \
	  > $$probe/probe.cpp; \
	if ! clang++ -fsanitize=fuzzer $$probe/probe.cpp -o $$probe/probe >/dev/null 2>&1; then \
	  rm -rf $$probe; echo "fuzz smoke run skipped: clang++ -fsanitize=fuzzer does not link here"; \
	  exit 0; \
	fi; rm -rf $$probe; \
	$(MAKE) --no-print-directory fuzz-build && \
	rm -rf $(FUZZ_BUILD)/smoke && mkdir -p $(FUZZ_BUILD)/smoke && \
	printf '%s\n' $(FUZZ_TARGETS) | xargs -P $(JOBS) -I{} sh -c \
	  'mkdir $(FUZZ_BUILD)/smoke/{} && \
	   if $(FUZZ_BUILD)/fuzz/fuzz_{} -seed=1 -max_total_time=20 \
	        -artifact_prefix=$(FUZZ_BUILD)/smoke/{}- $(FUZZ_BUILD)/smoke/{} tests/fuzz/corpus/{} \
	        > $(FUZZ_BUILD)/smoke/{}.log 2>&1; \
	   then echo "fuzz_{}: $$(grep DONE $(FUZZ_BUILD)/smoke/{}.log | tail -n1)"; \
	   else cat $(FUZZ_BUILD)/smoke/{}.log; echo "fuzz_{} FAILED"; exit 255; fi'

# A Debian package of the two programs and their desktop files.
package: build
	@bash scripts/install-deps.sh package
	cmake --build $(BUILD) -j $(JOBS) --target package

# C++ by clang-format, CMake files by cmake-format (.cmake-format.py).
format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')
	cmake-format -i $$(git ls-files '*CMakeLists.txt' '*.cmake')

format-check: deps
	clang-format --dry-run --Werror $$(git ls-files '*.cpp' '*.h')
	cmake-format --check $$(git ls-files '*CMakeLists.txt' '*.cmake')

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(FUZZ_BUILD)
