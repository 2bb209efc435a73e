# The player's build of the program, configured in one place for scripts/play, scripts/screenshots and the test
# run's check of it: Release with line tables (for a crash's or valgrind's report: the memcheck run of scripts/test
# compiles the libraries here too, so that they come from the cache), without the tests and benchmarks, in the
# batches the tests' build compiles.
#   player_build_configure FOLDER [CMAKE-ARGUMENTS...]
# Run from the repository root. Goes through ccache when it is installed (the cache lives outside the clone).
player_build_configure() {
  local folder=$1
  shift
  local launcher=()
  if command -v ccache >/dev/null 2>&1; then
    # CCACHE_DEPEND: a source the cache has not seen compiles at once (see scripts/test).
    export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=${CCACHE_DEPEND:-1}
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  # -U: an older configuration of the folder chose nothing that stays.
  cmake -S . -B "$folder" -G Ninja -U BAYVANE_WERROR -DCMAKE_BUILD_TYPE=Release \
    "-DCMAKE_C_FLAGS_RELEASE=-O3 -DNDEBUG -g1" "-DCMAKE_CXX_FLAGS_RELEASE=-O3 -DNDEBUG -g1" \
    -DBAYVANE_TESTS=OFF -DBAYVANE_BENCH=OFF -DBAYVANE_UNITY_BUILD=ON "${launcher[@]}" "$@" >/dev/null
}
