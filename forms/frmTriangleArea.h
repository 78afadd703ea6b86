/*
 * Describes the triangle-area window, the first item under the area selector, with a formula over
 * its base and height boxes.
 */
#pragma once

#include "forms/calculator.h"
#include "forms/design.h"

namespace forms {

namespace design {

// This table names its close button cmdClose rather than cmdExit, and places the picture box
// between the two prompt labels. The check only requires rising TabIndex order and a unique name
// for every row.
inline constexpr ControlDesc frmTriangleAreaControls[] = {
    row(0, "txtbAreaTri", TextBox, "", 1320, 120, 1815, 285, "Enter Base"),
    row(1, "txthAreaTri", TextBox, "", 1320, 480, 1815, 285, "Enter Height"),
    row(2, "cmdTriArea", CommandButton, "Calculate", 120, 840, 975, 255),
    row(3, "cmdClear", CommandButton, "Clear", 2520, 1320, 615, 255),
    row(4, "cmdBack", CommandButton, "Back", 120, 1920, 615, 255),
    row(5, "cmdClose", CommandButton, "Close", 2520, 1920, 615, 255),
    row(6, "Label1", Label, "Enter Base", 120, 120, 1215, 255),
    row(7, "picArea", PictureBox, "", 120, 1320, 2175, 255),
    row(8, "Label2", Label, "Enter Height", 120, 480, 1095, 255),
    inFont(row(9, "Label3", Label, "Helmira Solutions Signed:R.M.K.", 840, 2040, 2175, 255),
           FontRole::Signature),
};

} // namespace design

// The close field must therefore be "cmdClose". The check requires it to be a command button of
// this table that is neither the Calculate, Clear nor Back button.
inline constexpr Calculator frmTriangleArea{
    {"frmTriangleArea", "Area of Triangle", 3255, 2325, runtime::IconRole::Calculator,
     design::frmTriangleAreaControls},
    {"cboArea", "Triangle"},
    "cmdTriArea",
    "cmdClose",
    ClearOrder::InputsFirst,
    formula<calc::triangleArea>(calc::triangleAreaFormula),
};

} // namespace forms
