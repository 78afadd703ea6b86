#include "forms/windows.h"

#include "forms/calculatorform.h"
#include "runtime/form.h"

#include <QtGlobal>

#include <span>

namespace forms {

namespace {

using design::has;
using runtime::ControlDesc;
using runtime::ControlKind;

// Returns how many controls of a kind a table has.
constexpr std::size_t count(std::span<const ControlDesc> table, ControlKind kind) {
    std::size_t n = 0;
    for (const ControlDesc &desc : table)
        n += desc.kind == kind ? 1 : 0;
    return n;
}

// Returns whether a table lists its controls in TabIndex order under names of their own.
constexpr bool inTabOrder(std::span<const ControlDesc> table) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (i > 0 && table[i].tabIndex <= table[i - 1].tabIndex)
            return false;
        for (std::size_t j = 0; j < i; ++j) {
            if (table[i].name == table[j].name)
                return false;
        }
    }
    return true;
}

// Returns whether a formula is there and takes as many inputs as the window has boxes.
constexpr bool takesBoxes(const Formula &formula, std::size_t boxes) {
    return !formula.empty() && !formula.text.empty() && formula.inputs == boxes;
}

// Returns whether every checked step of a record has a name of its own, names one or more input
// boxes of its table (from its first place on, none skipped), and takes no step but an earlier
// one, so that its overflow report can name what it combined.
constexpr bool stepsFit(const Calculator &c) {
    const auto &steps = c.checkedSteps;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const CheckedStep &step = steps[i];
        if (step.step.empty() || step.boxes.front().empty())
            return false;
        bool ended = false;
        for (const std::string_view &box : step.boxes) {
            if (box.empty())
                ended = true;
            else if (ended || !has(c.controls, box, ControlKind::TextBox))
                return false;
        }
        bool earlierFound = step.earlier.empty();
        for (std::size_t j = 0; j < i; ++j) {
            if (steps[j].step == step.step)
                return false;
            earlierFound = earlierFound || steps[j].step == step.earlier;
        }
        if (!earlierFound)
            return false;
    }
    return true;
}

// Returns whether a calculator window's record fits its table and what its form reaches by
// name: its selector, its Calculate, Clear, Back and Close buttons (Close none of the other
// three), one to three input boxes, one output box, a formula over those boxes for the window or
// one for each of its option buttons (and a question for when none is chosen), and checked steps
// that fit.
constexpr bool fits(const Calculator &c) {
    const auto &t = c.controls;
    const std::size_t inputs = count(t, ControlKind::TextBox);
    std::size_t chosen = 0;
    for (const OptionFormula &choice : c.optionFormulas) {
        if (choice.option.empty())
            continue;
        if (!has(t, choice.option, ControlKind::OptionButton) ||
            !takesBoxes(choice.formula, inputs))
            return false;
        ++chosen;
    }
    if (!stepsFit(c))
        return false;
    const std::size_t options = count(t, ControlKind::OptionButton);
    const bool formulas = c.formula.empty()
                              ? chosen == options && options > 0 && !c.noOptionChosen.text.empty()
                              : chosen == 0 && takesBoxes(c.formula, inputs);
    return has(frmMain.controls, c.entry.selector, ControlKind::ComboBox) &&
           !c.entry.text.empty() && has(t, c.calculate, ControlKind::CommandButton) &&
           has(t, "cmdClear", ControlKind::CommandButton) &&
           has(t, "cmdBack", ControlKind::CommandButton) &&
           has(t, c.close, ControlKind::CommandButton) && c.close != c.calculate &&
           c.close != "cmdClear" && c.close != "cmdBack" && inputs >= 1 && inputs <= maxInputs &&
           count(t, ControlKind::PictureBox) == 1 && formulas;
}

constexpr bool allFit() {
    for (const runtime::FormDesc *window : windows) {
        if (!inTabOrder(window->controls))
            return false;
    }
    for (const Calculator *c : calculators) {
        if (!fits(*c))
            return false;
    }
    return true;
}

static_assert(allFit(), "a window's table or record does not fit what its form uses");

} // namespace

std::unique_ptr<runtime::Form> createWindow(const runtime::FormDesc &window, Navigator &navigator) {
    if (&window == &frmMain)
        return makeMain(navigator);
    for (const Calculator *calculator : calculators) {
        if (calculator == &window)
            return std::make_unique<CalculatorForm>(*calculator, navigator);
    }
    qFatal("%.*s is not one of the program's windows", int(window.name.size()), window.name.data());
}

} // namespace forms
