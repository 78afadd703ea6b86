#pragma once

#include "forms/calculator.h"
#include "runtime/form.h"

#include <string>
#include <string_view>
#include <vector>

namespace forms {

// A calculator window: the Calculate, Clear, Back and Close that every calculator window shares,
// as its record (forms/calculator.h) tells them.
class CalculatorForm : public runtime::Form {
public:
    CalculatorForm(const Calculator &calculator, Navigator &navigator);

protected:
    void bindHandlers() override;

private:
    // Returns the window's output box.
    runtime::PictureBox output() const;
    // Returns the window's input boxes in reading order.
    std::vector<runtime::TextBox> inputs() const;

    // Calculate: clears the output box, takes the pi value if a formula takes it, reads the
    // input boxes in reading order and prints the formula's result; with option buttons, the
    // result of each chosen one, and the window's question when none is chosen.
    void cmdCalculate_Click() const;
    // Returns the formula's result of `inputs`; a checked step's overflow is raised as the error
    // of what the window's record says the step combines, the focus going to its first box.
    calc::Variant evaluate(const Formula &formula, const calc::Variant &pi,
                           const Inputs &inputs) const;
    // Returns the checked step of the window's record named `name`, or nullptr.
    const CheckedStep *checkedStep(std::string_view name) const;
    // Returns how the overflow report names the value `step` made: of its boxes' captions and
    // of what the earlier step it takes made ('the product of "Enter base Area" and ...').
    std::string stepValue(const CheckedStep &step) const;
    // Clear: empties the input boxes and the output box in the window's order, then puts the
    // focus in the first input box.
    void cmdClear_Click();
    // Back: hides this window and shows the main window.
    void cmdBack_Click();
    // Close: ends the program.
    void cmdClose_Click();

    // Tells the window's formula, or the one its chosen option gives, on the Calculate button and
    // the output box; with no option chosen, all of them.
    void showFormula() const;
    // Returns the sentence that showFormula shows.
    std::string formulaSentence() const;

    const Calculator &m_calculator;
    Navigator &m_navigator;
};

} // namespace forms
