/*
 * Describes the torus-area window, the sixth and last item under the area selector, with a formula
 * over its two radius boxes.
 */
#pragma once

#include "forms/calculator.h"
#include "forms/design.h"

namespace forms {

namespace design {

// As in the ellipse window, the second prompt is split across two labels on the row at 600: "Enter
// R" from 120, and a TitleBar-coloured "adius II" from 720.
inline constexpr ControlDesc frmTorusAreaControls[] = {
    row(0, "txtAreaTorusRadius1", TextBox, "", 1560, 240, 1455, 285, "Enter Radius I"),
    row(1, "txtAreaTorusRadius2", TextBox, "", 1560, 600, 1455, 285, "Enter Radius II"),
    row(2, "cmdAreaTorus", CommandButton, "Calculate", 120, 960, 975, 255),
    row(3, "cmdClear", CommandButton, "Clear", 2520, 1320, 615, 255),
    row(4, "cmdBack", CommandButton, "Back", 120, 1920, 615, 255),
    row(5, "cmdExit", CommandButton, "Close", 2520, 1920, 615, 255),
    inFont(row(6, "Label3", Label, "Helmira Solutions Signed:R.M.K.", 960, 1920, 2175, 255),
           FontRole::Signature),
    row(7, "Label15", Label, "Enter Radius I", 120, 240, 1335, 255),
    row(8, "Label16", Label, "Enter R", 120, 600, 1335, 255),
    row(9, "picArea", PictureBox, "", 120, 1320, 2055, 255),
    textIn(row(10, "Label1", Label, "adius II", 720, 600, 615, 255), ColorRole::TitleBar),
};

} // namespace design

// This record stops at the formula and lists no checked steps, unlike the torus-volume record.
inline constexpr Calculator frmTorusArea{
    {"frmTorusArea", "Area of Torus", 3255, 2325, runtime::IconRole::Calculator,
     design::frmTorusAreaControls},
    {"cboArea", "Torus"},
    "cmdAreaTorus",
    "cmdExit",
    ClearOrder::InputsFirst,
    formula<calc::torusSurface>(calc::torusSurfaceFormula),
};

} // namespace forms
