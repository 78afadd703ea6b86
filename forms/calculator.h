#pragma once

#include "calc/page.h"
#include "runtime/layout.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace forms {

class CalculatorForm;

// Moving between windows, as the handlers ask for it; the application keeps the windows. A
// window is known by its layout table.
class Navigator {
public:
    virtual ~Navigator() = default;
    // Hides every other window, in window order, and shows `target`.
    virtual void switchTo(const runtime::FormDesc &target) = 0;
    // Hides calculator window `from` and shows the main window again.
    virtual void back(const runtime::FormDesc &from) = 0;
};

// A calculator window's item in one of the main window's selectors.
struct ListEntry {
    std::string_view selector; // "cboArea" or "cboVolume"
    std::string_view text;     // "Cone"
};

// A Calculate button and the handler its click runs.
struct CalculateButton {
    std::string_view name;
    void (*click)(const CalculatorForm &window);
};

// A formula that one of a window's option buttons chooses.
struct OptionFormula {
    std::string_view option;
    std::string_view formula;
};

// Everything about one calculator window: its layout table, its item in the main window's
// selectors, its Calculate button and handler, the order in which Clear empties it, and the
// formula that its Calculate button and output box tell. Its input boxes and output box are
// those of its table: the text boxes in tab order and its one picture box.
struct Calculator : runtime::FormDesc {
    ListEntry entry;
    CalculateButton calculate;
    calc::ClearOrder clearOrder;
    // In the symbols of the input captions; empty when the option buttons choose the formula.
    std::string_view formula;
    std::array<OptionFormula, 3> optionFormulas{}; // unused places empty

    static constexpr std::size_t maxInputs = 3;

    // Returns the names of the input boxes in reading order, which is their order in the table
    // (tab order); unused places empty.
    constexpr std::array<std::string_view, maxInputs> inputs() const {
        std::array<std::string_view, maxInputs> names{};
        std::size_t count = 0;
        for (const runtime::ControlDesc &desc : controls) {
            if (desc.kind == runtime::ControlKind::TextBox && count < maxInputs)
                names[count++] = desc.name;
        }
        return names;
    }

    // Returns the name of the output box, the window's picture box.
    constexpr std::string_view outputBox() const {
        for (const runtime::ControlDesc &desc : controls) {
            if (desc.kind == runtime::ControlKind::PictureBox)
                return desc.name;
        }
        return {};
    }
};

} // namespace forms
