#pragma once

#include "forms/calculator.h"
#include "runtime/form.h"

#include <cstddef>
#include <string>
#include <vector>

namespace forms {

// A calculator window: its own Calculate, and the Clear, Back and Close every calculator window
// shares.
class CalculatorForm : public runtime::Form {
public:
    CalculatorForm(const Calculator &calculator, Navigator &navigator);

    // Returns the window's output box.
    runtime::PictureBox output() const;
    // Returns the window's input box at `position` in reading order.
    runtime::TextBox input(std::size_t position) const;
    // Returns the window's input boxes in reading order.
    std::vector<runtime::TextBox> inputs() const;
    using Form::optionButton;

protected:
    void bindHandlers() override;

private:
    // Clear: empties the input boxes and the output box in the window's order, then puts the
    // focus in the first input box.
    void cmdClear_Click();
    // Back: hides this window and shows the main window.
    void cmdBack_Click();
    // Close: ends the program.
    void cmdExit_Click();

    // Tells the window's formula, or the one its chosen option gives, on the Calculate button and
    // the output box; with no option chosen, all of them.
    void showFormula() const;
    // Returns the sentence that showFormula shows.
    std::string formulaSentence() const;

    const Calculator &m_calculator;
    Navigator &m_navigator;
};

} // namespace forms
