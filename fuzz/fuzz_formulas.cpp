// Fuzz target: input texts as the calculator windows read them, through every formula of the
// program's list of calculators (forms/windows.h).
//
// Input layout: the first line names the formula, as a window name ("frmConeVol") or, for a
// formula an option button chooses, "window/option" ("frmCylinderArea/optOne"); a first line
// that names none picks one by its bytes. The rest is split on '|' into up to three texts, read
// in order as the input boxes are. Every run must end in one of:
//   - a finite result whose printed text reads back as the same double;
//   - the overflow error, of an input box or of a 16-bit step that the inputs really overflow
//     and that the window's record names, so that the report names its boxes;
// and the result must agree with the formula worked in long double. Each text must also read as
// the same number, with a note or without one alike, as the text with its decimal digits of other
// scripts written in ASCII (fuzz/digits.dict gives the fuzzer such digits). Anything else aborts: a
// float error (16-bit inputs cannot overflow a double, so it would be a false report), any
// other exception, a NaN or infinite result, a wrong result, or what the sanitizers catch.
// Before the first run, a formula of the list without a long-double reference in its entry of
// tests/calculator_facts.h, or a reference that names no formula of the list, stops the fuzzer
// with its name.

#include "calc/formulas.h"
#include "forms/windows.h"
#include "runtime/error.h"
#include "runtime/floatstatus.h"
#include "runtime/numbers.h"
#include "tests/calculator_facts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using calc::Integer;
using facts::Real;
using facts::Reference;
using runtime::ErrorKind;
using runtime::RuntimeError;
using runtime::Variant;

// An input box holding a fuzzed text, read as the windows read theirs. Its overflow error is
// the one an input box raises: it names the box.
struct FuzzedBox {
    std::string_view text;
    std::string caption;

    std::string Text() const { return std::string(text); }
    [[noreturn]] void RaiseOverflow(double number) const {
        throw RuntimeError(ErrorKind::InputOverflow, "input",
                           runtime::inputOverflowReport(caption, number));
    }
    void SetReadingNote(std::string_view) const {}
};

// A formula of the list: its name in the input and the record of its window.
struct Calculation {
    std::string name;
    std::string_view option; // "" for the window's one formula
    const forms::Formula *formula;
    const forms::Calculator *window;
    Reference (*reference)(const std::array<Real, 3> &in);
};

// Returns every formula of the list with its reference from the facts; stops the fuzzer, naming
// them, when a formula has no reference or a reference no formula.
std::vector<Calculation> listedCalculations() {
    std::vector<Calculation> all;
    for (const forms::Calculator *window : forms::calculators) {
        const std::string name(window->name);
        if (!window->formula.empty())
            all.push_back({name, {}, &window->formula, window, nullptr});
        for (const forms::OptionFormula &choice : window->optionFormulas) {
            if (!choice.option.empty())
                all.push_back({name + '/' + std::string(choice.option), choice.option,
                               &choice.formula, window, nullptr});
        }
    }
    const std::string lacking = facts::lacking({facts::Fact::Reference});
    if (!lacking.empty()) {
        std::fprintf(stderr, "fuzz_formulas: tests/calculator_facts.h lacks:\n%s", lacking.c_str());
        std::abort();
    }
    for (Calculation &calculation : all)
        calculation.reference =
            facts::formulaOf(calculation.window->name, calculation.option)->reference;
    return all;
}

const std::vector<Calculation> &calculations() {
    static const std::vector<Calculation> all = listedCalculations();
    return all;
}

[[noreturn]] void fail(const Calculation &calculation, const std::array<std::string_view, 3> &texts,
                       const std::string &what) {
    std::fprintf(stderr, "%s: %s\n", calculation.name.c_str(), what.c_str());
    for (std::size_t i = 0; i < calculation.formula->inputs; ++i) {
        std::fprintf(stderr, "  input %zu (%zu bytes): \"%.*s\"\n", i + 1, texts[i].size(),
                     static_cast<int>(texts[i].size() > 200 ? 200 : texts[i].size()),
                     texts[i].data());
    }
    std::abort();
}

// Checks that a shown result is finite, reads back exactly, and is the formula's true value
// within the rounding of the dozen double steps it takes.
void checkResult(const Calculation &formula, const std::array<std::string_view, 3> &texts,
                 const Variant &shown, const Reference &reference) {
    const double result = shown.toDouble();
    if (!std::isfinite(result))
        fail(formula, texts, "result is not finite");
    // The page prints the value of the kind it has, as the output box shows it.
    const std::string text = runtime::numberText(shown);
    char *end = nullptr;
    const double read = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || read != result)
        fail(formula, texts, "result text \"" + text + "\" does not read back with strtod");
    if (runtime::numberFromText(text) != result)
        fail(formula, texts, "result text \"" + text + "\" does not read back");
    if (reference.overflows)
        fail(formula, texts, "result " + text + " where a 16-bit step overflows");
    const Real tolerance = 1e-13L * reference.size + 1e-300L;
    if (std::fabs(static_cast<Real>(result) - reference.value) > tolerance)
        fail(formula, texts, "result " + text + " is not the formula's value");
}

// Returns whether the window's record names the step, so that its overflow names its boxes.
bool named(const forms::Calculator &window, std::string_view step) {
    return std::any_of(window.checkedSteps.begin(), window.checkedSteps.end(),
                       [&](const forms::CheckedStep &checked) {
                           return !checked.step.empty() && checked.step == step;
                       });
}

