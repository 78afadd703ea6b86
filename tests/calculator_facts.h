/*
 * Holds hand-written expectations for each calculator window as one constant table of
 * CalculatorFacts, each nesting per-formula FormulaFacts (worked rows and a long-double reference
 * function) and per-step StepFacts (overflow report and inputs). Lookups go by window name through
 * of(), then by option or step name through formulaOf() and stepOf(); each is a linear search that
 * returns nullptr when nothing matches. lacking() compares the record list forms::calculators with
 * this table in both directions. It reports calculators with no entry, entries that name no
 * calculator, and formula or step facts whose option or step name the record does not use, using
 * the same names the lookups match on.
 */
#pragma once

// What the checks expect of each calculator of the list, written out by hand, one entry per
// calculator: its shape row in the selectors, its client size, control places and tab order,
// the captions of its boxes, and for each formula the sentence it shows, worked results, the
// step its first float-status test guards, its divisions and its value in long double; for each
// checked step, the boxes and report of its overflow and inputs that overflow it. Every check
// that needs one of these facts reads it here, and fails naming a calculator of the list whose
// entry lacks it (lacking()). Nothing here is computed with the program's code. No toolkit
// header: the formula fuzzer reads it too.

#include "forms/windows.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace facts {

using Real = long double;
using RealInputs = std::array<Real, 3>;

// A result worked out by hand: the inputs in reading order (unused places 0) and the text the
// output box shows. Rows named "order" use inputs where another grouping of the same steps
// prints a different last digit.
struct Worked {
    // Used as the label of the row in what the checks print, so two rows with one name could not
    // be told apart.
    std::string_view name{}; // unique over the table
    // Three places even for a one-input window; e.g. the circle rows fill only the first, and each
    // reference function reads only the places its own formula uses.
    std::array<int, 3> inputs{};
    // Kept as text rather than a number, so the expected last digit is part of the fact; e.g.
    // "37.714285714285715" for the ellipse with 3 and 4.
    std::string_view result{};
};

// A formula's value in long double, the size its rounding error scales with, and whether one of
// its 16-bit steps overflows.
struct Reference {
    // The formula worked in long double with pi as 22/7, for comparison against the program's own
    // result.
    Real value = 0;
    // Always zero or more: each reference function builds it from absolute values or from terms
    // that cannot be negative, so a result that cancels to zero still has a size; the torus
    // surface with radii 5 and 5 has value 0 but size pi² × 50, about 493.9.
    Real size = 0;
    // Stays false unless the reference function passes a third value; only the pyramid volume and
    // torus volume entries do.
    bool overflows = false;
};

// Returns whether a value lies outside the 16-bit range.
inline bool outside16Bits(Real value) {
    // Strict comparisons keep both ends inside the range: 128 × 256 = 32768 lies outside, while
    // -128 × 256 = -32768 lies inside, which is why the pyramid row "product exactly the bottom"
    // prints a result instead of a report.
    return value < -32768 || value > 32767;
}

// Divided as long double; with plain ints 22 / 7 would be 3. The sentences' "with π = 22/7" names
// this same value.
inline constexpr Real pi = Real(22) / Real(7);

// One formula of a calculator: the window's one formula, or the one an option button chooses.
struct FormulaFacts {
    // formulaOf() and lacking() match this against the record's option name; a window's one
    // formula keeps the default "", which is also what a formula-of-the-window lookup passes.
    std::string_view option{}; // "" for a window's one formula
    // What the Calculate button and the output box tell once the formula is the window's.
    std::string_view sentence{};
    // lacking() counts an empty list as missing worked rows when Fact::Worked is asked for.
    std::vector<Worked> worked{};
    // The step the formula's first float-status test guards; "" when it tests none of its own.
    std::optional<std::string_view> floatStatus{};
    // Its function in the formula library, and how often its machine code divides (a constant
    // quotient taken at run time divides once).
    std::string_view function{};
    // -1 marks the count as not given: lacking() reports a negative count, or an empty function
    // name, as "no division count", so 0 is a real fact meaning the code never divides.
    int divisions = -1;
    // Each entry supplies a captureless lambda, which converts to this plain function pointer; a
    // null pointer is what lacking() reports as "no long-double reference".
    Reference (*reference)(const RealInputs &in) = nullptr;
};

// Inputs that overflow a checked step.
struct Overflow {
    // Labels the overflowing case in what the checks print.
    std::string_view name{}; // unique over the table
    // Same layout as Worked::inputs: reading order, unused places 0.
    std::array<int, 3> inputs{};
};

// A checked 16-bit step, by the name its formula gives it: the input boxes its report names (the
// focus goes to the first), the report itself, and inputs that overflow it.
struct StepFacts {
    // Matched by stepOf() and lacking() against forms::CheckedStep::step of the window's record,
    // e.g. "sum" or "difference" for the torus volume.
    std::string_view step{};
    // An empty list counts as missing in lacking(), as do an empty report and an empty overflow
    // list.
    std::vector<std::string_view> boxes{};
    // The full sentence the check expects, quotes and range included.
    std::string_view report{};
    // At least one row is required by lacking() for every checked step of the record.
    std::vector<Overflow> overflows{};
};

// A place in pixels at 96 dots per inch, from the client area's top-left corner.
struct Place {
    // The control's object name as it appears in the tab order and step boxes, e.g. "txtbAreaTri".
    std::string_view control{};
    // Left, top, width, height at 96 dots per inch; e.g. {8, 88, 145, 17} puts picArea 8 pixels
    // from the left and 88 from the top.
    std::array<int, 4> rect{}; // left, top, width, height
};

