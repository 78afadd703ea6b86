// Prints the division count of every formula from the facts, one "function<TAB>count" line
// each, for tests/check_divisions.sh; fails naming each calculator of the list whose entry has
// none.

#include "calculator_facts.h"

#include <cstdio>
#include <string>

int main() {
    const std::string lacking = facts::lacking({facts::Fact::Divisions});
    if (!lacking.empty()) {
        std::fputs(lacking.c_str(), stderr);
        return 1;
    }
    for (const facts::CalculatorFacts &entry : facts::calculators) {
        for (const facts::FormulaFacts &formula : entry.formulas)
            std::printf("%.*s\t%d\n", int(formula.function.size()), formula.function.data(),
                        formula.divisions);
    }
    return 0;
}
