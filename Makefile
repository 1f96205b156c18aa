# Thin front door over CMake: `make run` and `make test` do all the set-up.
BUILD ?= build
WERROR ?= OFF
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
FUZZ_SECONDS ?= 600
XVFB := xvfb-run -a -s '-screen 0 1920x1080x24'

.PHONY: deps configure build run test install package test-sanitize test-sanitize-core fuzz clean format check-format

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DKESURAMO_WERROR=$(WERROR) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/bin/kesuramo

test: build
	@mkdir -p $(BUILD)/xdg && chmod 700 $(BUILD)/xdg
	@cd $(BUILD) && XDG_RUNTIME_DIR=$(CURDIR)/$(BUILD)/xdg $(XVFB) ctest --output-on-failure -j $(JOBS)

install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package, into $(BUILD): kesuramo_<version>_<arch>.deb
package: build
	@cd $(BUILD) && cpack -G DEB

# Every test again, built with AddressSanitizer and UndefinedBehaviorSanitizer; the first error ends
# the test that made it.
SANITIZE_ENV = ASAN_OPTIONS=halt_on_error=1:detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# The Qt-free layers (rules, records, the engine link, study, folders, series, the CSA protocol) and
# their tools: quick enough for every CI run. The games on the real CSA server are left to the plain run.
SANITIZE_CORE_TARGETS = game_tests board_tests records_tests notation_tests engine_link_tests fake_engine \
	folder_tests gameflow_tests usi-replay kifu match_tests kesuramo-match study_tests csa_tests

test-sanitize: deps
	@cmake -S . -B build-sanitize -DKESURAMO_SANITIZE=ON -DKESURAMO_WERROR=$(WERROR) >/dev/null
	@cmake --build build-sanitize -j $(JOBS)
	@mkdir -p build-sanitize/xdg && chmod 700 build-sanitize/xdg
	@cd build-sanitize && XDG_RUNTIME_DIR=$(CURDIR)/build-sanitize/xdg $(SANITIZE_ENV) \
		$(XVFB) ctest --output-on-failure -j $(JOBS)

test-sanitize-core: deps
	@cmake -S . -B build-sanitize -DKESURAMO_SANITIZE=ON -DKESURAMO_WERROR=$(WERROR) >/dev/null
	@cmake --build build-sanitize -j $(JOBS) --target $(SANITIZE_CORE_TARGETS)
	@cd build-sanitize && $(SANITIZE_ENV) $(XVFB) ctest --output-on-failure -j $(JOBS) -L '^(game|board|records|engine|study|folders|play|match|csa|structure)$$' \
		-LE '^csa-server$$'

# The fuzz targets (clang's libFuzzer), each for FUZZ_SECONDS, from the seed corpus under fuzz/corpus.
fuzz: deps
	@cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DKESURAMO_FUZZ=ON >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target fuzz_targets
	@scripts/run-fuzz.sh build-fuzz $(FUZZ_SECONDS)

clean:
	@rm -rf $(BUILD) build-sanitize build-fuzz

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

check-format: deps
	@scripts/check-format.sh