// One window's entry; of() finds it by window, and lacking() treats an empty or non-positive field
// as a missing fact only when a check asks for that kind.
struct CalculatorFacts {
    // Matched against forms::Calculator::name by of() and by both passes of lacking().
    std::string_view window{};
    // The selector and item that open it; the table's order is the window order.
    std::array<std::string_view, 2> shape{};
    // lacking() counts a width or height of 0 or less as no client size.
    std::array<int, 2> clientSize{}; // width, height in pixels
    // One place per control, captions and output box included, not only the controls in the tab
    // order.
    std::vector<Place> places{};     // every control
    // Lists only the controls that take the focus; the output box comes last in every entry.
    std::vector<std::string_view> tabOrder{};
    // One caption per input box; the checked steps' reports quote them, e.g. "Enter Radius I".
    std::vector<std::string_view> captions{}; // of the input boxes, top to bottom
    // With option buttons: what the window tells while none is chosen.
    std::string_view sentenceBeforeAnOption{};
    // One entry for a window with a single formula (option ""), otherwise one per option button,
    // as the cylinder surface has three.
    std::vector<FormulaFacts> formulas{};
    // Empty for windows with no checked 16-bit step; lacking() then reports any checked step the
    // record names.
    std::vector<StepFacts> steps{};
};

