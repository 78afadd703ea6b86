#pragma once

#include "runtime/layout.h"

// The words of the windows' texts, the selectors' items, digits and signs of the results, and
// the blank, with their advance in thousandths of an em in the program's own faces (Liberation
// Serif Bold, the metric twin of Times New Roman Bold, and Dancing Script), as the toolkit lays
// them out at 1000 pixels unhinted. A face that stands in for one of them is condensed until none
// is wider (runtime::setStandInWords).
namespace forms {

inline constexpr runtime::WordWidth controlWords[] = {
    {"Geometric", 4497}, {"Shapes", 3001},  {"Areas", 2481},      {"Volumes", 3630},
    {"Enter", 2444},     {"Radius", 3001},  {"Height", 2889},     {"Base", 2000},
    {"base", 1889},      {"Area", 2092},    {"R", 722},           {"adius", 2279},
    {"I", 389},          {"II", 778},       {"III", 1167},        {"Calculate", 4055},
    {"Clear", 2388},     {"Back", 2167},    {"Close", 2333},      {"Exit", 1778},
    {"One", 1778},       {"Side", 1834},    {"Open", 2334},       {"Sides", 2223},
    {"Closed", 2889},    {"Circle", 2591},  {"Cylinder", 3778},   {"Ellipse", 2890},
    {"Sphere", 2982},    {"Torus", 2464},   {"Triangle", 3592},   {"Cone", 2222},
    {"Ellipsoid", 3780}, {"Pyramid", 3722}, {"0123456789", 5000}, {"+-.E", 1820},
    {" ", 250},
};
inline constexpr runtime::WordWidth signatureWords[] = {
    {"Helmira", 2840}, {"Solutions", 3286},     {"Signed:", 2661},
    {"R.M.K", 2353},   {"Signed:R.M.K.", 5229}, {" ", 260},
};

} // namespace forms
