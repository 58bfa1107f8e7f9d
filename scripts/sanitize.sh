#!/usr/bin/env bash
# Builds Ombrix with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ and runs every
# test there, the scripted runs of the whole program through its windows (guirun.*) among them. Any
# report (memory error, leak, undefined behaviour) fails the run. First, the program is linked once
# with link-time optimisation (build-lto/), where GCC compares the classes of every translation
# unit: two definitions of one name stop the build (-Werror=odr).
# Usage: scripts/sanitize.sh [ctest arguments, e.g. -R pdf]; with arguments, the guirun.* tests
# run after the chosen ones. SANITIZE_SKIP_LTO=1 leaves the link-time check out.
set -euo pipefail
cd "$(dirname "$0")/.."
# Everything the build needs (Qt, the AFM files in deps/), as on a fresh clone.
bash scripts/deps.sh --test
jobs="${SANITIZE_JOBS:-4}"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
if [ "${SANITIZE_SKIP_LTO:-0}" != 1 ]; then
  # No optimisation and no debug information: the link-time comparison of the types is all it is for.
  cmake -S . -B build-lto -DCMAKE_BUILD_TYPE=OdrCheck "${launcher[@]}" \
    -DCMAKE_CXX_FLAGS="-O0 -flto=auto -Wodr -Werror=odr" \
    -DCMAKE_EXE_LINKER_FLAGS="-O0 -flto=auto -Wodr -Werror=odr" >/dev/null
  cmake --build build-lto -j"$jobs" --target ombrix
fi
flags="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DOMBRIX_HARDENING=OFF "${launcher[@]}" \
  -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build build-asan -j"$jobs"
export QT_QPA_PLATFORM=offscreen
supp="$PWD/scripts/lsan.supp"
# intercept_tls_get_addr=0: the leak checker does not track the thread-local blocks of libraries
# loaded at run time (Qt's plugins and what they load) through __tls_get_addr. On this system's C
# library it records some of those blocks at addresses that are not memory, and its tracer then
# stops on a segmentation fault ("Tracer caught signal 11") after a test has passed, in about one
# run in twenty. The blocks stay reachable through the thread's own TLS, which is still scanned, so
# leaks are found as before and a red run always means a fault of ours.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=0:intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd build-asan
ctest --output-on-failure -j"$jobs" --timeout 1200 -E '^guirun\.scanner-system$' "$@"
if [ $# -gt 0 ]; then
  ctest --output-on-failure -j"$jobs" --timeout 1200 -R '^guirun\.' -E '^guirun\.scanner-system$'
fi
# Quitting after the scanner list on this machine's SANE configuration: every backend of dll.conf
# is loaded, and some keep memory that sane_exit does not give back, in libraries it has unloaded
# (no name a suppression could match). Memory errors and undefined behaviour still fail it.
ASAN_OPTIONS="${ASAN_OPTIONS/detect_leaks=1/detect_leaks=0}" \
  ctest --output-on-failure --timeout 1200 -R '^guirun\.scanner-system$'
