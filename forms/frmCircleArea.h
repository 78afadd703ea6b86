/*
 * Describes the circle-area window as data: a control table, then a record that ties the window to
 * the main window's area selector, its Calculate and Close buttons, a clearing order and a formula
 * with one input.
 */
#pragma once

#include "forms/calculator.h"
#include "forms/design.h"

namespace forms {

namespace design {

inline constexpr ControlDesc frmCircleAreaControls[] = {
    row(0, "txtCircleAreaRadius", TextBox, "", 1200, 240, 1935, 285, "Enter Radius"),
    row(1, "cmdCircleArea", CommandButton, "Calculate", 120, 720, 1095, 255),
    row(2, "cmdClear", CommandButton, "Clear", 2520, 1200, 615, 255),
    row(3, "cmdBack", CommandButton, "Back", 120, 1920, 615, 255),
    row(4, "cmdExit", CommandButton, "Close", 2520, 1920, 615, 255),
    inFont(row(5, "Label3", Label, "Helmira Solutions Signed:R.M.K.", 960, 2040, 2175, 255),
           FontRole::Signature),
    row(6, "Label1", Label, "Enter Radius", 120, 240, 1215, 255),
    row(7, "picArea", PictureBox, "", 120, 1200, 2175, 255),
};

} // namespace design

// The main window fills the area selector in the order of the calculators list, so "Circle" is its
// second item after "Triangle". The table has one text box, so the compile-time check requires
// this formula to take exactly one input.
inline constexpr Calculator frmCircleArea{
    {"frmCircleArea", "Area of Circle", 3255, 2325, runtime::IconRole::Calculator,
     design::frmCircleAreaControls},
    {"cboArea", "Circle"},
    "cmdCircleArea",
    "cmdExit",
    ClearOrder::OutputFirst,
    formula<calc::circleArea>(calc::circleAreaFormula),
};

} // namespace forms
