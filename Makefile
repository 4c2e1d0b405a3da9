# The two commands of the README: "make run" and "make test".
# Both install missing Debian packages, configure and build.
JOBS ?= $(shell nproc)
# Most tests wait on sockets, timers and the peers they start far longer
# than they compute: ctest runs two of them per job, and a fuzzer, which
# computes for the whole of its run, takes two slots (cmake/Testing.cmake).
TEST_JOBS ?= $(shell expr 2 \* $(JOBS))
CMAKE_CLANG = -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++

.PHONY: run test test-tsan bench deps build build-run build-tsan build-bench format clean

deps:
	./scripts/install-deps.sh

# build/: clang with AddressSanitizer, UndefinedBehaviorSanitizer and the
# fuzzers, for "make test".
build: deps
	cmake -S . -B build $(CMAKE_CLANG) -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DCMAKE_C_FLAGS_DEBUG="-O1 -g" \
	  -DOMBRIX_SANITIZE=address,undefined
	cmake --build build -j $(JOBS)

# build-run/: the program optimized, without sanitizers or tests; its bin
# folder is the program folder "make run" runs in.
build-run: deps
	cmake -S . -B build-run $(CMAKE_CLANG) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOMBRIX_TESTS=OFF
	cmake --build build-run -j $(JOBS)

# The sample folder the build makes; PROGRAM_DIR=<folder> runs the program
# in any other program folder (build-run/bin is the plain one).
PROGRAM_DIR ?= build-run/demo

run: build-run
	./scripts/run.sh build-run/bin $(PROGRAM_DIR)

test: build
	cd build && ctest --output-on-failure -j $(TEST_JOBS)

build-tsan: deps
	cmake -S . -B build-tsan $(CMAKE_CLANG) -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DCMAKE_C_FLAGS_DEBUG="-O1 -g" \
	  -DOMBRIX_SANITIZE=thread
	cmake --build build-tsan -j $(JOBS)

# The threaded tests carry the ctest label "threads".
test-tsan: build-tsan
	cd build-tsan && TSAN_OPTIONS="suppressions=$(CURDIR)/scripts/tsan.supp" \
	  ctest --output-on-failure -j $(JOBS) -L threads

# build-bench/: Debian's default compiler (GCC), optimized, every target:
# the tests are built beside the benchmarks (not run), so that GCC links
# and compiles without a warning what the clang build of "make test" does.
build-bench: deps
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DOMBRIX_TESTS=ON -DOMBRIX_BENCH=ON
	cmake --build build-bench -j $(JOBS)

bench: build-bench
	./scripts/bench.sh build-bench/bin

# One house style (.clang-format); "make test" fails on a file it would change.
format: deps
	./scripts/format.sh

clean:
	rm -rf build build-run build-tsan build-bench
