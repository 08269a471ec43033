# Two commands for a new user: `make run` and `make test`.
# Both install whatever is missing first (scripts/install-deps.sh).

BUILD      ?= build
TEST_BUILD ?= build-test
FUZZ_BUILD ?= build-fuzz
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: deps deps-run build run test bench fuzz install package format format-check clean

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
# and the sources must be formatted.
test: deps format-check
	cmake -S . -B $(TEST_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMKC_SANITIZE=ON -DMKC_WERROR=ON
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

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

# libFuzzer build (clang); runs each target for a minute on its own corpus.
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMKC_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_chara_file fuzz_pictures
	set -e; for t in chara_file pictures; do \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$t; \
	  $(FUZZ_BUILD)/fuzz/fuzz_$$t -max_total_time=60 $(FUZZ_BUILD)/corpus/$$t tests/fuzz/corpus/$$t; \
	done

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