// Returns the formula the input's first line names, or one picked by its bytes.
const Calculation &chosen(std::string_view line) {
    const std::vector<Calculation> &all = calculations();
    for (const Calculation &calculation : all) {
        if (calculation.name == line)
            return calculation;
    }
    std::size_t sum = 0;
    for (const char c : line)
        sum += static_cast<unsigned char>(c);
    return all[sum % all.size()];
}

// Returns the code point whose UTF-8 starts `text` and its length, or a length of 0 where no
// well-formed sequence starts it. Written apart from the program's reading, which it checks.
std::pair<char32_t, std::size_t> firstCodePoint(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    const std::size_t length = lead < 0x80   ? 1
                               : lead < 0xC2 ? 0
                               : lead < 0xE0 ? 2
                               : lead < 0xF0 ? 3
                               : lead < 0xF5 ? 4
                                             : 0;
    if (length == 0 || length > text.size())
        return {0, 0};
    char32_t c = length == 1 ? lead : lead & (0xFFu >> (length + 1));
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0u) != 0x80u)
            return {0, 0};
        c = (c << 6) | (byte(i) & 0x3Fu);
    }
    constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return {0, 0};
    return {c, length};
}

// Returns `text` with every well-formed decimal digit of another script written as the ASCII
// digit of its value, every other byte as it is.
std::string withAsciiDigits(std::string_view text) {
    std::string ascii;
    while (!text.empty()) {
        const auto [c, length] = firstCodePoint(text);
        const int digit = length > 1 ? runtime::decimalDigitValue(c) : -1;
        if (digit >= 0)
            ascii += static_cast<char>('0' + digit);
        else
            ascii.append(text.substr(0, length > 0 ? length : 1));
        text.remove_prefix(length > 0 ? length : 1);
    }
    return ascii;
}

// Checks that a text reads as the same number as its digits written in ASCII, and is noted or
// not alike.
void checkScriptsAlike(const Calculation &formula, const std::array<std::string_view, 3> &texts,
                       std::size_t i) {
    const std::string ascii = withAsciiDigits(texts[i]);
    if (ascii == texts[i])
        return;
    const double typed = runtime::numberFromText(texts[i]);
    const double asAscii = runtime::numberFromText(ascii);
    if (!(typed == asAscii && std::signbit(typed) == std::signbit(asAscii)))
        fail(formula, texts,
             "input " + std::to_string(i + 1) + " reads as " + runtime::numberText(typed) +
                 ", in ASCII digits as " + runtime::numberText(asAscii));
    const std::optional<Integer> value = calc::integerValue(texts[i]);
    if (value &&
        calc::readingNote(texts[i], *value).empty() != calc::readingNote(ascii, *value).empty())
        fail(formula, texts,
             "input " + std::to_string(i + 1) + " is noted otherwise than in ASCII digits");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    calculations();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char *>(data), size);
    const std::size_t newline = rest.find('\n');
    const Calculation &formula = chosen(rest.substr(0, newline));
    rest = newline == std::string_view::npos ? std::string_view() : rest.substr(newline + 1);

    std::array<std::string_view, 3> texts{};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::size_t bar = i + 1 < texts.size() ? rest.find('|') : std::string_view::npos;
        texts[i] = rest.substr(0, bar);
        rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
    }

    for (std::size_t i = 0; i < formula.formula->inputs; ++i)
        checkScriptsAlike(formula, texts, i);

    // A Calculate: the output box is cleared (a control call, which clears the float status),
    // pi is taken where a formula of the window takes it, the boxes are read top to bottom, and
    // the formula runs.
    runtime::clearFloatStatus();
    std::array<Integer, 3> values{};
    try {
        const Variant pi = formula.window->takesPi() ? calc::piValue() : Variant(0.0);
        for (std::size_t i = 0; i < formula.formula->inputs; ++i)
            values[i] = calc::integerInput(FuzzedBox{texts[i], "input " + std::to_string(i + 1)});
        const std::array<Real, 3> exact{Real(values[0]), Real(values[1]), Real(values[2])};
        const Reference reference = formula.reference(exact);
        Variant result = 0.0;
        try {
            result = formula.formula->evaluate(pi, values);
        } catch (const RuntimeError &error) {
            if (error.kind() != ErrorKind::StepOverflow)
                fail(formula, texts, std::string("unexpected error: ") + error.what());
            if (!reference.overflows)
                fail(formula, texts, std::string("overflow reported falsely: ") + error.what());
            if (!named(*formula.window, error.operation()))
                fail(formula, texts,
                     "the step \"" + error.operation() +
                         "\" is not in the window's record, so its report names no boxes");
            return 0;
        }
        checkResult(formula, texts, result, reference);
    } catch (const RuntimeError &error) {
        // Only reading an input can fail here; its report names the box.
        if (error.kind() != ErrorKind::InputOverflow)
            fail(formula, texts, std::string("unexpected error: ") + error.what());
        if (std::string_view(error.what()).empty())
            fail(formula, texts, "empty report");
    } catch (const std::exception &error) {
        fail(formula, texts, std::string("unexpected exception: ") + error.what());
    } catch (...) {
        fail(formula, texts, "unexpected exception");
    }
    return 0;
}
