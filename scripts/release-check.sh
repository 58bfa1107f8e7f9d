#!/usr/bin/env bash
# Compiles every translation unit of build/ (the program, its tests, benches and tools) as a Release
# build compiles it, with every warning an error, without linking: the warnings only a Release
# build's optimiser finds (-Wrestrict, -Wmaybe-uninitialized, -Warray-bounds, -Wstringop-overflow,
# ...) stop it, though build/ is built another way (scripts/build.sh: RelWithDebInfo).
#   bash scripts/release-check.sh            after scripts/build.sh; RELEASE_CHECK_JOBS jobs
#                                            (default: the number of processors)
#   bash scripts/release-check.sh FILE...    only the translation units whose path holds FILE
# Each unit is compiled with build/'s own command (its generated sources, Qt's meta-object code,
# are build/'s), the build type's flags replaced by Release's (-O3 -DNDEBUG), into /dev/null:
# nothing in build/ is written but its list of commands. The units that fail are printed with the
# compiler's words, and the script ends with status 1.
# It is kept out of scripts/test.sh: it compiles every unit (about 970) again at -O3, which costs
# about what the compilation of a full build costs.
set -euo pipefail
cd "$(dirname "$0")/.."
# The list of compile commands, which build.sh's configuration keeps once asked for.
cmake -S . -B build -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
bash scripts/build.sh
exec python3 scripts/release_check.py build "${RELEASE_CHECK_JOBS:-$(nproc)}" "$@"
