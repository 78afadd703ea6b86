#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace runtime {

enum class ErrorKind {
    InputOverflow, // an input box's number outside -32768..32767
    StepOverflow,  // a 16-bit step of a formula outside -32768..32767
    FloatError,    // a float-status test that found a fault
    ControlFailure // a control operation that failed
};

// A runtime error raised inside an event handler: what the person is told, and where the focus
// goes once they have read it. It travels as an exception to the event binding
// (runtime::runHandler), the one place that reports it.
class RuntimeError : public std::exception {
public:
    // `operation` names what failed ("constant 1/3", "product"); `report` is what the person is
    // told, by default the error's name and the operation; `focus`, when given, puts the focus
    // where the person can correct what caused the error.
    RuntimeError(ErrorKind kind, std::string operation, std::string report = {},
                 std::function<void()> focus = {});

    ErrorKind kind() const noexcept { return m_kind; }
    const std::string &operation() const noexcept { return m_operation; }
    // Moves the focus where the error says, if it says; runs after the report is dismissed.
    void moveFocus() const;

    // Returns the report shown to the person.
    const char *what() const noexcept override { return m_report.c_str(); }

private:
    ErrorKind m_kind;
    std::string m_operation;
    std::string m_report;
    std::function<void()> m_focus;
};

// A 16-bit step of a formula, named by what it makes of the formula's inputs ("product"); the
// window whose record names the step reports it with the boxes it combines.
struct Step {
    std::string_view name;
};

// The report of an input out of range, in the user's words:
// '"Enter Radius": 40000 is outside the range -32768 to 32767.'
std::string inputOverflowReport(std::string_view caption, double number);

// Returns how a report names the value a step made of input boxes, given by their captions, and
// of what an earlier step made, if it took one (`earlier`, as this function named it):
// 'the product of "Enter base Area" and "Enter Height"', 'the product of "Enter Height" and the
// sum of "Enter Side a" and "Enter Side b"'.
std::string stepValue(std::string_view step, const std::vector<std::string> &captions,
                      std::string_view earlier = {});
// Returns the report of a step's value out of range, `value` as stepValue names it:
// 'The product of "Enter base Area" and "Enter Height" is outside the range -32768 to 32767.'
std::string stepOverflowReport(std::string_view value);

[[noreturn]] void raiseOverflow(const Step &step);
[[noreturn]] void raiseFloatError(std::string operation);
[[noreturn]] void raiseControlFailure(std::string operation);

} // namespace runtime