// The calculators of the list in window order.
inline const std::vector<CalculatorFacts> calculators = {
    {
        .window = "frmTriangleArea",
        .shape = {"cboArea", "Triangle"},
        .clientSize = {217, 155},
        .places =
            {
                {"txtbAreaTri", {88, 8, 121, 19}},
                {"txthAreaTri", {88, 32, 121, 19}},
                {"cmdTriArea", {8, 56, 65, 17}},
                {"cmdClear", {168, 88, 41, 17}},
                {"cmdBack", {8, 128, 41, 17}},
                {"cmdClose", {168, 128, 41, 17}},
                {"Label1", {8, 8, 81, 17}},
                {"picArea", {8, 88, 145, 17}},
                {"Label2", {8, 32, 73, 17}},
                {"Label3", {56, 136, 145, 17}},
            },
        .tabOrder = {"txtbAreaTri", "txthAreaTri", "cmdTriArea", "cmdClear", "cmdBack", "cmdClose",
                     "picArea"},
        .captions = {"Enter Base", "Enter Height"},
        .formulas =
            {
                {
                    .sentence = "A = ½ × b × h",
                    .worked =
                        {
                            {"triangle 3 5", {3, 5, 0}, "7.5"},
                            {"triangle 1 1", {1, 1, 0}, "0.5"},
                            {"triangle 10 7", {10, 7, 0}, "35"},
                            {"triangle area beyond 16 bits keeps its half",
                             {255, 257, 0},
                             "32767.5"},
                            {"triangle area far beyond 16 bits", {300, 300, 0}, "45000"},
                            {"triangle negative base", {-3, 5, 0}, "-7.5"},
                            {"triangle 2 4", {2, 4, 0}, "4"},
                        },
                    .floatStatus = "triangle area",
                    .function = "calc::triangleArea",
                    .divisions = 1,
                    .reference =
                        [](const RealInputs &in) {
                            // Halving comes after the product, so 255 and 257 give 65535 / 2 =
                            // 32767.5, the row "beyond 16 bits keeps its half"; the size is |b ×
                            // h|, 15 for 3 and 5. No overflow flag is passed, since this window
                            // has no checked step.
                            return Reference{in[0] * in[1] / 2, std::fabs(in[0] * in[1])};
                        },
                },
            },
    },
    {
        .window = "frmCircleArea",
        .shape = {"cboArea", "Circle"},
        .clientSize = {217, 155},
        .places =
            {
                {"txtCircleAreaRadius", {80, 16, 129, 19}},
                {"cmdCircleArea", {8, 48, 73, 17}},
                {"cmdClear", {168, 80, 41, 17}},
                {"cmdBack", {8, 128, 41, 17}},
                {"cmdExit", {168, 128, 41, 17}},
                {"Label3", {64, 136, 145, 17}},
                {"Label1", {8, 16, 81, 17}},
                {"picArea", {8, 80, 145, 17}},
            },
        .tabOrder = {"txtCircleAreaRadius", "cmdCircleArea", "cmdClear", "cmdBack", "cmdExit",
                     "picArea"},
        .captions = {"Enter Radius"},
        .formulas =
            {
                {
                    .sentence = "A = π × r², with π = 22/7",
                    .worked =
                        {
                            {"circle 7", {7, 0, 0}, "154"},
                            {"circle 10", {10, 0, 0}, "314.2857142857143"},
                            {"circle negative radius", {-7, 0, 0}, "154"},
                            {"circle largest radius", {32767, 0, 0}, "3374411194"},
                            {"circle order pi times square", {17, 0, 0}, "908.2857142857142"},
                        },
                    .floatStatus = "",
                    .function = "calc::circleArea",
                    .divisions = 0,
                    .reference =
                        [](const RealInputs &in) {
                            // r² never goes negative, so the value itself serves as the size;
                            // radius 7 gives 22/7 × 49 = 154, and 32767 gives 22/7 × 1073676289 =
                            // 3374411194 exactly, matching the "largest radius" row.
                            return Reference{pi * in[0] * in[0], pi * in[0] * in[0]};
                        },
                },
            },
    },
    {
        .window = "frmEllipseArea",
        .shape = {"cboArea", "Ellipse"},
        .clientSize = {216, 157},
        .places =
            {
                {"txtEllipseAreaROne", {104, 16, 105, 19}},
                {"txtEllipseAreaRTwo", {104, 40, 105, 19}},
                {"cmdEllipseArea", {8, 64, 81, 17}},
                {"cmdClear", {168, 96, 41, 17}},
                {"cmdBack", {8, 128, 41, 17}},
                {"cmdExit", {168, 128, 41, 17}},
                {"Label3", {56, 136, 145, 17}},
                {"Label10", {8, 16, 89, 17}},
                {"Label11", {8, 40, 89, 17}},
                {"picArea", {8, 96, 137, 17}},
                {"Label1", {48, 40, 49, 17}},
            },
        .tabOrder = {"txtEllipseAreaROne", "txtEllipseAreaRTwo", "cmdEllipseArea", "cmdClear",
                     "cmdBack", "cmdExit", "picArea"},
        .captions = {"Enter Radius I", "Enter Radius II"},
        .formulas =
            {
                {
                    .sentence = "A = π × a × b, with π = 22/7",
                    .worked =
                        {
                            {"ellipse 7 2", {7, 2, 0}, "44"},
                            {"ellipse 3 4", {3, 4, 0}, "37.714285714285715"},
                            {"ellipse negative axis", {-3, 4, 0}, "-37.714285714285715"},
                            {"ellipse order pi times a then b", {3, 5, 0}, "47.142857142857146"},
                        },
                    .floatStatus = "",
                    .function = "calc::ellipseArea",
                    .divisions = 0,
                    .reference =
                        [](const RealInputs &in) {
                            // One negative axis makes the value negative, hence the absolute value
                            // for the size: -3 and 4 give 22/7 × -12 = -264/7, about -37.714.
                            return Reference{pi * in[0] * in[1], std::fabs(pi * in[0] * in[1])};
                        },
                },
            },
    },
    {
        .window = "frmSphereArea",
        .shape = {"cboArea", "Sphere"},
        .clientSize = {217, 155},
        .places =
            {
                {"txtAreaSphereRadius", {88, 16, 121, 19}},
                {"cmdAreaSphere", {8, 48, 65, 17}},
                {"cmdClear", {168, 80, 41, 17}},
                {"cmdBack", {8, 128, 41, 17}},
                {"cmdExit", {168, 128, 41, 17}},
                {"Label3", {64, 128, 145, 17}},
                {"Label12", {8, 16, 73, 17}},
                {"picArea", {8, 80, 137, 17}},
            },
        .tabOrder = {"txtAreaSphereRadius", "cmdAreaSphere", "cmdClear", "cmdBack", "cmdExit",
                     "picArea"},
        .captions = {"Enter Radius"},
        .formulas =
            {
                {
                    .sentence = "A = 4π × r², with π = 22/7",
                    .worked =
                        {
                            {"sphere surface 7", {7, 0, 0}, "616"},
                            {"sphere surface 1", {1, 0, 0}, "12.571428571428571"},
                            {"sphere surface largest radius", {32767, 0, 0}, "13497644776"},
                        },
                    .floatStatus = "",
                    .function = "calc::sphereSurface",
                    .divisions = 0,
                    .reference =
                        [](const RealInputs &in) {
                            // Never negative, so the size equals the value; radius 7 gives 4 ×
                            // 22/7 × 49 = 616.
                            return Reference{4 * pi * in[0] * in[0], 4 * pi * in[0] * in[0]};
                        },
                },
            },
    },
    {
        .window = "frmCylinderArea",
        .shape = {"cboArea", "Cylinder"},
        .clientSize = {217, 155},
        .places =
            {
                {"txtCylAreaRadius", {104, 0, 105, 19}},
                {"txtCylAreaHeight", {104, 24, 105, 19}},
                {"optOpen", {8, 48, 89, 13}},
                {"optOne", {104, 48, 105, 17}},
                {"optClosed", {8, 64, 89, 17}},
                {"cmdCylinderArea", {120, 72, 81, 17}},
                {"cmdClear", {168, 104, 41, 17}},
                {"cmdBack", {8, 128, 41, 17}},
                {"cmdExit", {168, 128, 41, 17}},
                {"Label3", {64, 136, 145, 17}},
                {"Label1", {8, 0, 89, 17}},
                {"Label2", {8, 24, 89, 17}},
                {"picArea", {8, 104, 105, 17}},
            },
        .tabOrder = {"txtCylAreaRadius", "txtCylAreaHeight", "optOpen", "optOne", "optClosed",
                     "cmdCylinderArea", "cmdClear", "cmdBack", "cmdExit", "picArea"},
        .captions = {"Enter Radius", "Enter Height"},
        .sentenceBeforeAnOption = "Sides Open: A = 2πrh; One Side Open: A = πr² + 2πrh; Sides "
                                  "Closed: A = 2πr² + 2πrh, with π = 22/7",
        .formulas =
            {
                {
                    .option = "optOpen",
                    .sentence = "A = 2πrh, with π = 22/7",
                    .worked =
                        {
                            {"cylinder sides open 7 10", {7, 10, 0}, "440"},
                            {"cylinder sides open zero height", {7, 0, 0}, "0"},
                            {"cylinder sides open negative radius", {-7, 10, 0}, "-440"},
                            {"cylinder sides open order left to right",
                             {3, 5, 0},
                             "94.28571428571429"},
                        },
                    .floatStatus = "",
                    .function = "calc::cylinderSidesOpenSurface",
                    .divisions = 0,
                    .reference =
                        [](const RealInputs &in) {
                            // A negative radius flips the sign: 7 and 10 give 2 × 22/7 × 70 = 440,
                            // -7 and 10 give -440, and the size is 440 for both.
                            return Reference{2 * pi * in[0] * in[1],
                                             std::fabs(2 * pi * in[0] * in[1])};
                        },
                },
                {
                    .option = "optOne",
                    .sentence = "A = πr² + 2πrh, with π = 22/7",
                    .worked =
                        {
                            {"cylinder one side open 7 10", {7, 10, 0}, "594"},
                            {"cylinder one side open zero height", {7, 0, 0}, "154"},
                            {"cylinder one side open negative radius", {-7, 10, 0}, "-286"},
                        },
                    .floatStatus = "",
                    .function = "calc::cylinderOneSideOpenSurface",
                    .divisions = 0,
                    .reference =
                        [](const RealInputs &in) {
                            // The base term is never negative, so the size adds it to the side's
                            // absolute value: -7 and 10 give 154 − 440 = -286 as value and 154 +
                            // 440 = 594 as size.
                            return Reference{pi * in[0] * in[0] + 2 * pi * in[0] * in[1],
                                             pi * in[0] * in[0] +
                                                 std::fabs(2 * pi * in[0] * in[1])};
                        },
                },
                {
                    .option = "optClosed",
                    .sentence = "A = 2πr² + 2πrh, with π = 22/7",
                    .worked =
                        {
                            {"cylinder closed 7 10", {7, 10, 0}, "748"},
                            {"cylinder closed zero height", {7, 0, 0}, "308"},
                            {"cylinder closed negative radius", {-7, 10, 0}, "-132"},
                            {"cylinder closed order bases then side",
                             {1, 12, 0},
                             "81.71428571428572"},
                        },
                    .floatStatus = "",
                    .function = "calc::cylinderSidesClosedSurface",
                    .divisions = 0,
                    .reference =
                        [](const RealInputs &in) {
                            // Two bases and the side: -7 and 10 give 308 − 440 = -132 as value and
                            // 748 as size, so the cancellation does not shrink the size.
                            return Reference{2 * pi * in[0] * in[0] + 2 * pi * in[0] * in[1],
                                             2 * pi * in[0] * in[0] +
                                                 std::fabs(2 * pi * in[0] * in[1])};
                        },
                },
            },
    },
    {
        .window = "frmTorusArea",
        .shape = {"cboArea", "Torus"},
        .clientSize = {217, 155},
        .places =
            {
                {"txtAreaTorusRadius1", {104, 16, 97, 19}},
                {"txtAreaTorusRadius2", {104, 40, 97, 19}},
                {"cmdAreaTorus", {8, 64, 65, 17}},
                {"cmdClear", {168, 88, 41, 17}},
                {"cmdBack", {8, 128, 41, 17}},
                {"cmdExit", {168, 128, 41, 17}},
                {"Label3", {64, 128, 145, 17}},
                {"Label15", {8, 16, 89, 17}},
                {"Label16", {8, 40, 89, 17}},
                {"picArea", {8, 88, 137, 17}},
                {"Label1", {48, 40, 41, 17}},
            },
        .tabOrder = {"txtAreaTorusRadius1", "txtAreaTorusRadius2", "cmdAreaTorus", "cmdClear",
                     "cmdBack", "cmdExit", "picArea"},
        .captions = {"Enter Radius I", "Enter Radius II"},
        .formulas =
            {
                {
                    .sentence = "A = π² × (R2² − R1²), with π = 22/7",
                    .worked =
                        {
                            {"torus surface 1 3", {1, 3, 0}, "79.0204081632653"},
                            {"torus surface 0 1", {0, 1, 0}, "9.877551020408163"},
                            {"torus surface radii swapped is negative",
                             {3, 1, 0},
                             "-79.0204081632653"},
                            {"torus surface equal radii print plain zero", {5, 5, 0}, "0"},
                            {"torus surface opposite radii print plain zero", {-5, 5, 0}, "0"},
                            {"torus surface order pi squared times difference",
                             {1, 2, 0},
                             "29.632653061224488"},
                        },
                    .floatStatus = "torus surface difference",
                    .function = "calc::torusSurface",
                    .divisions = 0,
                    .reference =
                        [](const RealInputs &in) {
                            // The size sums the squares where the value subtracts them, so it
                            // stays positive when the radii cancel. Radii 1 and 3 give (484/49) ×
                            // 8 = 3872/49, about 79.0204; 3 and 1 give its negative.
                            return Reference{pi * pi * (in[1] * in[1] - in[0] * in[0]),
                                             pi * pi * (in[1] * in[1] + in[0] * in[0])};
                        },
                },
            },
    },
    {
        .window = "frmSphereVol",
        .shape = {"cboVolume", "Sphere"},
        .clientSize = {217, 155},
        .places =
            {
                {"txtVolSphereRadius", {88, 8, 129, 19}},
                {"cmdVolSphere", {8, 40, 65, 17}},
                {"cmdClear", {168, 72, 41, 17}},
                {"cmdBack", {8, 128, 41, 17}},
                {"cmdExit", {168, 128, 41, 17}},
                {"Label3", {72, 128, 145, 17}},
                {"Label19", {8, 8, 89, 17}},
                {"picVol", {8, 72, 137, 17}},
            },
        .tabOrder = {"txtVolSphereRadius", "cmdVolSphere", "cmdClear", "cmdBack", "cmdExit",
                     "picVol"},
        .captions = {"Enter Radius"},
        .formulas =
            {
                {
                    .sentence = "V = 4/3 × π × r³, with π = 22/7",
                    .worked =
                        {
                            {"sphere volume 3", {3, 0, 0}, "113.14285714285712"},
                            {"sphere volume negative radius", {-3, 0, 0}, "-113.14285714285712"},
                            {"sphere volume largest radius", {32767, 0, 0}, "147425775458397.3"},
                            {"sphere volume zero radius", {0, 0, 0}, "0"},
                        },
                    .floatStatus = "constant 4/3",
                    .function = "calc::sphereVolume",
                    .divisions = 1,
                    .reference =
                        [](const RealInputs &in) {
                            // The division by 3 comes last, after the whole product: radius 3
                            // gives 4 × 22/7 × 27 / 3 = 792/7, about 113.142857.
                            const Real v = 4 * pi * in[0] * in[0] * in[0] / 3;
                            // r³ keeps the sign of r, so radius -3 gives -792/7 and the size takes
                            // the absolute value.
                            return Reference{v, std::fabs(v)};
                        },
                },
            },
    },
    {
        .window = "frmPyramidVol",
        .shape = {"cboVolume", "Pyramid"},
        .clientSize = {217, 155},
        .places =
            {
                {"txtVolumePyramidB", {88, 8, 113, 19}},
                {"txtVolumePyramidH", {88, 32, 113, 19}},
                {"cmdVolPyramid", {8, 56, 65, 17}},
                {"cmdClear", {168, 80, 41, 17}},
                {"cmdBack", {8, 128, 41, 17}},
                {"cmdExit", {168, 128, 41, 17}},
                {"Label3", {64, 128, 145, 17}},
                {"Label17", {8, 8, 81, 17}},
                {"Label18", {8, 32, 81, 17}},
                {"picVol", {8, 80, 137, 17}},
            },
        .tabOrder = {"txtVolumePyramidB", "txtVolumePyramidH", "cmdVolPyramid", "cmdClear",
                     "cmdBack", "cmdExit", "picVol"},
        .captions = {"Enter base Area", "Enter Height"},
        .formulas =
            {
                {
                    .sentence = "V = 1/3 × B × H",
                    .worked =
                        {
                            {"pyramid 10 3", {10, 3, 0}, "10"},
                            {"pyramid product just fits", {181, 181, 0}, "10920.333333333332"},
                            {"pyramid product exactly the bottom",
                             {-128, 256, 0},
                             "-10922.666666666666"},
                            {"pyramid negative base", {-5, 7, 0}, "-11.666666666666666"},
                            {"pyramid multiplies by one third", {1, 5, 0}, "1.6666666666666665"},
                        },
                    .floatStatus = "constant 1/3",
                    .function = "calc::pyramidVolume",
                    .divisions = 1,
                    .reference =
                        [](const RealInputs &in) {
                            // The third value flags the 16-bit product of base and height, worked
                            // here in long double so it cannot wrap: 181 × 181 = 32761 stays
                            // inside, 128 × 256 = 32768 and -32768 × -1 = 32768 fall outside,
                            // matching the step's overflow rows. 10 and 3 give 30 / 3 = 10.
                            return Reference{in[0] * in[1] / 3, std::fabs(in[0] * in[1] / 3),
                                             outside16Bits(in[0] * in[1])};
                        },
                },
            },
        .steps =
            {
                {
                    .step = "product",
                    .boxes = {"txtVolumePyramidB", "txtVolumePyramidH"},
                    .report = "The product of \"Enter base Area\" and \"Enter Height\" is outside "
                              "the range -32768 to 32767.",
                    .overflows =
                        {
                            {"pyramid product one past the top", {128, 256, 0}},
                            {"pyramid product of the smallest", {-32768, -1, 0}},
                        },
                },
            },
    },
    {
        .window = "frmEllipsoidVol",
        .shape = {"cboVolume", "Ellipsoid"},
        .clientSize = {217, 155},
        .places =
            {
                {"txtVolEllipsoidR1", {96, 8, 113, 19}},
                {"txtVolEllipsoidR2", {96, 32, 113, 19}},
                {"txtVolEllipsoidR3", {96, 56, 113, 19}},
                {"cmdVolEllipsoid", {8, 80, 73, 17}},
                {"cmdClear", {168, 104, 41, 17}},
                {"cmdBack", {8, 136, 41, 17}},
                {"cmdExit", {168, 136, 41, 17}},
                {"Label3", {64, 136, 145, 17}},
                {"Label20", {8, 8, 89, 17}},
                {"Label21", {8, 32, 89, 17}},
                {"Label22", {8, 56, 89, 17}},
                {"picVol", {8, 104, 145, 17}},
            },
        .tabOrder = {"txtVolEllipsoidR1", "txtVolEllipsoidR2", "txtVolEllipsoidR3",
                     "cmdVolEllipsoid", "cmdClear", "cmdBack", "cmdExit", "picVol"},
        .captions = {"Enter Radius I", "Enter Radius II", "Enter Radius III"},
        .formulas =
            {
                {
                    .sentence = "V = 4/3 × π × a × b × c, with π = 22/7",
                    .worked =
                        {
                            {"ellipsoid 2 3 4", {2, 3, 4}, "100.57142857142856"},
                            {"ellipsoid 3 3 3 matches sphere", {3, 3, 3}, "113.14285714285712"},
                            {"ellipsoid order left to right", {1, 35, 36}, "5279.999999999998"},
                        },
                    .floatStatus = "ellipsoid volume",
                    .function = "calc::ellipsoidVolume",
                    .divisions = 1,
                    .reference =
                        [](const RealInputs &in) {
                            // The division by 3 comes last: 2, 3 and 4 give 4 × 22/7 × 24 / 3 =
                            // 704/7, about 100.571.
                            const Real v = 4 * pi * in[0] * in[1] * in[2] / 3;
                            // Any odd count of negative radii makes the value negative, hence the
                            // absolute value for the size.
                            return Reference{v, std::fabs(v)};
                        },
                },
            },
    },
    {
        .window = "frmCylinderVol",
        .shape = {"cboVolume", "Cylinder"},
        .clientSize = {217, 155},
        .places =
            {
                {"txtVolCylinderR", {88, 8, 113, 19}},
                {"txtVolCylinderH", {88, 32, 113, 19}},
                {"cmdVolCylinder", {8, 56, 65, 17}},
                {"cmdClear", {168, 88, 41, 17}},
                {"cmdBack", {8, 128, 41, 17}},
                {"cmdExit", {168, 128, 41, 17}},
                {"Label3", {56, 136, 145, 17}},
                {"Label1", {8, 8, 73, 17}},
                {"Label2", {8, 32, 73, 17}},
                {"picVol", {8, 88, 129, 17}},
            },
        .tabOrder = {"txtVolCylinderR", "txtVolCylinderH", "cmdVolCylinder", "cmdClear", "cmdBack",
                     "cmdExit", "picVol"},
        .captions = {"Enter Radius", "Enter Height"},
        .formulas =
            {
                {
                    .sentence = "V = π × r² × h, with π = 22/7",
                    .worked =
                        {
                            {"cylinder volume 7 10", {7, 10, 0}, "1540"},
                            {"cylinder volume order base then height",
                             {3, 31, 0},
                             "876.8571428571428"},
                        },
                    .floatStatus = "",
                    .function = "calc::cylinderVolume",
                    .divisions = 0,
                    .reference =
                        [](const RealInputs &in) {
                            // 7 and 10 give 22/7 × 49 × 10 = 1540; a negative height makes the
                            // value negative.
                            const Real v = pi * in[0] * in[0] * in[1];
                            // The size is the absolute value, since the sign follows the height
                            // alone.
                            return Reference{v, std::fabs(v)};
                        },
                },
            },
    },
    {
        .window = "frmConeVol",
        .shape = {"cboVolume", "Cone"},
        .clientSize = {217, 155},
        .places =
            {
                {"txtVolConeR", {80, 8, 113, 19}},
                {"txtVolConeH", {80, 32, 113, 19}},
                {"cmdVolCone", {8, 56, 65, 17}},
                {"cmdClear", {168, 88, 41, 17}},
                {"cmdBack", {8, 128, 41, 17}},
                {"cmdExit", {168, 128, 41, 17}},
                {"Label3", {72, 136, 145, 17}},
                {"Label1", {8, 8, 89, 17}},
                {"Label2", {8, 32, 89, 17}},
                {"picVol", {8, 88, 129, 17}},
            },
        .tabOrder = {"txtVolConeR", "txtVolConeH", "cmdVolCone", "cmdClear", "cmdBack", "cmdExit",
                     "picVol"},
        .captions = {"Enter Radius", "Enter Height"},
        .formulas =
            {
                {
                    .sentence = "V = 1/3 × π × r² × h, with π = 22/7",
                    .worked =
                        {
                            {"cone 7 3", {7, 3, 0}, "154"},
                            {"cone 5 12", {5, 12, 0}, "314.2857142857143"},
                            {"cone third applied last", {1, 3, 0}, "3.142857142857143"},
                        },
                    .floatStatus = "constant 1/3",
                    .function = "calc::coneVolume",
                    .divisions = 1,
                    .reference =
                        [](const RealInputs &in) {
                            // 7 and 3 give 22/7 × 49 × 3 / 3 = 154, and 5 and 12 give 22/7 × 300 /
                            // 3 = 2200/7, about 314.2857.
                            const Real v = pi * in[0] * in[0] * in[1] / 3;
                            // The size is the absolute value, since a negative height gives a
                            // negative volume.
                            return Reference{v, std::fabs(v)};
                        },
                },
            },
    },
    {
        .window = "frmTorusVol",
        .shape = {"cboVolume", "Torus"},
        .clientSize = {217, 155},
        .places =
            {
                {"txtVolTorusR1", {96, 8, 121, 19}},
                {"txtVolTorusR2", {96, 32, 121, 19}},
                {"cmdVolTorus", {8, 56, 73, 17}},
                {"cmdClear", {168, 88, 41, 17}},
                {"cmdBack", {8, 128, 41, 17}},
                {"cmdExit", {168, 128, 41, 17}},
                {"Label3", {72, 136, 145, 17}},
                {"Label27", {8, 8, 81, 17}},
                {"Label28", {8, 32, 81, 17}},
                {"picVol", {8, 88, 153, 17}},
                {"Label1", {80, 32, 25, 17}},
            },
        .tabOrder = {"txtVolTorusR1", "txtVolTorusR2", "cmdVolTorus", "cmdClear", "cmdBack",
                     "cmdExit", "picVol"},
        .captions = {"Enter Radius I", "Enter Radius II"},
        .formulas =
            {
                {
                    .sentence = "V = ¼ × π² × (R1 + R2) × (R1 − R2)², with π = 22/7",
                    .worked =
                        {
                            {"torus volume 5 3", {5, 3, 0}, "79.0204081632653"},
                            {"torus volume radii swapped", {3, 5, 0}, "79.0204081632653"},
                            {"torus volume inner radius zero", {7, 0, 0}, "847"},
                            {"torus volume order left to right", {1, 26, 0}, "41670.91836734693"},
                        },
                    .floatStatus = "constant 1/4",
                    .function = "calc::torusVolume",
                    .divisions = 1,
                    .reference =
                        [](const RealInputs &in) {
                            // Worked in long double, so 20000 + 20000 = 40000 is seen as outside
                            // the 16-bit range instead of wrapping; this is the "sum" step's
                            // overflow row.
                            const Real sum = in[0] + in[1];
                            // 32767 and -1 give a sum of 32766, inside, but a difference of 32768,
                            // outside: the row for "difference" alone overflowing.
                            const Real difference = in[0] - in[1];
                            // The difference is squared, so swapping the radii gives the same
                            // value: 5 and 3 (sum 8, difference 2) and 3 and 5 (sum 8, difference
                            // -2) both give (484/49) × 8 × 4 / 4 = 3872/49; 7 and 0 give (484/49)
                            // × 7 × 49 / 4 = 847.
                            const Real v = pi * pi * sum * difference * difference / 4;
                            // The flag is set when either checked step leaves the 16-bit range; a
                            // negative sum makes the value negative, hence the absolute value.
                            return Reference{v, std::fabs(v),
                                             outside16Bits(sum) || outside16Bits(difference)};
                        },
                },
            },
        .steps =
            {
                {
                    .step = "sum",
                    .boxes = {"txtVolTorusR1", "txtVolTorusR2"},
                    .report = "The sum of \"Enter Radius I\" and \"Enter Radius II\" is outside "
                              "the range -32768 to 32767.",
                    .overflows =
                        {
                            {"torus sum too large", {20000, 20000, 0}},
                        },
                },
                {
                    .step = "difference",
                    .boxes = {"txtVolTorusR1", "txtVolTorusR2"},
                    .report = "The difference of \"Enter Radius I\" and \"Enter Radius II\" is "
                              "outside the range -32768 to 32767.",
                    .overflows =
                        {
                            {"torus sum passes and difference overflows", {32767, -1, 0}},
                        },
                },
            },
    },
};

