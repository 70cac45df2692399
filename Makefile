# `make play` and `make test` do all the set-up themselves: missing packages, the CMake configure
# (once, when the build folder has none) and the build. `make` alone builds and lists the targets.

NPROC := $(shell nproc 2>/dev/null || echo 2)
BUILD := build
ASAN_BUILD := build-asan
FUZZ_BUILD := build-fuzz
# Release at -O2: g++ 12's -O3 gives false -Wrestrict warnings inside std::string, and warnings are errors.
CMAKE_FLAGS := -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG"
# Extra options for the game, e.g. `make play ARGS="--scene LevelSelection"`.
ARGS ?=
# `make play` keeps its progress in the build tree, so that trying the game leaves the player's own
# profile alone; `make play PROFILE=real` plays with the real one (furrow's default data folder,
# $$XDG_DATA_HOME/furrow, else ~/.local/share/furrow).
PROFILE ?= build
PLAY_DATA := $(BUILD)/play-data
PLAY_DATA_ARGS := $(if $(filter real,$(PROFILE)),,--data-dir $(PLAY_DATA))
# Options for every benchmark program, e.g. `make bench BENCH_ARGS=--benchmark_filter=Level`.
BENCH_ARGS ?= --benchmark_counters_tabular=true
# Seconds each fuzz target runs.
FUZZ_SECONDS ?= 60
# Whole runs of the game the soak plays in one process.
SOAK_RUNS ?= 5
ASAN_FLAGS := -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFURROW_SANITIZE=ON -DFURROW_BENCH=OFF
# The web build (docs/web.md): WebAssembly in WEB_BUILD, its libraries built once into WEB_DEPS.
WEB_BUILD := build-web
WEB_DEPS := build-web-deps
WEB_PORT ?= 8080
WEB_FLAGS := -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DFURROW_TESTS=OFF -DFURROW_BENCH=OFF \
  -DFURROW_WEB_DEPS=$(abspath $(WEB_DEPS))/prefix -DFURROW_NATIVE_PROGRAM=$(abspath $(BUILD))/app/furrow \
  -DFURROW_ICON_TOOL=$(abspath $(BUILD))/dist/furrow_icons
# Who may reach `make serve-web`: this machine alone unless told otherwise (WEB_BIND=0.0.0.0).
WEB_BIND ?= 127.0.0.1
# Debian's emscripten finds its JavaScript tools there.
EMENV := NODE_PATH=/usr/share/nodejs

.PHONY: all help play test test-native build game package deps test-asan asan-build bench fuzz fuzz-stop soak clean web serve-web test-web bench-web

all: build
	@$(MAKE) --no-print-directory help

help:
	@echo "Targets:"
	@echo "  make play          build the game alone and play it (the headless autopilot without a display);"
	@echo "                     ARGS=\"...\" passes options; PROFILE=real plays with your own progress, not $(PLAY_DATA)"
	@echo "  make test          build and run every test: the native suite, then the web build's"
	@echo "  make test-native   build and run the native suite alone"
	@echo "  make game          build the furrow program alone, in $(BUILD)/"
	@echo "  make package       the game's .deb in $(BUILD)/packages/ (docs/install.md)"
	@echo "  make build         build $(BUILD)/ only, tests and benchmarks too (what plain make does)"
	@echo "  make test-asan     the tests with AddressSanitizer and UndefinedBehaviorSanitizer, in $(ASAN_BUILD)/"
	@echo "  make bench         a Release build and every benchmark"
	@echo "  make fuzz          the fuzz targets, FUZZ_SECONDS ($(FUZZ_SECONDS)) each; FUZZ_BACKGROUND=1 all at once, in the background"
	@echo "  make soak          the whole game SOAK_RUNS ($(SOAK_RUNS)) times in one process"
	@echo "  make web           the WebAssembly game in $(WEB_BUILD)/ (docs/web.md)"
	@echo "  make serve-web     serve $(WEB_BUILD)/ on http://127.0.0.1:$(WEB_PORT)/"
	@echo "  make test-web      the web tests: under node against the native game, and in headless Chromium"
	@echo "  make bench-web     the web page's sizes, load times, Lighthouse scores and frame rates"
	@echo "  make clean         remove the build folders (not the web libraries' cache $(WEB_DEPS)/)"

deps:
	@bash scripts/install-deps

# $(call configure,FOLDER,FLAGS): configures FOLDER unless it already holds a generated build;
# after that, `cmake --build` reconfigures by itself when a CMakeLists changes.
define configure
@if [ ! -f $(1)/CMakeCache.txt ] || { [ ! -f $(1)/Makefile ] && [ ! -f $(1)/build.ninja ]; }; then \
  cmake -S . -B $(1) $(2); \
fi
endef

build: deps
	$(call configure,$(BUILD),$(CMAKE_FLAGS))
	cmake --build $(BUILD) -j$(NPROC)

# The furrow program alone, without the tests and benchmarks.
game: deps
	$(call configure,$(BUILD),$(CMAKE_FLAGS))
	cmake --build $(BUILD) -j$(NPROC) --target furrow

# The game's .deb, build/packages/furrow_VERSION_ARCH.deb (docs/install.md).
package: game
	cd $(BUILD) && cpack -G DEB -B packages

