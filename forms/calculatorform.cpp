/*
 * Runs one calculator window from its Calculator record. bindHandlers attaches the Calculate,
 * Clear, Back and Close buttons and the option toggles, and sets the formula tool tip. Calculate
 * reads the input boxes through calc::integerInput, then evaluates the record's formula or each
 * chosen option's formula. evaluate turns a checked step's overflow into an error that names the
 * boxes, with the wording built by checkedStep and stepValue. The form keeps references to the
 * record and to the navigator, so both must outlive it.
 */
#include "forms/calculatorform.h"

#include "runtime/error.h"
#include "runtime/program.h"

#include <algorithm>

namespace forms {

CalculatorForm::CalculatorForm(const Calculator &calculator, Navigator &navigator)
    : Form(calculator)
    , m_calculator(calculator)
    , m_navigator(navigator) {}

runtime::PictureBox CalculatorForm::output() const {
    return pictureBox(m_calculator.outputBox());
}

std::vector<runtime::TextBox> CalculatorForm::inputs() const {
    std::vector<runtime::TextBox> boxes;
    // The record's inputs() has three places with the unused ones empty, so at most three boxes
    // are returned.
    for (const std::string_view name : m_calculator.inputs()) {
        if (!name.empty())
            boxes.push_back(textBox(name));
    }
    return boxes;
}

void CalculatorForm::bindHandlers() {
    onClick(m_calculator.calculate, [this] {
        // A box that an error keeps this Calculate from reading has no note from an earlier one.
        for (const runtime::TextBox &box : inputs())
            box.SetReadingNote("");
        cmdCalculate_Click();
    });
    onClick("cmdClear", [this] { cmdClear_Click(); });
    onClick("cmdBack", [this] { cmdBack_Click(); });
    onClick(m_calculator.close, [this] { cmdClose_Click(); });

    // It is called once here so the tool tip is right before any option is toggled; each toggle
    // then works out the sentence again.
    showFormula();
    for (const OptionFormula &choice : m_calculator.optionFormulas) {
        if (!choice.option.empty())
            onOptionToggled(choice.option, [this] { showFormula(); });
    }
}

void CalculatorForm::showFormula() const {
    const std::string sentence = formulaSentence();
    setToolTip(m_calculator.calculate, sentence);
    setToolTip(m_calculator.outputBox(), sentence);
}

std::string CalculatorForm::formulaSentence() const {
    if (!m_calculator.formula.empty())
        return calc::formulaSentence(m_calculator.formula.text);
    std::string all;
    for (const OptionFormula &choice : m_calculator.optionFormulas) {
        if (choice.option.empty())
            continue;
        // The first chosen option found gives the sentence, and the rest of the loop is skipped.
        if (optionButton(choice.option).Value())
            return calc::formulaSentence(choice.formula.text);
        // With no option chosen, each option's row text names its formula: options X and Y give
        // "X: f1; Y: f2", and the π note is added once at the end if either formula has π.
        const auto &controls = layout().controls;
        const auto row = std::find_if(controls.begin(), controls.end(),
                                      [&](const auto &desc) { return desc.name == choice.option; });
        if (!all.empty())
            all += "; ";
        all.append(row->text).append(": ").append(choice.formula.text);
    }
    return calc::formulaSentence(all);
}

void CalculatorForm::cmdCalculate_Click() const {
    const runtime::PictureBox box = output();
    box.Cls();
    // When no formula takes pi, 0.0 fills its place and piValue's status test is not run.
    const calc::Variant pi = m_calculator.takesPi() ? calc::piValue() : calc::Variant(0.0);
    // The boxes are read top to bottom, and an error in one stops the reading before the next;
    // with option buttons, all of them are read whatever the options show.
    Inputs values{};
    const std::vector<runtime::TextBox> boxes = inputs();
    // values has maxInputs places and inputs() returns at most that many boxes, so i stays in
    // range; the places after the last box stay 0.
    for (std::size_t i = 0; i < boxes.size(); ++i)
        values[i] = calc::integerInput(boxes[i]);
    if (!m_calculator.formula.empty()) {
        box.Print(evaluate(m_calculator.formula, pi, values));
        return;
    }
    // Each chosen option is printed, in the record's order, and chosen records whether any option
    // was chosen.
    bool chosen = false;
    for (const OptionFormula &choice : m_calculator.optionFormulas) {
        if (!choice.option.empty() && optionButton(choice.option).Value()) {
            box.Print(evaluate(choice.formula, pi, values));
            chosen = true;
        }
    }
    if (!chosen) {
        const Question &question = m_calculator.noOptionChosen;
        // After the question, the focus goes to the first option button so that a choice can be
        // made.
        runtime::MsgBox(question.text, 64, question.title);
        optionButton(m_calculator.optionFormulas.front().option).SetFocus();
    }
}

calc::Variant CalculatorForm::evaluate(const Formula &formula, const calc::Variant &pi,
                                       const Inputs &inputs) const {
    try {
        // Only a StepOverflow whose operation matches one of the record's checked steps is raised
        // again as a box error; any other error, or a step not listed, is rethrown unchanged.
        return formula.evaluate(pi, inputs);
    } catch (const runtime::RuntimeError &error) {
        if (error.kind() == runtime::ErrorKind::StepOverflow) {
            if (const CheckedStep *step = checkedStep(error.operation()))
                textBox(step->boxes.front()).RaiseStepOverflow(step->step, stepValue(*step));
        }
        throw;
    }
}

const CheckedStep *CalculatorForm::checkedStep(std::string_view name) const {
    for (const CheckedStep &step : m_calculator.checkedSteps) {
        if (step.step == name)
            return &step;
    }
    return nullptr;
}

std::string CalculatorForm::stepValue(const CheckedStep &step) const {
    std::vector<std::string> captions;
    for (const std::string_view box : step.boxes) {
        if (!box.empty())
            captions.push_back(textBox(box).Caption());
    }
    // The design checks let a step take only an earlier one, so this ends.
    const CheckedStep *earlier = step.earlier.empty() ? nullptr : checkedStep(step.earlier);
    // The earlier step's own phrase is built first, by recursion, and passed to runtime::stepValue
    // together with this step's captions.
    return runtime::stepValue(step.step, captions, earlier ? stepValue(*earlier) : std::string());
}

void CalculatorForm::cmdClear_Click() {
    const runtime::PictureBox box = output();
    // Both checks read the same field, so the output box is cleared exactly once: either before or
    // after the input boxes.
    if (m_calculator.clearOrder == ClearOrder::OutputFirst)
        box.Cls();
    const std::vector<runtime::TextBox> boxes = inputs();
    for (const runtime::TextBox &input : boxes) {
        input.SetText("");
        input.SetReadingNote("");
    }
    if (m_calculator.clearOrder == ClearOrder::InputsFirst)
        box.Cls();
    // The focus goes to the first input box in reading order.
    boxes.front().SetFocus();
}

void CalculatorForm::cmdBack_Click() {
    // The navigator knows the window by its record, which derives from FormDesc.
    m_navigator.back(m_calculator);
}

void CalculatorForm::cmdClose_Click() {
    runtime::End();
}

} // namespace forms
