# Two commands for a fresh machine: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: all deps build run test clean dist install

all: build

deps:
	@tools/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)

run: build
	@tools/prepare-run.sh run
	@cd run && ../$(BUILD)/bin/VLM

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

# The distribution folder VLMSETUP installs from, and its tar archive.
dist: build
	@tools/make-dist.sh $(BUILD) $(BUILD)/dist

install: build
	@DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD)
