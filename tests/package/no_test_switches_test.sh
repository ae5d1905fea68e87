#!/usr/bin/env bash
# The programs users run hold no name of a test or benchmark switch: nothing in their
# environment can reach a fault, a kill point or the benchmark's skipped read-back. The test
# build of tavio-cli, which does read such names, is checked the other way round, so that a check
# that could no longer see them fails too.
#
#   no_test_switches_test.sh TEST_BUILD PROGRAM...
set -euo pipefail
test_build=$1
shift
pattern='TAVIO_(TEST|BENCH)_'
failures=0
for program in "$@"; do
    if names=$(strings -a "$program" | grep -E -o "$pattern[A-Z_]*" | sort -u) && [ -n "$names" ]; then
        echo "FAIL: $program holds test or benchmark switches:" $names >&2
        failures=$((failures + 1))
    fi
done
if ! strings -a "$test_build" | grep -E "$pattern" > /dev/null; then
    echo "FAIL: no switch name found in the test build $test_build: the check sees nothing" >&2
    failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] && echo "no test or benchmark switch in: $*"
exit "$failures"
