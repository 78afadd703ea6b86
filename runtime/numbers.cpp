#include "runtime/numbers.h"

#include "runtime/error.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <string>
#include <system_error>

namespace runtime {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The first code point of every run of ten decimal digits, zero to nine, of Unicode 15.0
// (general category Nd), in order: scripts/unicode_digits.py writes it from Unicode's
// UnicodeData.txt (Debian package unicode-data); runtime/numbers.h names its version.
constexpr char32_t digitZeros[] = {
    0x00030, // ASCII
    0x00660, // Arabic-Indic
    0x006F0, // Extended Arabic-Indic
    0x007C0, // Nko
    0x00966, // Devanagari
    0x009E6, // Bengali
    0x00A66, // Gurmukhi
    0x00AE6, // Gujarati
    0x00B66, // Oriya
    0x00BE6, // Tamil
    0x00C66, // Telugu
    0x00CE6, // Kannada
    0x00D66, // Malayalam
    0x00DE6, // Sinhala Lith
    0x00E50, // Thai
    0x00ED0, // Lao
    0x00F20, // Tibetan
    0x01040, // Myanmar
    0x01090, // Myanmar Shan
    0x017E0, // Khmer
    0x01810, // Mongolian
    0x01946, // Limbu
    0x019D0, // New Tai Lue
    0x01A80, // Tai Tham Hora
    0x01A90, // Tai Tham Tham
    0x01B50, // Balinese
    0x01BB0, // Sundanese
    0x01C40, // Lepcha
    0x01C50, // Ol Chiki
    0x0A620, // Vai
    0x0A8D0, // Saurashtra
    0x0A900, // Kayah Li
    0x0A9D0, // Javanese
    0x0A9F0, // Myanmar Tai Laing
    0x0AA50, // Cham
    0x0ABF0, // Meetei Mayek
    0x0FF10, // Fullwidth
    0x104A0, // Osmanya
    0x10D30, // Hanifi Rohingya
    0x11066, // Brahmi
    0x110F0, // Sora Sompeng
    0x11136, // Chakma
    0x111D0, // Sharada
    0x112F0, // Khudawadi
    0x11450, // Newa
    0x114D0, // Tirhuta
    0x11650, // Modi
    0x116C0, // Takri
    0x11730, // Ahom
    0x118E0, // Warang Citi
    0x11950, // Dives Akuru
    0x11C50, // Bhaiksuki
    0x11D50, // Masaram Gondi
    0x11DA0, // Gunjala Gondi
    0x11F50, // Kawi
    0x16A60, // Mro
    0x16AC0, // Tangsa
    0x16B50, // Pahawh Hmong
    0x1D7CE, // Mathematical Bold
    0x1D7D8, // Mathematical Double-Struck
    0x1D7E2, // Mathematical Sans-Serif
    0x1D7EC, // Mathematical Sans-Serif Bold
    0x1D7F6, // Mathematical Monospace
    0x1E140, // Nyiakeng Puachue Hmong
    0x1E2F0, // Wancho
    0x1E4F0, // Nag Mundari
    0x1E950, // Adlam
    0x1FBF0, // Segmented
};

static_assert(
    [] {
        for (std::size_t i = 1; i < std::size(digitZeros); ++i) {
            if (digitZeros[i] < digitZeros[i - 1] + 10)
                return false;
        }
        return true;
    }(),
    "the runs of digits are in order and do not overlap");

// A code point decoded from UTF-8 and the bytes it takes.
struct Decoded {
    char32_t codePoint;
    std::size_t length;
};

// Returns the code point whose UTF-8 starts at `at`; a byte that starts no well-formed sequence
// (a stray continuation byte, a sequence cut short, an overlong form, a surrogate, beyond
// U+10FFFF) is one byte of U+FFFD, which is no digit.
Decoded decodeAt(std::string_view text, std::size_t at) {
    constexpr Decoded invalid{0xFFFD, 1};
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return {lead, 1};
    std::size_t length = 0;
    char32_t codePoint = 0;
    char32_t smallest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1Fu;
        smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0Fu;
        smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07u;
        smallest = 0x10000;
    } else {
        return invalid;
    }
    if (text.size() - at < length)
        return invalid;
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(at + i);
        if ((next & 0xC0u) != 0x80u)
            return invalid;
        codePoint = (codePoint << 6) | (next & 0x3Fu);
    }
    if (codePoint < smallest || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return invalid;
    return {codePoint, length};
}

// The value of the character that starts at `at` as a digit (-1 for none), and its bytes.
struct Digit {
    int value;
    std::size_t length;
};

Digit digitAt(std::string_view text, std::size_t at) {
    const char c = text[at];
    if (c >= '0' && c <= '9')
        return {c - '0', 1};
    if (static_cast<unsigned char>(c) < 0x80)
        return {-1, 1};
    const Decoded decoded = decodeAt(text, at);
    return {decimalDigitValue(decoded.codePoint), decoded.length};
}

// Returns the index of the first non-digit at or after `from`.
std::size_t skipDigits(std::string_view text, std::size_t from) {
    while (from < text.size()) {
        const Digit digit = digitAt(text, from);
        if (digit.value < 0)
            break;
        from += digit.length;
    }
    return from;
}

// Returns a number that numberAtStart found with each of its digits as the ASCII digit of the
// same value.
std::string withAsciiDigits(std::string_view number) {
    std::string ascii;
    ascii.reserve(number.size());
    for (std::size_t at = 0; at < number.size();) {
        const Digit digit = digitAt(number, at);
        ascii += digit.value >= 0 ? static_cast<char>('0' + digit.value) : number[at];
        at += digit.length;
    }
    return ascii;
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
    // The matched text, its digits in ASCII, is a complete number in C syntax, so the conversion
    // reads all of it and rounds correctly; out-of-range values come back as infinity or as zero
    // or a denormal. A number written in ASCII alone is converted as it stands.
    const bool ascii = std::all_of(found.begin(), found.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return ascii ? decimalToDouble(found) : decimalToDouble(withAsciiDigits(found));
}

int decimalDigitValue(char32_t codePoint) {
    const auto after = std::upper_bound(std::begin(digitZeros), std::end(digitZeros), codePoint);
    if (after == std::begin(digitZeros))
        return -1;
    const char32_t offset = codePoint - *(after - 1);
    return offset < 10 ? static_cast<int>(offset) : -1;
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
