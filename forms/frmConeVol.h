/*
 * Describes the cone-volume window as data: a table with two input boxes, four buttons, labels and
 * one picture box, and a record that lists the window under the volume selector with a formula
 * over both boxes.
 */
#pragma once

#include "forms/calculator.h"
#include "forms/design.h"

namespace forms {

namespace design {

inline constexpr ControlDesc frmConeVolControls[] = {
    row(0, "txtVolConeR", TextBox, "", 1200, 120, 1695, 285, "Enter Radius"),
    row(1, "txtVolConeH", TextBox, "", 1200, 480, 1695, 285, "Enter Height"),
    row(2, "cmdVolCone", CommandButton, "Calculate", 120, 840, 975, 255),
    row(3, "cmdClear", CommandButton, "Clear", 2520, 1320, 615, 255),
    row(4, "cmdBack", CommandButton, "Back", 120, 1920, 615, 255),
    row(5, "cmdExit", CommandButton, "Close", 2520, 1920, 615, 255),
    inFont(row(6, "Label3", Label, "Helmira Solutions Signed:R.M.K.", 1080, 2040, 2175, 255),
           FontRole::Signature),
    row(7, "Label1", Label, "Enter Radius", 120, 120, 1335, 255),
    row(8, "Label2", Label, "Enter Height", 120, 480, 1335, 255),
    row(9, "picVol", PictureBox, "", 120, 1320, 1935, 255),
};

} // namespace design

// "Cone" is the fifth volume item, after Sphere, Pyramid, Ellipsoid and Cylinder. The formula must
// take two inputs, one per text box, and the Close button must differ from Calculate, Clear and
// Back.
inline constexpr Calculator frmConeVol{
    {"frmConeVol", "Volume of Cone", 3255, 2325, runtime::IconRole::Calculator,
     design::frmConeVolControls},
    {"cboVolume", "Cone"},
    "cmdVolCone",
    "cmdExit",
    ClearOrder::InputsFirst,
    formula<calc::coneVolume>(calc::coneVolumeFormula),
};

} // namespace forms
