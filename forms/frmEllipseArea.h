/*
 * Describes the ellipse-area window, the third item under the area selector, with a formula over
 * its two radius boxes. Its form is 3240 by 2355, while every other calculator window here is 3255
 * by 2325.
 */
#pragma once

#include "forms/calculator.h"
#include "forms/design.h"

namespace forms {

namespace design {

// The second prompt is made of two labels on the row at 600: "Enter R" starting at 120, and "adius
// II" starting at 720 in the TitleBar colour. The words list gives "R" and "adius" widths of their
// own.
inline constexpr ControlDesc frmEllipseAreaControls[] = {
    row(0, "txtEllipseAreaROne", TextBox, "", 1560, 240, 1575, 285, "Enter Radius I"),
    row(1, "txtEllipseAreaRTwo", TextBox, "", 1560, 600, 1575, 285, "Enter Radius II"),
    row(2, "cmdEllipseArea", CommandButton, "Calculate", 120, 960, 1215, 255),
    row(3, "cmdClear", CommandButton, "Clear", 2520, 1440, 615, 255),
    row(4, "cmdBack", CommandButton, "Back", 120, 1920, 615, 255),
    row(5, "cmdExit", CommandButton, "Close", 2520, 1920, 615, 255),
    inFont(row(6, "Label3", Label, "Helmira Solutions Signed:R.M.K.", 840, 2040, 2175, 255),
           FontRole::Signature),
    row(7, "Label10", Label, "Enter Radius I", 120, 240, 1335, 255),
    row(8, "Label11", Label, "Enter R", 120, 600, 1335, 255),
    row(9, "picArea", PictureBox, "", 120, 1440, 2055, 255),
    textIn(row(10, "Label1", Label, "adius II", 720, 600, 735, 255), ColorRole::TitleBar),
};

} // namespace design

inline constexpr Calculator frmEllipseArea{
    {"frmEllipseArea", "Area of Ellipse", 3240, 2355, runtime::IconRole::Calculator,
     design::frmEllipseAreaControls},
    {"cboArea", "Ellipse"},
    "cmdEllipseArea",
    "cmdExit",
    ClearOrder::OutputFirst,
    formula<calc::ellipseArea>(calc::ellipseAreaFormula),
};

} // namespace forms
