#pragma once

#include "runtime/layout.h"

#include <span>
#include <string_view>

// The shared look of the window tables: a row gives TabIndex, name, kind, text and place, and
// the kind decides the rest, as every window of the program draws it, but for the look a row
// overrides itself (textIn, inFont).
namespace forms::design {

using runtime::ColorRole;
using runtime::ControlDesc;
using runtime::ControlKind;
using runtime::FontRole;

inline constexpr ControlKind Label = ControlKind::Label;
inline constexpr ControlKind TextBox = ControlKind::TextBox;
inline constexpr ControlKind CommandButton = ControlKind::CommandButton;
inline constexpr ControlKind ComboBox = ControlKind::ComboBox;
inline constexpr ControlKind OptionButton = ControlKind::OptionButton;
inline constexpr ControlKind PictureBox = ControlKind::PictureBox;

// Returns a calculator-window row with the shared design of its kind: white labels, input boxes,
// output box and option buttons on the title-bar colour. `caption` is what a person reads beside
// an input box.
constexpr ControlDesc row(int tabIndex, std::string_view name, ControlKind kind,
                          std::string_view text, int left, int top, int width, int height,
                          std::string_view caption = {}) {
    ControlDesc desc{name, kind, text, left, top, width, height, tabIndex};
    desc.accessibleName = caption;
    switch (kind) {
    case ControlKind::Label:
        desc.foreground = ColorRole::White;
        break;
    case ControlKind::TextBox:
    case ControlKind::PictureBox:
    case ControlKind::OptionButton:
        desc.background = ColorRole::TitleBar;
        break;
    case ControlKind::CommandButton:
    case ControlKind::ComboBox:
        break;
    }
    return desc;
}

// Returns the row with its text in another colour.
constexpr ControlDesc textIn(ControlDesc desc, ColorRole color) {
    desc.foreground = color;
    return desc;
}

// Returns the row with its text in another font, as the signature label's.
constexpr ControlDesc inFont(ControlDesc desc, FontRole font) {
    desc.font = font;
    return desc;
}

// Returns whether the table has a control of that name and kind.
constexpr bool has(std::span<const ControlDesc> controls, std::string_view name, ControlKind kind) {
    for (const ControlDesc &desc : controls) {
        if (desc.name == name && desc.kind == kind)
            return true;
    }
    return false;
}

// Returns `name`, a control of that kind in the table, for a handler to use; a name that the
// table does not hold does not compile.
consteval std::string_view control(std::span<const ControlDesc> controls, std::string_view name,
                                   ControlKind kind) {
    if (!has(controls, name, kind))
        throw "the window's table has no such control";
    return name;
}

} // namespace forms::design
