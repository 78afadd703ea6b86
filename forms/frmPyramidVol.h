/*
 * Describes the pyramid-volume window. Besides a formula over its base-area and height boxes, its
 * record names one checked step of that formula, so an overflow in that step is reported against
 * the boxes it combined.
 */
#pragma once

#include "forms/calculator.h"
#include "forms/design.h"

namespace forms {

namespace design {

inline constexpr ControlDesc frmPyramidVolControls[] = {
    row(0, "txtVolumePyramidB", TextBox, "", 1320, 120, 1695, 285, "Enter base Area"),
    row(1, "txtVolumePyramidH", TextBox, "", 1320, 480, 1695, 285, "Enter Height"),
    row(2, "cmdVolPyramid", CommandButton, "Calculate", 120, 840, 975, 255),
    row(3, "cmdClear", CommandButton, "Clear", 2520, 1200, 615, 255),
    row(4, "cmdBack", CommandButton, "Back", 120, 1920, 615, 255),
    row(5, "cmdExit", CommandButton, "Close", 2520, 1920, 615, 255),
    inFont(row(6, "Label3", Label, "Helmira Solutions Signed:R.M.K.", 960, 1920, 2175, 255),
           FontRole::Signature),
    row(7, "Label17", Label, "Enter base Area", 120, 120, 1215, 255),
    row(8, "Label18", Label, "Enter Height", 120, 480, 1215, 255),
    row(9, "picVol", PictureBox, "", 120, 1200, 2055, 255),
};

// The product B x H, reported as that of the two boxes.
inline constexpr CheckedStep frmPyramidVolSteps[] = {
    {"product", {"txtVolumePyramidB", "txtVolumePyramidH"}},
};

} // namespace design

// The steps array is the field after the formula. The step name must match the operation that the
// formula reports. The fuzz target fails any step overflow whose operation is missing from this
// array, and the check requires each listed box to be a text box of the table.
inline constexpr Calculator frmPyramidVol{
    {"frmPyramidVol", "Volume of Pyramid", 3255, 2325, runtime::IconRole::Calculator,
     design::frmPyramidVolControls},
    {"cboVolume", "Pyramid"},
    "cmdVolPyramid",
    "cmdExit",
    ClearOrder::InputsFirst,
    formula<calc::pyramidVolume>(calc::pyramidVolumeFormula),
    design::frmPyramidVolSteps,
};

} // namespace forms
