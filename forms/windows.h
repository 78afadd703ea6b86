#pragma once

// The program's windows: the main window and the calculator windows, each registered by one
// line below. The window order, the window count and the selectors' lists follow from this list.

#include "forms/frmCircleArea.h"
#include "forms/frmConeVol.h"
#include "forms/frmCylinderArea.h"
#include "forms/frmCylinderVol.h"
#include "forms/frmEllipseArea.h"
#include "forms/frmEllipsoidVol.h"
#include "forms/frmMain.h"
#include "forms/frmPyramidVol.h"
#include "forms/frmSphereArea.h"
#include "forms/frmSphereVol.h"
#include "forms/frmTorusArea.h"
#include "forms/frmTorusVol.h"
#include "forms/frmTriangleArea.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <span>
#include <string_view>

namespace forms {

// The calculator windows in window order, after the main window; each selector lists its
// windows in this order.
inline constexpr std::array calculators{
    &frmTriangleArea, &frmCircleArea,  &frmEllipseArea, &frmSphereArea,
    &frmCylinderArea, &frmTorusArea,   &frmSphereVol,   &frmPyramidVol,
    &frmEllipsoidVol, &frmCylinderVol, &frmConeVol,     &frmTorusVol,
};

inline constexpr std::size_t windowCount = 1 + calculators.size();

// Every window in the fixed window order that the window switch follows, the main window first.
inline constexpr std::array<const runtime::FormDesc *, windowCount> windows = [] {
    std::array<const runtime::FormDesc *, windowCount> all{&frmMain};
    for (std::size_t i = 0; i < calculators.size(); ++i)
        all[i + 1] = calculators[i];
    return all;
}();

// Returns a new, not yet built instance of a window of `windows`.
std::unique_ptr<runtime::Form> createWindow(const runtime::FormDesc &window, Navigator &navigator);

namespace checks {

using design::has;
using runtime::ControlKind;

// Returns whether a calculator window's record and table fit what its form reaches by name:
// the controls it names exist with their kinds, one to three input boxes, one output box, the
// Clear, Back and Close buttons, and a formula for the window or one for each option button.
constexpr bool wellFormed(const Calculator &c) {
    const auto &t = c.controls;
    if (!has(frmMain.controls, c.entry.selector, ControlKind::ComboBox) || c.entry.text.empty())
        return false;
    if (!has(t, c.calculate.name, ControlKind::CommandButton) || !c.calculate.click)
        return false;
    if (!has(t, "cmdClear", ControlKind::CommandButton) ||
        !has(t, "cmdBack", ControlKind::CommandButton) ||
        has(t, "cmdExit", ControlKind::CommandButton) ==
            has(t, "cmdClose", ControlKind::CommandButton))
        return false;
    if (c.inputCount() < 1 || c.inputCount() > Calculator::maxInputs)
        return false;
    std::size_t outputs = 0;
    std::size_t options = 0;
    for (const runtime::ControlDesc &desc : t) {
        outputs += desc.kind == ControlKind::PictureBox ? 1 : 0;
        options += desc.kind == ControlKind::OptionButton ? 1 : 0;
    }
    if (outputs != 1)
        return false;
    std::size_t chosen = 0;
    for (const OptionFormula &choice : c.optionFormulas) {
        if (choice.option.empty())
            continue;
        if (!has(t, choice.option, ControlKind::OptionButton) || choice.formula.empty())
            return false;
        ++chosen;
    }
    return c.formula.empty() ? chosen == options && options > 0 : chosen == 0;
}

// Returns whether no two controls of a table share a name or a tab index.
constexpr bool distinct(std::span<const runtime::ControlDesc> t) {
    for (std::size_t i = 0; i < t.size(); ++i) {
        for (std::size_t j = i + 1; j < t.size(); ++j) {
            if (t[i].name == t[j].name || t[i].tabIndex == t[j].tabIndex)
                return false;
        }
    }
    return true;
}

constexpr bool allWellFormed() {
    for (const runtime::FormDesc *window : windows) {
        if (!distinct(window->controls))
            return false;
    }
    for (const Calculator *c : calculators) {
        if (!wellFormed(*c))
            return false;
    }
    return true;
}

constexpr bool inOrder(std::initializer_list<std::string_view> names) {
    if (names.size() != windows.size())
        return false;
    std::size_t i = 0;
    for (const std::string_view name : names) {
        if (windows[i++]->name != name)
            return false;
    }
    return true;
}

static_assert(allWellFormed(), "a calculator window's record does not fit its table");
static_assert(inOrder({"frmMain", "frmTriangleArea", "frmCircleArea", "frmEllipseArea",
                       "frmSphereArea", "frmCylinderArea", "frmTorusArea", "frmSphereVol",
                       "frmPyramidVol", "frmEllipsoidVol", "frmCylinderVol", "frmConeVol",
                       "frmTorusVol"}),
              "the windows are not in the fixed window order");

} // namespace checks

} // namespace forms
