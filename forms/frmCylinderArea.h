/*
 * Describes the cylinder-area window, whose formula is not fixed but chosen by one of three option
 * buttons. The table holds two input boxes, the options, the buttons and one picture box. The
 * option names are taken from the table, and the record pairs each one with a formula. The record
 * also carries the question shown when no option is chosen.
 */
#pragma once

#include "forms/calculator.h"
#include "forms/design.h"

namespace forms {

namespace design {

inline constexpr ControlDesc frmCylinderAreaControls[] = {
    row(0, "txtCylAreaRadius", TextBox, "", 1560, 0, 1575, 285, "Enter Radius"),
    row(1, "txtCylAreaHeight", TextBox, "", 1560, 360, 1575, 285, "Enter Height"),
    row(2, "optOpen", OptionButton, "Sides Open", 120, 720, 1335, 195),
    row(3, "optOne", OptionButton, "One Side Open", 1560, 720, 1575, 255),
    row(4, "optClosed", OptionButton, "Sides Closed", 120, 960, 1335, 255),
    row(5, "cmdCylinderArea", CommandButton, "Calculate", 1800, 1080, 1215, 255),
    row(6, "cmdClear", CommandButton, "Clear", 2520, 1560, 615, 255),
    row(7, "cmdBack", CommandButton, "Back", 120, 1920, 615, 255),
    row(8, "cmdExit", CommandButton, "Close", 2520, 1920, 615, 255),
    inFont(row(9, "Label3", Label, "Helmira Solutions Signed:R.M.K.", 960, 2040, 2175, 255),
           FontRole::Signature),
    row(10, "Label1", Label, "Enter Radius", 120, 0, 1335, 255),
    row(11, "Label2", Label, "Enter Height", 120, 360, 1335, 255),
    row(12, "picArea", PictureBox, "", 120, 1560, 1575, 255),
};

// The option buttons that choose the formula.
inline constexpr std::string_view optOpen =
    control(frmCylinderAreaControls, "optOpen", OptionButton);
// Each option's name here also names its formula in the fuzz target's input, as in
// "frmCylinderArea/optOne".
inline constexpr std::string_view optOne = control(frmCylinderAreaControls, "optOne", OptionButton);
inline constexpr std::string_view optClosed =
    control(frmCylinderAreaControls, "optClosed", OptionButton);

} // namespace design

// The window formula and the checked steps are left empty. Because the formula is empty, the check
// requires at least one option button, a formula over both text boxes for every option button in
// the table, and a non-empty text for the no-choice question. The selector item is "Cylinder",
// fifth under the area selector.
inline constexpr Calculator frmCylinderArea{
    {"frmCylinderArea", "Area of Cylinder", 3255, 2325, runtime::IconRole::Calculator,
     design::frmCylinderAreaControls},
    {"cboArea", "Cylinder"},
    "cmdCylinderArea",
    "cmdExit",
    ClearOrder::OutputFirst,
    {},
    {},
    {{{design::optOpen, formula<calc::cylinderSidesOpenSurface>(calc::cylinderSidesOpenFormula)},
      {design::optOne, formula<calc::cylinderOneSideOpenSurface>(calc::cylinderOneSideOpenFormula)},
      {design::optClosed,
       formula<calc::cylinderSidesClosedSurface>(calc::cylinderSidesClosedFormula)}}},
    {"Please select cylinder type.", "Cylinder Type Selection"},
};

} // namespace forms
