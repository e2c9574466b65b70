# Two commands: `make run` and `make test`. Both install what is missing,
# configure, build and assemble the sample title; see README.md.
BUILD     ?= build
JOBS      ?= $(shell nproc)
CMAKEFLAGS ?=
ifeq ($(CI),true)
CMAKEFLAGS += -DVARNELLE_WERROR=ON
endif

RUN       := $(abspath $(BUILD))/run
NETRUN    := $(abspath $(BUILD))/run-network
USERRUN   := $(abspath $(BUILD))/run-users
HOME_DIR  := $(abspath $(BUILD))/home

.PHONY: all deps configure build translations run run-sound run-guide run-users run-network test sanitize bench package clean

# The first line a run prints says what starts and how to reach the guide,
# before the build (which takes minutes the first time) says anything.
RUN_GOAL := $(firstword $(filter run run-sound run-guide run-users run-network,$(MAKECMDGOALS)))
ifneq ($(RUN_GOAL),)
ifneq ($(filter run-guide run-users,$(RUN_GOAL))$(filter --guide,$(ARGS)),)
$(info Varnelle: building what is missing (a few minutes the first time), then starting the interactive guide.)
else
$(info Varnelle: building what is missing (a few minutes the first time), then starting the demonstration. Its Guide button, or `make run-guide`, opens the interactive guide.)
endif
endif

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKEFLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The Windows directory and the program folder of a trial run live in the
# build tree; the install step writes them once.
$(RUN)/windows/varnelle.ini:
	@$(BUILD)/bin/varnelle-setup --windows $(RUN)/windows --program $(RUN)/program \
	  --home $(HOME_DIR) --cd D >/dev/null

$(NETRUN)/windows/varnelle.ini:
	@$(BUILD)/bin/varnelle-setup --windows $(NETRUN)/windows --program $(NETRUN)/program \
	  --home $(HOME_DIR) --network '\\VNSERVER\VARNELLE' >/dev/null

run: build $(RUN)/windows/varnelle.ini
	@VARNELLE_WINDOWS=$(RUN)/windows VARNELLE_PROGRAM=$(RUN)/program $(BUILD)/bin/varnelle $(ARGS)

# The automatic demonstration on a machine without speakers: the program
# gets the dummy audio output of a private PipeWire, as the media tests do.
run-sound: build $(RUN)/windows/varnelle.ini
	@VARNELLE_WINDOWS=$(RUN)/windows VARNELLE_PROGRAM=$(RUN)/program \
	  tests/media/with-pipewire.sh $(BUILD)/bin/varnelle $(ARGS)

run-guide: ARGS += --guide
run-guide: run

# The guide with several named users: the login window, the terms and the
# first save choice for a new user.
$(USERRUN)/windows/varnelle.ini:
	@$(BUILD)/bin/varnelle-setup --windows $(USERRUN)/windows --program $(USERRUN)/program \
	  --home $(HOME_DIR) --cd D --multiuser >/dev/null

run-users: build $(USERRUN)/windows/varnelle.ini
	@VARNELLE_WINDOWS=$(USERRUN)/windows VARNELLE_PROGRAM=$(USERRUN)/program \
	  $(BUILD)/bin/varnelle --guide $(ARGS)

run-network: build $(NETRUN)/windows/varnelle.ini
	@VARNELLE_WINDOWS=$(NETRUN)/windows VARNELLE_PROGRAM=$(NETRUN)/program $(BUILD)/bin/varnelle $(ARGS)

# Brings src/translations/*.ts up to date with the program's texts: new ones
# come in unfinished, to be translated; gone ones leave.
translations: configure
	@cmake --build $(BUILD) --target update_translations

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The whole suite and every fuzz target (60 s each) built with clang's
# address and undefined-behaviour sanitizers in a build folder of their own;
# any sanitizer report fails it (scripts/sanitize).
SANITIZE_BUILD ?= build-asan
sanitize:
	@scripts/install-deps sanitize
	@scripts/sanitize $(SANITIZE_BUILD) $(JOBS)

# The Debian package of everything the install rules name, in $(BUILD).
package: build
	@cd $(BUILD) && cpack -G DEB

bench: build
	@find $(BUILD)/bench -name '*_bench' -type f -perm -u+x | sort | while read -r b; do "$$b"; done

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
