#include "runtime/numbers.h"

#include "runtime/error.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace runtime {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Returns the index of the first non-digit at or after `from`.
std::size_t skipDigits(std::string_view text, std::size_t from) {
    while (from < text.size() && isDigit(text[from]))
        ++from;
    return from;
}

// Returns the power of ten of the first significant digit of `number` (digits with an optional
// point, then an optional exponent; no sign), or 0 when it has none. Huge exponents saturate far
// beyond the range of a double.
long decimalOrder(std::string_view number) {
    const std::size_t exponentAt = std::min(number.find_first_of("eE"), number.size());
    const std::string_view mantissa = number.substr(0, exponentAt);
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t first = mantissa.find_first_not_of("0.");
    if (first == std::string_view::npos)
        return 0;
    long order =
        first < point ? static_cast<long>(point - first - 1) : -static_cast<long>(first - point);
    std::size_t pos = exponentAt + 1;
    const bool negative = pos < number.size() && number[pos] == '-';
    if (pos < number.size() && (number[pos] == '+' || number[pos] == '-'))
        ++pos;
    long exponent = 0;
    for (; pos < number.size(); ++pos)
        exponent = std::min(exponent * 10 + (number[pos] - '0'), 1000000L);
    order += negative ? -exponent : exponent;
    return order;
}

// Returns the double nearest to `number`, a decimal number in C syntax without leading blanks,
// halfway cases to even, whatever the locale. Beyond the largest double it gives an infinity,
// below half the smallest denormal a zero, both of the number's sign, as C's strtod does.
double decimalToDouble(std::string_view number) {
    const bool negative = !number.empty() && number.front() == '-';
    if (!number.empty() && (number.front() == '-' || number.front() == '+'))
        number.remove_prefix(1);
    double value = 0.0;
    const std::from_chars_result result =
        std::from_chars(number.data(), number.data() + number.size(), value);
    // Out of range leaves the value as it was: the number's order says which way it fell.
    if (result.ec == std::errc::result_out_of_range)
        value = decimalOrder(number) > 0 ? HUGE_VAL : 0.0;
    return negative ? -value : value;
}

std::int16_t narrowChecked(int value, const Step &step) {
    if (value < integerMin || value > integerMax)
        raiseOverflow(step);
    return static_cast<std::int16_t>(value);
}

} // namespace

std::string_view numberAtStart(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && isBlank(text[pos]))
        ++pos;
    const std::size_t start = pos;

    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        ++pos;

    const std::size_t integerEnd = skipDigits(text, pos);
    bool haveDigits = integerEnd > pos;
    pos = integerEnd;

    if (pos < text.size() && text[pos] == '.') {
        const std::size_t fractionEnd = skipDigits(text, pos + 1);
        if (haveDigits || fractionEnd > pos + 1) {
            haveDigits = true;
            pos = fractionEnd;
        }
    }
    if (!haveDigits)
        return {};

    // The exponent counts only when at least one digit follows the letter and its sign.
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        std::size_t exponent = pos + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
            ++exponent;
        const std::size_t exponentEnd = skipDigits(text, exponent);
        if (exponentEnd > exponent)
            pos = exponentEnd;
    }

    return text.substr(start, pos - start);
}

std::string_view trimBlanks(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

double numberFromText(std::string_view text) {
    const std::string_view found = numberAtStart(text);
    if (found.empty())
        return 0.0;
    // The matched text is a complete number in C syntax, so the conversion reads all of it and
    // rounds correctly; out-of-range values come back as infinity or as zero or a denormal.
    return decimalToDouble(found);
}

std::optional<std::int16_t> roundToInteger(double value) {
    if (!std::isfinite(value))
        return std::nullopt;
    // nearbyint in the default rounding mode: nearest, exact halves to even.
    const double rounded = std::nearbyint(value);
    if (rounded < integerMin || rounded > integerMax)
        return std::nullopt;
    return static_cast<std::int16_t>(rounded);
}

std::int16_t checkedAdd(std::int16_t a, std::int16_t b, const Step &step) {
    return narrowChecked(int{a} + int{b}, step);
}

std::int16_t checkedSubtract(std::int16_t a, std::int16_t b, const Step &step) {
    return narrowChecked(int{a} - int{b}, step);
}

std::int16_t checkedMultiply(std::int16_t a, std::int16_t b, const Step &step) {
    return narrowChecked(int{a} * int{b}, step);
}

double power(double base, double exponent) {
    return std::pow(base, exponent);
}

std::string numberText(double value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-Infinity" : "Infinity";
    if (value == 0.0)
        return "0";

    // Fixed notation without a precision gives the shortest digits that read back as the same
    // double. The largest double needs 309 integer digits and the smallest denormal 324
    // fraction digits, so this is enough for any finite value.
    char buffer[400];
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec != std::errc{})
        return "NaN";
    return std::string(buffer, result.ptr);
}

std::string numberText(std::int16_t value) {
    return std::to_string(value);
}

} // namespace runtime
