#!/usr/bin/env bash
# check_divisions.sh <library> <division_facts>
# The constant quotients of the formulas (22/7, 1/2, 4/3, 1/3, 1/4) are divided while the
# program runs, at the step where each formula takes them, so that the float-status test after
# each examines a real division. A compiler that folded one would leave its function without a
# division instruction: this reads the library's machine code and counts the divisions in every
# formula, the functions a window's record can name (calc:: functions over 16-bit inputs, pi
# first where they take it). How many each must contain is in its calculator's entry of
# tests/calculator_facts.h, printed by division_facts (which fails naming a calculator whose
# entry has no count), 0 for one that takes no quotient; a formula of the library that no entry
# names fails the check, so a new one cannot go unchecked.
set -euo pipefail
library=$1
facts=$2

# function and the number of divisions it must contain: the pi value here, the formulas from the
# facts (by name; objdump adds the parameters)
expected=("calc::piValue" 1)
rows=$("$facts")
while IFS=$'\t' read -r function want; do
    expected+=("$function" "$want")
done <<<"$rows"

# Prints "count<TAB>function" for every function of the library: x86 divsd/vdivsd/divss, or
# fdiv on other processors. Unoptimised code calls runtime::quotient instead of inlining it;
# such a call counts, and the function itself is checked below.
counts=$(objdump --disassemble --reloc --demangle --no-show-raw-insn "$library" | awk '
    /^[0-9a-f]+ <.*>:$/ {
        if (name != "") print n "\t" name
        name = $0; sub(/^[0-9a-f]+ </, "", name); sub(/>:$/, "", name); n = 0; next
    }
    /\t(v?div[sp][sd]|fdiv)[ \t]/ { n++ }
    /: R_[A-Z0-9_]+\truntime::quotient\(double, double\)/ { n++ }
    END { if (name != "") print n "\t" name }')

status=0
for ((i = 0; i < ${#expected[@]}; i += 2)); do
    function=${expected[i]}
    want=${expected[i + 1]}
    found=$(awk -F '\t' -v f="$function(" 'index($2, f) == 1 && $2 ~ /\)$/ { print $1 }' <<<"$counts")
    if [ -z "$found" ]; then
        echo "FAIL: no function $function in $library" >&2
        status=1
    elif [ "$found" != "$want" ]; then
        echo "FAIL: $function has $found division(s), expected $want" >&2
        status=1
    else
        echo "ok: $function divides $found time(s)"
    fi
done
# Every formula of the library has a row.
formulas=$(awk -F '\t' '$2 ~ /^calc::[A-Za-z]+\((runtime::Variant const&, )?short(, short)*\)$/ { print $2 }' <<<"$counts")
if [ -z "$formulas" ]; then
    echo "FAIL: no formula found in $library" >&2
    status=1
fi
while IFS= read -r function; do
    [ -n "$function" ] || continue
    listed=0
    for ((i = 0; i < ${#expected[@]}; i += 2)); do
        [ "${expected[i]}(" != "${function%%(*}(" ] || listed=1
    done
    if [ $listed = 0 ]; then
        echo "FAIL: $function is in no entry of tests/calculator_facts.h (how many divisions must it contain?)" >&2
        status=1
    fi
done <<<"$formulas"
quotient=$(awk -F '\t' '$2 == "runtime::quotient(double, double)" { print $1 }' <<<"$counts")
if [ -n "$quotient" ] && [ "$quotient" != 1 ]; then
    echo "FAIL: runtime::quotient has $quotient division(s), expected 1" >&2
    status=1
fi
exit $status