play: game
	@if [ -n "$${DISPLAY:-}$${WAYLAND_DISPLAY:-}" ]; then \
	  set -x; ./$(BUILD)/app/furrow $(PLAY_DATA_ARGS) $(ARGS); \
	else \
	  echo "No display (DISPLAY and WAYLAND_DISPLAY are unset): the autopilot plays every level headless."; \
	  set -x; ./$(BUILD)/app/furrow --headless --autoplay $(PLAY_DATA_ARGS) $(ARGS); \
	fi

# The native suite, then the web build's (which compares the web game with the native one).
test: test-native
	$(MAKE) test-web

test-native: build
	cd $(BUILD) && ctest --output-on-failure -j$(NPROC)

# index.html, furrow.js, furrow.wasm and furrow.data in $(WEB_BUILD)/ with the service worker, the
# manifest, the icons and compressed copies, for any static web server. The icons are painted by the
# native furrow_icons; the page's own tools need brotli and fontTools.
web: deps
	@bash scripts/install-deps python3-brotli python3-fonttools
	$(call configure,$(BUILD),$(CMAKE_FLAGS))
	cmake --build $(BUILD) -j$(NPROC) --target furrow_icons
	@bash scripts/web-deps $(WEB_DEPS)
	@if [ ! -f $(WEB_BUILD)/CMakeCache.txt ] || [ ! -f $(WEB_BUILD)/Makefile ]; then \
	  $(EMENV) emcmake cmake -S . -B $(WEB_BUILD) $(WEB_FLAGS); \
	fi
	$(EMENV) cmake --build $(WEB_BUILD) -j$(NPROC)

# Serves the web build as a host should (compressed copies, types, cache headers), on this machine
# only unless WEB_BIND says otherwise; docs/web.md says how to reach it from a phone.
serve-web: web
	/usr/bin/python3 scripts/serve-web.py $(WEB_BUILD) --port $(WEB_PORT) --bind $(WEB_BIND)

# The headless web game under node against the native one, and the page in headless Chromium.
test-web: build web
	cd $(WEB_BUILD) && ctest --output-on-failure

asan-build: deps
	$(call configure,$(ASAN_BUILD),$(ASAN_FLAGS))
	cmake --build $(ASAN_BUILD) -j$(NPROC)

test-asan: asan-build
	cd $(ASAN_BUILD) && ctest --output-on-failure -j$(NPROC)

# SOAK_RUNS whole runs in one process, back to the main menu after each: the object count, pending
# calls and resident memory must come back (release build), and the leak checker must find nothing
# at exit (sanitizer build). Figures are in docs/reliability.md.
soak: build asan-build
	./$(BUILD)/tests/soak/furrow_soak --runs $(SOAK_RUNS)
	./$(ASAN_BUILD)/tests/soak/furrow_soak --runs $(SOAK_RUNS)

# Benchmarks need an optimised build: the folder is (re)configured as Release first, whatever it was
# configured as before. docs/performance.md keeps the figures and says how each was made.
bench: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j$(NPROC)
	@found=0; for program in $(BUILD)/bench/*; do \
	  if [ -f "$$program" ] && [ -x "$$program" ]; then \
	    found=1; echo "== $$program"; "$$program" $(BENCH_ARGS) || exit 1; \
	  fi; \
	done; \
	if [ $$found = 0 ]; then echo "No benchmark programs in $(BUILD)/bench yet."; fi

# The web game's figures (bench/web/bench.py): the sizes, the time to the first menu frame with no
# throttling and under Lighthouse's mobile preset, Lighthouse's scores (Lighthouse comes from npm the
# first time), and the frame rate per screen beside the native program's, in turn.
bench-web: game web
	/usr/bin/python3 bench/web/bench.py $(WEB_BUILD) $(BUILD)/app/furrow

# Each target runs FUZZ_SECONDS with the dictionary of its format (fuzz/dicts/); new inputs go to
# $(FUZZ_BUILD)/corpus/NAME, seeds are read from fuzz/corpus/NAME and the kept findings of
# fuzz/regressions/NAME. An input that breaks a reader is written to $(FUZZ_BUILD)/findings/NAME/ and
# stops the run: fix it, then copy the input into fuzz/regressions/NAME, which the normal test suite
# replays. FUZZ_BACKGROUND=1 starts every target at once in the background instead, collecting every
# finding for as long as FUZZ_SECONDS says (make fuzz FUZZ_SECONDS=86400 FUZZ_BACKGROUND=1 for a
# day); make fuzz-stop ends them. scripts/fuzz runs them.
fuzz: deps
	@if [ ! -f fuzz/CMakeLists.txt ]; then echo "No fuzz targets yet (fuzz/CMakeLists.txt is missing)."; exit 0; fi; \
	if [ ! -f $(FUZZ_BUILD)/CMakeCache.txt ]; then \
	  CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFURROW_FUZZ=ON \
	    -DFURROW_TESTS=OFF -DFURROW_BENCH=OFF -DFURROW_WINDOWED=OFF || exit 1; \
	fi; \
	cmake --build $(FUZZ_BUILD) -j$(NPROC) || exit 1; \
	bash scripts/fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS) $(if $(filter 1,$(FUZZ_BACKGROUND)),background)

fuzz-stop:
	@for pid in $(FUZZ_BUILD)/runs/*.pid; do \
	  [ -f "$$pid" ] || continue; kill -- -$$(cat "$$pid") 2>/dev/null && echo "stopped $$(basename $$pid .pid)"; rm -f "$$pid"; \
	done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WEB_BUILD) build-debug build-release
