/*
 * Describes the torus-volume window, the last item under the volume selector, with a formula over
 * its two radius boxes and two checked steps.
 */
#pragma once

#include "forms/calculator.h"
#include "forms/design.h"

namespace forms {

namespace design {

// The second prompt is "Enter Radius " starting at 120, followed by a separate TitleBar-coloured
// "II" label at 1200 on the same row at 480.
inline constexpr ControlDesc frmTorusVolControls[] = {
    row(0, "txtVolTorusR1", TextBox, "", 1440, 120, 1815, 285, "Enter Radius I"),
    row(1, "txtVolTorusR2", TextBox, "", 1440, 480, 1815, 285, "Enter Radius II"),
    row(2, "cmdVolTorus", CommandButton, "Calculate", 120, 840, 1095, 255),
    row(3, "cmdClear", CommandButton, "Clear", 2520, 1320, 615, 255),
    row(4, "cmdBack", CommandButton, "Back", 120, 1920, 615, 255),
    row(5, "cmdExit", CommandButton, "Close", 2520, 1920, 615, 255),
    inFont(row(6, "Label3", Label, "Helmira Solutions Signed:R.M.K.", 1080, 2040, 2175, 255),
           FontRole::Signature),
    row(7, "Label27", Label, "Enter Radius I", 120, 120, 1215, 255),
    row(8, "Label28", Label, "Enter Radius ", 120, 480, 1215, 255),
    row(9, "picVol", PictureBox, "", 120, 1320, 2295, 255),
    textIn(row(10, "Label1", Label, "II", 1200, 480, 375, 255), ColorRole::TitleBar),
};

// The sum R1 + R2, then the difference R1 - R2, each reported as that of the two boxes.
inline constexpr CheckedStep frmTorusVolSteps[] = {
    {"sum", {"txtVolTorusR1", "txtVolTorusR2"}},
    {"difference", {"txtVolTorusR1", "txtVolTorusR2"}},
};

} // namespace design

// The steps follow the order of the array, sum then difference. The check rejects a repeated step
// name and lets a step refer only to an earlier one. Neither step here refers to another, so their
// order is free.
inline constexpr Calculator frmTorusVol{
    {"frmTorusVol", "Volume of Torus", 3255, 2325, runtime::IconRole::Calculator,
     design::frmTorusVolControls},
    {"cboVolume", "Torus"},
    "cmdVolTorus",
    "cmdExit",
    ClearOrder::InputsFirst,
    formula<calc::torusVolume>(calc::torusVolumeFormula),
    design::frmTorusVolSteps,
};

} // namespace forms