// Returns the entry of a window, or nullptr.
inline const CalculatorFacts *of(std::string_view window) {
    // Linear search in table order; the first entry with the name wins.
    for (const CalculatorFacts &entry : calculators) {
        // Exact, case-sensitive comparison of the window name.
        if (entry.window == window)
            return &entry;
    }
    // Reached for a window with no entry; lacking() reports this as "no entry".
    return nullptr;
}

// Returns the facts of a window's formula ("" for its one formula, or the option that chooses
// it), or nullptr.
inline const FormulaFacts *formulaOf(std::string_view window, std::string_view option) {
    // A window without an entry has no formulas either, so both cases give nullptr.
    const CalculatorFacts *entry = of(window);
    // Guards the dereference below.
    if (!entry)
        return nullptr;
    // Searches only this window's formulas, so one option name may appear in several windows.
    for (const FormulaFacts &formula : entry->formulas) {
        // "" finds the window's one formula, since its option keeps the default "".
        if (formula.option == option)
            return &formula;
    }
    // Reached when no formula has this option; lacking() reports "no formula facts".
    return nullptr;
}

// Returns the facts of a window's checked step, or nullptr.
inline const StepFacts *stepOf(std::string_view window, std::string_view step) {
    // Same first step as formulaOf(): an unknown window yields nullptr.
    const CalculatorFacts *entry = of(window);
    // Guards the dereference below.
    if (!entry)
        return nullptr;
    // Searches only this window's checked steps.
    for (const StepFacts &facts : entry->steps) {
        // Exact comparison with the name the formula gives the step.
        if (facts.step == step)
            return &facts;
    }
    // Reached when the step has no facts; lacking() reports "no step facts".
    return nullptr;
}

