# Thin front door over CMake: `make run` and `make test` do all the set-up.
BUILD ?= build
WERROR ?= OFF
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
XVFB := xvfb-run -a -s '-screen 0 1920x1080x24'

.PHONY: deps configure build run test install package clean format check-format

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

clean:
	@rm -rf $(BUILD)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

check-format: deps
	@scripts/check-format.sh
