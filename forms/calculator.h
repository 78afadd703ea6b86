#pragma once

#include "calc/formulas.h"
#include "runtime/layout.h"

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

// A calculator window as data: what generic code needs of it, with no toolkit, so that the
// formula checks read the same records as the windows.
namespace forms {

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

inline constexpr std::size_t maxInputs = 3;

// The integer inputs of a formula in reading order; unused places 0.
using Inputs = std::array<calc::Integer, maxInputs>;

// A formula as generic code calls it: its text, in the symbols of the input captions, whether it
// takes the pi value, how many inputs it takes, and the formula itself over pi and the inputs.
struct Formula {
    std::string_view text;
    bool takesPi = false;
    std::size_t inputs = 0;
    calc::Variant (*evaluate)(const calc::Variant &pi, const Inputs &in) = nullptr;

    // Returns whether this is no formula (an unused place). One made by formula<> takes an input
    // at least; a null test of the function pointer is no constant expression in every compiler.
    constexpr bool empty() const { return inputs == 0; }
};

namespace detail {

// The parameters of a calc:: formula: the pi value first where it takes pi, then its inputs.
template <class Result, class... Integers>
constexpr std::pair<bool, std::size_t> parameters(Result (*)(const calc::Variant &, Integers...)) {
    return {true, sizeof...(Integers)};
}
template <class Result, class... Integers>
constexpr std::pair<bool, std::size_t> parameters(Result (*)(Integers...)) {
    return {false, sizeof...(Integers)};
}

template <auto function, std::size_t... at>
calc::Variant evaluate(const calc::Variant &pi, const Inputs &in, std::index_sequence<at...>) {
    if constexpr (parameters(function).first)
        return calc::Variant(function(pi, in[at]...));
    else
        return calc::Variant(function(in[at]...));
}

template <auto function> calc::Variant evaluate(const calc::Variant &pi, const Inputs &in) {
    return evaluate<function>(pi, in, std::make_index_sequence<parameters(function).second>());
}

} // namespace detail

// Returns the Formula of a calc:: function, told by `text`; whether it takes pi (a variant as its
// first parameter) and how many inputs follow come from its parameters.
template <auto function> constexpr Formula formula(std::string_view text) {
    return {text, detail::parameters(function).first, detail::parameters(function).second,
            &detail::evaluate<function>};
}

// A 16-bit step of a formula that the formula checks, by the name the formula gives it
// ("product"), and what it combines: one or more input boxes, in the order its report names
// them, and, where it takes a value an earlier checked step made, that step. Its overflow is
// reported as what it made of them ('The product of "Enter base Area" and "Enter Height" ...';
// with an earlier step, 'The product of "Enter Height" and the sum of "Enter Side a" and
// "Enter Side b" ...'), and the focus goes to the first box.
struct CheckedStep {
    std::string_view step;
    std::array<std::string_view, maxInputs> boxes{}; // unused places empty
    std::string_view earlier{};                      // the earlier step it takes, if any
};

// A formula that one of a window's option buttons chooses.
struct OptionFormula {
    std::string_view option;
    Formula formula;
};

// What a window asks when its options choose the formula and none is chosen: a message box's
// text and title.
struct Question {
    std::string_view text;
    std::string_view title;
};

// The order in which Clear empties a window: its output box before or after the input boxes.
enum class ClearOrder { OutputFirst, InputsFirst };

// Everything about one calculator window: its layout table, its item in the main window's
// selectors, its Calculate button, the order in which Clear empties it, its formula (or one per
// option button, with the question asked when none is chosen) and the boxes each of its checked
// steps combines, as many as it has. Its input boxes and output box are those of its table: the
// text boxes in tab order and its one picture box. Calculate clears the output box, takes the pi
// value if a formula takes it, reads the input boxes in order and prints the formula's result (each
// chosen option's).
struct Calculator : runtime::FormDesc {
    ListEntry entry;
    std::string_view calculate; // the Calculate button
    std::string_view close;     // the Close button, which ends the program
    ClearOrder clearOrder;
    Formula formula; // empty when the option buttons choose the formula
    std::span<const CheckedStep> checkedSteps{};
    std::array<OptionFormula, 3> optionFormulas{}; // unused places empty
    Question noOptionChosen{};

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

    // Returns whether any of the window's formulas takes the pi value.
    constexpr bool takesPi() const {
        bool any = formula.takesPi;
        for (const OptionFormula &choice : optionFormulas)
            any = any || choice.formula.takesPi;
        return any;
    }
};

} // namespace forms
