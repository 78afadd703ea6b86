#pragma once

// The program's list of calculators as the checks that cover all of them read it; what each
// check expects of each calculator is in calculator_facts.h.

#include "forms/windows.h"

#include <QString>
#include <QStringList>

namespace testing {

inline QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Returns the window name of every calculator of the list, in window order.
inline QStringList calculatorNames() {
    QStringList names;
    for (const forms::Calculator *calculator : forms::calculators)
        names.append(fromView(calculator->name));
    return names;
}

// Returns the name of every formula the calculators offer: the window's name, or
// "window/option" for each formula that an option button chooses.
inline QStringList formulaNames() {
    QStringList names;
    for (const forms::Calculator *calculator : forms::calculators) {
        if (!calculator->formula.empty())
            names.append(fromView(calculator->name));
        for (const forms::OptionFormula &choice : calculator->optionFormulas) {
            if (!choice.option.empty())
                names.append(fromView(calculator->name) + '/' + fromView(choice.option));
        }
    }
    return names;
}

// Returns the formula of formulaNames() named `name`, or nullptr.
inline const forms::Formula *formulaNamed(const QString &name) {
    for (const forms::Calculator *calculator : forms::calculators) {
        if (!calculator->formula.empty() && name == fromView(calculator->name))
            return &calculator->formula;
        for (const forms::OptionFormula &choice : calculator->optionFormulas) {
            if (!choice.option.empty() &&
                name == fromView(calculator->name) + '/' + fromView(choice.option))
                return &choice.formula;
        }
    }
    return nullptr;
}

} // namespace testing
