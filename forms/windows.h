#pragma once

// The program's windows: the main window and the calculator windows, each registered by one
// line below. The window order, the window count, the selectors' lists and every check that
// covers all calculators follow from this list. No toolkit header: the formula checks read it.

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
#include <memory>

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

} // namespace forms
