#!/usr/bin/env bash
# Installs every package of packages.txt that is missing, builds the program and the tests with
# warnings as errors, and runs every test.
#   scripts/test.sh [--quick]
# --quick leaves out the second run of the suite under the sanitizers and the minute of fuzzing;
# every test of the normal build still runs.
set -euo pipefail
source "$(dirname "$0")/common.sh"
quick=false
case "${1:-}" in
"") ;;
--quick) quick=true ;;
*)
    echo "Usage: scripts/test.sh [--quick]" >&2
    exit 2
    ;;
esac
install_missing run test
build "$repo_root/build" -DHELMIRA_WERROR=ON
cd "$repo_root/build"
ctest --output-on-failure --timeout 600

# The benchmark once in its quick mode, so that it keeps working; it never fails on a figure.
# Its figures come from the full run (doc/performance.md, Running).
bash "$repo_root/bench/run.sh" --quick

if $quick; then
    echo "test.sh --quick: the sanitizer run and the fuzzer left out"
    exit 0
fi

# The same suite under AddressSanitizer and UndefinedBehaviorSanitizer (CMakePresets.json). The
# packaging checks read files rather than run the program and take the longest, so they run in
# the normal build only.
cd "$repo_root"
cmake --preset sanitize
cmake --build --preset sanitize --parallel "$(nproc)"
ctest --preset sanitize --label-exclude packaging

# Every formula on fuzzed input texts for a minute; the long run is in doc/reliability.md, Fuzzing.
bash "$repo_root/fuzz/run.sh" 60
