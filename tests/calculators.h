#pragma once

// The program's list of calculators as the checks that cover all of them read it, and how such
// a check fails when a calculator of the list has no rows of its own.

#include "forms/windows.h"

#include <QByteArray>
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

// Returns "window step" for every checked 16-bit step of the list ("frmPyramidVol product").
inline QStringList checkedStepNames() {
    QStringList names;
    for (const forms::Calculator *calculator : forms::calculators) {
        for (const forms::CheckedStep &step : calculator->checkedSteps) {
            if (!step.step.empty())
                names.append(fromView(calculator->name) + ' ' + fromView(step.step));
        }
    }
    return names;
}

// Returns "" when `covered` holds every name of `all`; otherwise what a check lacks, such as
// "no client-size row for frmTrapeziumArea", for a failure to show.
inline QByteArray lacking(const QStringList &all, const QStringList &covered, const char *what) {
    QStringList missing;
    for (const QString &name : all) {
        if (!covered.contains(name))
            missing.append(name);
    }
    if (missing.isEmpty())
        return {};
    return QByteArray("no ") + what + " for " + missing.join(QStringLiteral(", ")).toUtf8();
}

} // namespace testing
