/*
 * Builds the texts of runtime error reports and the functions that throw RuntimeError. A
 * RuntimeError given no report makes one from the error's name and its operation. Overflow reports
 * end in one shared sentence built from integerMin and integerMax. stepValue names a step's value,
 * and stepOverflowReport turns that name into a sentence.
 */
#include "runtime/error.h"

#include "runtime/numbers.h"

#include <utility>

namespace runtime {

namespace {

// This string is built once and ends both kinds of overflow report.
const std::string range = " is outside the range " + std::to_string(integerMin) + " to " +
                          std::to_string(integerMax) + ".";

// Returns the error's name as the report shows it ("Overflow").
std::string errorName(ErrorKind kind) {
    switch (kind) {
    case ErrorKind::InputOverflow:
    case ErrorKind::StepOverflow:
        return "Overflow";
    case ErrorKind::FloatError:
        return "Floating-point error";
    case ErrorKind::ControlFailure:
        return "Control call failed";
    }
    // Reached only for a value outside the listed enumerators, such as a cast integer.
    return "Error";
}

std::string quoted(std::string_view caption) {
    return "\"" + std::string(caption) + "\"";
}

} // namespace

RuntimeError::RuntimeError(ErrorKind kind, std::string operation, std::string report,
                           std::function<void()> focus)
    : m_kind(kind)
    , m_operation(std::move(operation))
    , m_report(report.empty() ? errorName(m_kind) + " in " + m_operation + "." : std::move(report))
    , m_focus(std::move(focus)) {}

void RuntimeError::moveFocus() const {
    // Calling an empty std::function throws std::bad_function_call, so an error without a focus
    // does nothing here.
    if (m_focus)
        m_focus();
}

std::string inputOverflowReport(std::string_view caption, double number) {
    return quoted(caption) + ": " + numberText(number) + range;
}

std::string stepValue(std::string_view step, const std::vector<std::string> &captions,
                      std::string_view earlier) {
    std::vector<std::string> parts;
    for (const std::string &caption : captions)
        parts.push_back(quoted(caption));
    if (!earlier.empty())
        parts.emplace_back(earlier);
    std::string value = "the " + std::string(step) + " of ";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            value += i + 1 == parts.size() ? " and " : ", ";
        value += parts[i];
    }
    return value;
}

std::string stepOverflowReport(std::string_view value) {
    std::string report(value);
    // Only a lowercase ASCII first letter is raised. For example, "the product of" becomes "The
    // product of".
    if (!report.empty() && report.front() >= 'a' && report.front() <= 'z')
        report.front() = static_cast<char>(report.front() - 'a' + 'A');
    return report + range;
}

void raiseOverflow(const Step &step) {
    // No report or focus is passed, so the default "Overflow in product." is shown and the focus
    // stays where it is.
    throw RuntimeError(ErrorKind::StepOverflow, std::string(step.name));
}

void raiseFloatError(std::string operation) {
    throw RuntimeError(ErrorKind::FloatError, std::move(operation));
}

void raiseControlFailure(std::string operation) {
    throw RuntimeError(ErrorKind::ControlFailure, std::move(operation));
}

} // namespace runtime