// Returns a formula's name as the checks print it: the window's, or "window/option".
inline std::string formulaName(std::string_view window, std::string_view option) {
    // "frmConeVol" for a window's one formula, "frmCylinderArea/optOpen" for an option's; the same
    // form appears in lacking()'s lines.
    return std::string(window) + (option.empty() ? "" : "/" + std::string(option));
}

// The kinds of fact a check reads.
enum class Fact {
    Shape,       // the selector and item
    ClientSize,  // the client area's size
    Places,      // every control's place
    TabOrder,    // the tab order
    Captions,    // the input boxes' captions
    Sentence,    // each formula's sentence (and the one before an option is chosen)
    Worked,      // worked results of each formula
    // An empty optional counts as missing, while "" is a fact meaning the formula tests none of
    // its own.
    FloatStatus, // each formula's first float-status test
    // Needs both the function name and a division count of 0 or more.
    Divisions,   // each formula's function and division count
    Reference,   // each formula's value in long double
    Steps,       // each checked step's boxes, report and overflowing inputs
};

// Returns what the table lacks of the facts `wanted` for the calculators of the list, one line
// per missing fact naming the calculator ("frmTrapeziumArea: no entry", "frmConeVol: no worked
// rows"), and entries or step facts that name nothing of the list; "" when nothing is missing.
inline std::string lacking(std::initializer_list<Fact> wanted) {
    // Linear search over the facts asked for; naming a fact twice changes nothing.
    const auto asked = [&](Fact fact) {
        for (const Fact w : wanted) {
            if (w == fact)
                return true;
        }
        return false;
    };
    // Collects every problem as its own line, each ending in a newline, so an empty string means
    // nothing is lacking.
    std::string missing;
    // Writes "name: what", e.g. "frmConeVol: no worked rows".
    const auto add = [&](std::string_view name, std::string_view what) {
        missing.append(name).append(": ").append(what).append("\n");
    };
    // First pass, whatever is asked for: table entries whose window names no calculator of the
    // record list.
    for (const CalculatorFacts &entry : calculators) {
        // Ors over the whole list without stopping early; the result is the same.
        bool listed = false;
        // Matches on the record's name, as of() does.
        for (const forms::Calculator *calculator : forms::calculators)
            listed = listed || calculator->name == entry.window;
        // Such an entry is reported but no checks run on it.
        if (!listed)
            add(entry.window, "has an entry but is no calculator of the list");
    }
    // Second pass: each calculator of the record list, in list order.
    for (const forms::Calculator *calculator : forms::calculators) {
        const std::string_view window = calculator->name;
        // Looks up the entry the rest of this pass checks.
        const CalculatorFacts *entry = of(window);
        // A missing entry gets one line, and the calculator's other checks are skipped, since
        // there is nothing to read.
        if (!entry) {
            add(window, "no entry in tests/calculator_facts.h");
            // Skips to the next calculator.
            continue;
        }
        // Both the selector and the item must be given.
        if (asked(Fact::Shape) && (entry->shape[0].empty() || entry->shape[1].empty()))
            add(window, "no shape (selector and item)");
        // A width or height of 0 or less counts as missing.
        if (asked(Fact::ClientSize) && (entry->clientSize[0] <= 0 || entry->clientSize[1] <= 0))
            add(window, "no client size");
        // Only checks that places exist, not that every control has one.
        if (asked(Fact::Places) && entry->places.empty())
            add(window, "no control places");
        // Only checks that a tab order exists.
        if (asked(Fact::TabOrder) && entry->tabOrder.empty())
            add(window, "no tab order");
        // Only checks that captions exist.
        if (asked(Fact::Captions) && entry->captions.empty())
            add(window, "no captions");
        // The window's formulas: its own, or one per option button.
        std::vector<std::string_view> options;
        // A window with a formula of its own adds "" first, matching a formula entry whose option
        // is left at its default.
        if (!calculator->formula.empty())
            options.push_back({});
        // Then one name per option button of the record; a choice with an empty option name is
        // left out.
        for (const forms::OptionFormula &choice : calculator->optionFormulas) {
            // Keeps "" as the mark of the window's own formula only.
            if (!choice.option.empty())
                options.push_back(choice.option);
        }
        // When the first formula is an option's, the window has none of its own, so it must say
        // something while no option is chosen.
        if (asked(Fact::Sentence) && options.front() != std::string_view() &&
            entry->sentenceBeforeAnOption.empty())
            add(window, "no sentence before an option is chosen");
        // Checks the facts of every formula the record has, by the names just gathered.
        for (const std::string_view option : options) {
            // Name used in this formula's lines, e.g. "frmCylinderArea/optOne".
            const std::string name = formulaName(window, option);
            // Uses the same option name matching as the checks do.
            const FormulaFacts *formula = formulaOf(window, option);
            // A missing formula entry is reported once, and only when some formula-level fact is
            // asked for.
            if (!formula) {
                // Fact::Steps is not among these: steps are checked separately below.
                if (asked(Fact::Sentence) || asked(Fact::Worked) || asked(Fact::FloatStatus) ||
                    asked(Fact::Divisions) || asked(Fact::Reference))
                    add(name, "no formula facts");
                // Skips the field checks, which would dereference the missing entry.
                continue;
            }
            // Only the sentence of this formula; the one before an option is chosen is checked
            // above.
            if (asked(Fact::Sentence) && formula->sentence.empty())
                add(name, "no sentence");
            // Needs at least one worked row.
            if (asked(Fact::Worked) && formula->worked.empty())
                add(name, "no worked rows");
            // Tests the optional itself, so a floatStatus of "" passes.
            if (asked(Fact::FloatStatus) && !formula->floatStatus)
                add(name, "no float-status row");
            // The default count of -1 fails this check, while 0 passes.
            if (asked(Fact::Divisions) && (formula->function.empty() || formula->divisions < 0))
                add(name, "no division count");
            // A null function pointer, the default, counts as missing.
            if (asked(Fact::Reference) && !formula->reference)
                add(name, "no long-double reference");
        }
        // Reverse direction: formula entries in the table whose option the record does not use, so
        // a renamed option button is caught on both sides.
        for (const FormulaFacts &formula : entry->formulas) {
            // Set when any of the record's options matches.
            bool named = false;
            // Compares against the same list, "" included for a window's own formula.
            for (const std::string_view option : options)
                named = named || option == formula.option;
            // A stray entry is reported under its own formula name.
            if (!named)
                add(formulaName(window, formula.option),
                    "has formula facts but is no formula of the record");
        }
        // Without Fact::Steps, both step passes below are skipped, stray step facts included.
        if (!asked(Fact::Steps))
            continue;
        // Each checked step the record names must have facts here.
        for (const forms::CheckedStep &step : calculator->checkedSteps) {
            // Joined by a space, e.g. "frmTorusVol sum".
            const std::string name = std::string(window) + " " + std::string(step.step);
            // Looks the step up by the record's name for it.
            const StepFacts *facts = stepOf(window, step.step);
            // No entry for the step at all.
            if (!facts)
                add(name, "no step facts");
            else if (facts->boxes.empty() || facts->report.empty() || facts->overflows.empty())
                add(name, "no boxes, report or overflow rows");
        }
        // Reverse direction: step facts naming no checked step of the record.
        for (const StepFacts &facts : entry->steps) {
            // Set when any of the record's checked steps matches.
            bool named = false;
            // Ors over every checked step without stopping early.
            for (const forms::CheckedStep &step : calculator->checkedSteps)
                named = named || step.step == facts.step;
            // Reported under "window step", as the forward pass names steps.
            if (!named)
                add(std::string(window) + " " + std::string(facts.step),
                    "has step facts but is no checked step of the record");
        }
    }
    // "" when every asked-for fact is present and nothing in the table is stray.
    return missing;
}

} // namespace facts
