/*
 * Tests the runtime's number rules: reading a number from the start of UTF-8 text written with the
 * decimal digits of any script, rounding to a 16-bit integer, checked 16-bit arithmetic that
 * raises named overflows, power, the text of doubles and integers, error reports, Variant
 * arithmetic that widens to double, and the check of floating-point status flags. Most tests are
 * data-driven: a _data function adds rows, and the test of the same name checks one fetched row at
 * a time. init clears the float status before each test, so flags left by one never reach the
 * next. Doubles are compared with sameDouble, exactly and by the sign of zero.
 */
#include "runtime/error.h"
#include "runtime/floatstatus.h"
#include "runtime/numbers.h"
#include "runtime/variant.h"

#include <QChar>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <cfenv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using runtime::ErrorKind;
using runtime::RuntimeError;
using runtime::Variant;

// Registers ErrorKind so it can serve as a QTest data column in errorReport_data and
// raiseFunctions_data.
Q_DECLARE_METATYPE(runtime::ErrorKind)

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// Views the bytes without copying, with the byte count and not a terminator as the length; the
// view is valid only while bytes lives, so callers pass it straight to the function under test.
std::string_view view(const QByteArray &bytes) {
    return std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QByteArray repeated(char c, int count) {
    return QByteArray(count, c);
}

// Exact comparison, zeros by their sign too; two NaNs count as the same.
bool sameDouble(double a, double b) {
    // Example: 0.0 and -0.0 are equal under == but differ in signbit, so they count as different
    // here, while NaN, which is unequal to itself, still matches NaN.
    return (a == b && std::signbit(a) == std::signbit(b)) || (std::isnan(a) && std::isnan(b));
}

QByteArray describe(double value) {
    // Seventeen significant digits are enough to tell any two doubles apart, so failure messages
    // show the exact values.
    return QByteArray::number(value, 'g', 17);
}

// The checked 16-bit operations that checkedArithmetic drives from a single table.
enum class Op { Add, Subtract, Multiply };

// Hands the operands to the matching runtime check, which either returns the 16-bit result or
// throws a RuntimeError carrying the step.
std::int16_t apply(Op op, std::int16_t a, std::int16_t b, const runtime::Step &step) {
    switch (op) {
    case Op::Add:
        return runtime::checkedAdd(a, b, step);
    case Op::Subtract:
        return runtime::checkedSubtract(a, b, step);
    case Op::Multiply:
        return runtime::checkedMultiply(a, b, step);
    }
    // Reached only for a value outside the three enumerators.
    return 0;
}

// Builds an integer Variant or a double Variant; the integer rows hold whole numbers from -32768
// to 32767, so the cast keeps their value.
Variant makeVariant(bool isInteger, double value) {
    if (isInteger)
        return Variant(static_cast<std::int16_t>(value));
    return Variant(value);
}

QString codePointName(char32_t c) {
    // Pads to at least four upper-case hex digits, so 0x660 gives U+0660 and 0x1D7CF gives
    // U+1D7CF.
    return QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
}

// Returns every code point that decimalDigitValue takes for a zero: the first of each run of ten.
const std::vector<char32_t> &digitZeros() {
    // Computed once, on first use, and shared by every row, because the scan over all 0x110000
    // code points would otherwise run again for each row.
    static const std::vector<char32_t> zeros = [] {
        std::vector<char32_t> found;
        // 0x110000 fits in char32_t, so the loop stops there without wrapping.
        for (char32_t c = 0; c <= 0x10FFFF; ++c) {
            if (runtime::decimalDigitValue(c) == 0)
                found.push_back(c);
        }
        return found;
    }();
    return zeros;
}

// Returns `text` with each ASCII digit written as the digit of the same value of the run that
// starts at `zero`, in UTF-8.
QByteArray inScript(const QByteArray &text, char32_t zero) {
    QByteArray written;
    for (const char c : text) {
        // Every byte that is not an ASCII digit, including each byte of a multi-byte character, is
        // copied unchanged, so the text around the digits stays valid UTF-8.
        if (c < '0' || c > '9') {
            written += c;
            continue;
        }
        // A digit becomes zero plus its value: with zero at 0x660, the byte '3' gives code point
        // 0x663.
        const char32_t digit = zero + char32_t(c - '0');
        // fromUcs4 followed by toUtf8 writes the one to four bytes that the code point needs.
        written += QString::fromUcs4(&digit, 1).toUtf8();
    }
    return written;
}

} // namespace

// Registers Op so it can serve as the checkedArithmetic data column.
Q_DECLARE_METATYPE(Op)

class TestNumbers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test function, so status flags raised by an earlier test cannot make
    // testFloatStatus throw here.
    void init() { runtime::clearFloatStatus(); }

    void numberFromText_data();
    void numberFromText();
    void numberFromTextIgnoresTheLocale();
    void numberFromTextOnLongText_data();
    void numberFromTextOnLongText();
    void numberFromTextInEveryScript_data();
    void numberFromTextInEveryScript();
    void decimalDigitsAreQtsDigits();
    void decimalDigitsAreUnicodeDataDigits();

    void rounding_data();
    void rounding();

    void checkedArithmetic_data();
    void checkedArithmetic();

    void power_data();
    void power();

    void doubleText_data();
    void doubleText();
    void extremeDoubleTextReadsBack_data();
    void extremeDoubleTextReadsBack();
    void integerText_data();
    void integerText();

    void errorReport_data();
    void errorReport();
    void stepOverflowWords_data();
    void stepOverflowWords();
    void raiseFunctions_data();
    void raiseFunctions();

    void variantArithmetic_data();
    void variantArithmetic();

    void floatStatus_data();
    void floatStatus();
    void clearingForgetsFlags();
};

// The rows of texts in ASCII alone, each with the number read from it.
static void addAsciiReadingRows() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<double>("expected");

    QTest::newRow("plain integer") << QByteArray("7") << 7.0;
    QTest::newRow("trailing letters ignored") << QByteArray("12abc") << 12.0;
    QTest::newRow("letters only give zero") << QByteArray("abc") << 0.0;
    QTest::newRow("empty text gives zero") << QByteArray("") << 0.0;
    QTest::newRow("blanks around a plus sign") << QByteArray(" +7 ") << 7.0;
    QTest::newRow("tab CR LF skipped at start") << QByteArray("\t\r\n 7") << 7.0;
    // Only space, tab, CR and LF are skipped at the start; a vertical tab stops the reading before
    // any digit, giving 0.
    QTest::newRow("vertical tab is not a blank") << QByteArray("\v7") << 0.0;
    QTest::newRow("no-break space is not a blank") << QByteArray("\xC2\xA0"
                                                                 "7")
                                                   << 0.0;
    QTest::newRow("blank after the sign ends the number") << QByteArray("- 7") << 0.0;
    QTest::newRow("second number after a blank ignored") << QByteArray("1 2") << 1.0;
    QTest::newRow("negative fraction") << QByteArray("-2.5") << -2.5;
    QTest::newRow("fraction without integer part") << QByteArray(".5") << 0.5;
    QTest::newRow("point without fraction") << QByteArray("5.") << 5.0;
    QTest::newRow("signed fraction without integer part") << QByteArray("+.5e1") << 5.0;
    QTest::newRow("point alone is no number") << QByteArray(".") << 0.0;
    QTest::newRow("sign and point alone is no number") << QByteArray("-.") << 0.0;
    QTest::newRow("point then exponent is no number") << QByteArray(".e1") << 0.0;
    QTest::newRow("second point ends the number") << QByteArray("1.2.3") << 1.2;
    QTest::newRow("exponent") << QByteArray("1e2") << 100.0;
    QTest::newRow("capital exponent with sign") << QByteArray("1E+2") << 100.0;
    QTest::newRow("negative exponent") << QByteArray("25e-1") << 2.5;
    QTest::newRow("exponent after bare point") << QByteArray("5.e1") << 50.0;
    QTest::newRow("letter e without digits ignored") << QByteArray("1e") << 1.0;
    QTest::newRow("exponent sign without digits ignored") << QByteArray("1e+") << 1.0;
    QTest::newRow("exponent letter then text ignored") << QByteArray("3ex") << 3.0;
    QTest::newRow("hexadecimal prefix not read") << QByteArray("0x10") << 0.0;
    QTest::newRow("comma ends the number") << QByteArray("1,5") << 1.0;
    QTest::newRow("infinity word not read") << QByteArray("inf") << 0.0;
    QTest::newRow("nan word not read") << QByteArray("nan") << 0.0;
    QTest::newRow("decimal fraction correctly rounded") << QByteArray("0.1") << 0.1;
    // 2^53 + 1 lies exactly halfway between two doubles, and the even one, 2^53, wins.
    QTest::newRow("halfway integer rounds to even")
        << QByteArray("9007199254740993") << 9007199254740992.0;
    QTest::newRow("too large gives infinity") << QByteArray("1e400") << infinity;
    QTest::newRow("too large negative gives minus infinity") << QByteArray("-1e400") << -infinity;
    QTest::newRow("too small gives zero") << QByteArray("1e-400") << 0.0;
    QTest::newRow("too small negative gives minus zero") << QByteArray("-1e-400") << -0.0;
    // 1e400 times 1e-5 is 1e395, still beyond the largest double, so the result is infinity.
    QTest::newRow("many digits before a negative exponent overflow")
        << QByteArray("1" + QByteArray(400, '0') + "e-5") << infinity;
    // The digits give 1e-401, and times 1e5 that is 1e-396, which is below the smallest denormal,
    // so the text reads as 0.
    QTest::newRow("zeros after the point before a positive exponent underflow")
        << QByteArray("0." + QByteArray(400, '0') + "1e5") << 0.0;
    // The smallest denormal is about 4.94e-324, and half of it is about 2.4703e-324; this text
    // lies just below that half, so it rounds to zero.
    QTest::newRow("below half the smallest denormal gives zero") << QByteArray("2.47e-324") << 0.0;
    QTest::newRow("largest double")
        << QByteArray("1.7976931348623157e308") << std::numeric_limits<double>::max();
    QTest::newRow("just beyond the largest double rounds to infinity")
        << QByteArray("1.7976931348623159e308") << infinity;
    QTest::newRow("smallest denormal kept")
        << QByteArray("4.9406564584124654e-324") << std::numeric_limits<double>::denorm_min();
}

// Adds non-ASCII rows to the ASCII ones: digits of several scripts and planes, separators of other
// scripts, digit-like characters that are not decimal digits, and malformed UTF-8, where a bad
// sequence ends the number like any other non-digit.
void TestNumbers::numberFromText_data() {
    addAsciiReadingRows();
    // The decimal digits of every script count as their values; the rest of the rule is as above.
    QTest::newRow("Arabic-Indic digits") << QByteArray("١٢") << 12.0;
    QTest::newRow("Persian digits") << QByteArray("۱۲") << 12.0;
    QTest::newRow("scripts mixed in one number") << QByteArray("1۲") << 12.0;
    QTest::newRow("Devanagari fraction") << QByteArray("३.५") << 3.5;
    QTest::newRow("full-width with sign and exponent") << QByteArray("-７e２") << -700.0;
    QTest::newRow("an exponent in another script") << QByteArray("1E+٣") << 1000.0;
    QTest::newRow("blanks around Thai digits") << QByteArray(" \t๔๒ ") << 42.0;
    QTest::newRow("digits outside the basic plane") << QByteArray("𝟏𝟐") << 12.0;
    QTest::newRow("Adlam digits") << QByteArray("𞥑𞥒") << 12.0;
    QTest::newRow("Kawi digits, new in Unicode 15.0")
        << QByteArray("\xF0\x91\xBD\x91\xF0\x91\xBD\x92") << 12.0;
    QTest::newRow("the last digit of a run") << QByteArray("٩") << 9.0;
    QTest::newRow("the character after a run is no digit") << QByteArray("٩٪") << 9.0;
    QTest::newRow("Arabic decimal separator ends the number") << QByteArray("٣٫٥") << 3.0;
    QTest::newRow("Arabic thousands separator ends the number") << QByteArray("١٬٠٠٠") << 1.0;
    QTest::newRow("superscript two is no decimal digit") << QByteArray("²") << 0.0;
    QTest::newRow("circled one is no decimal digit") << QByteArray("①") << 0.0;
    QTest::newRow("Roman numeral is no decimal digit") << QByteArray("Ⅻ") << 0.0;
    QTest::newRow("Arabic-Indic halfway integer rounds to even")
        << QByteArray("٩٠٠٧١٩٩٢٥٤٧٤٠٩٩٣") << 9007199254740992.0;
    QTest::newRow("Persian too large gives infinity") << QByteArray("۱e۴۰۰") << infinity;
    QTest::newRow("overlong form of a digit is none") << QByteArray("\xC0\xB1") << 0.0;
    QTest::newRow("cut-off digit ends the number") << QByteArray("1\xD9") << 1.0;
    QTest::newRow("stray continuation byte ends the number") << QByteArray("1\xA1") << 1.0;
    QTest::newRow("surrogate is no digit") << QByteArray("\xED\xA0\x80") << 0.0;
}

// Reads through view, so the byte count bounds the text.
void TestNumbers::numberFromText() {
    QFETCH(QByteArray, text);
    QFETCH(double, expected);

    const double actual = runtime::numberFromText(view(text));
    QVERIFY2(sameDouble(actual, expected), describe(actual) + " != " + describe(expected));
}

void TestNumbers::numberFromTextIgnoresTheLocale() {
    // Copied into a string because the pointer that setlocale returns may be overwritten by the
    // next setlocale call.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    const char *found = nullptr;
    // Tries common names of locales whose decimal separator is a comma and uses the first one that
    // is installed.
    for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE"}) {
        if (std::setlocale(LC_ALL, name)) {
            found = name;
            break;
        }
    }
    if (!found)
        QSKIP("no locale with a decimal comma is installed");

    const double withPoint = runtime::numberFromText("1.5");
    const double withComma = runtime::numberFromText("1,5");
    // Restored before the checks, because a failing QCOMPARE returns at once and would leave the
    // locale changed for later tests.
    std::setlocale(LC_ALL, previous.c_str());
    QCOMPARE(withPoint, 1.5);
    // A reader that followed the C locale would take 1,5 as 1.5 here; the program's reader stops
    // at the comma.
    QCOMPARE(withComma, 1.0);
}

void TestNumbers::numberFromTextOnLongText_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<double>("expected");

    // Every text below is exactly this many bytes long.
    const int length = 100000;
    QTest::newRow("all digits overflow to infinity") << repeated('7', length) << infinity;
    QTest::newRow("no digits at all") << repeated('x', length) << 0.0;
    QTest::newRow("blanks then a digit") << repeated(' ', length - 1) + "7" << 7.0;
    QTest::newRow("leading zeros then a digit") << repeated('0', length - 1) + "7" << 7.0;
    // "0." followed by 99998 threes must round to the same double as 1/3.
    QTest::newRow("long fraction rounds correctly")
        << "0." + repeated('3', length - 2) << 1.0 / 3.0;
    QTest::newRow("tiny long fraction underflows") << "0." + repeated('0', length - 3) + "1" << 0.0;
    // The exponent has 99998 nines, far too many for any integer type, and the result must still
    // be infinity.
    QTest::newRow("huge exponent") << "1e" + repeated('9', length - 2) << infinity;
    QTest::newRow("huge negative exponent") << "1e-" + repeated('9', length - 3) << 0.0;
    QTest::newRow("digits then letters") << "12" + repeated('a', length - 2) << 12.0;
}

void TestNumbers::numberFromTextOnLongText() {
    QFETCH(QByteArray, text);
    QFETCH(double, expected);

    QElapsedTimer timer;
    timer.start();
    // Only the call itself is timed, not the building of the row.
    const double actual = runtime::numberFromText(view(text));
    const qint64 elapsed = timer.elapsed();

    QVERIFY2(sameDouble(actual, expected), describe(actual) + " != " + describe(expected));
    // A linear scan takes well under a millisecond; anything quadratic takes seconds.
    QVERIFY2(elapsed < 1000, QByteArray::number(elapsed) + " ms");
}

// Reuses only the ASCII rows, because the non-ASCII rows are already written in other scripts.
void TestNumbers::numberFromTextInEveryScript_data() {
    addAsciiReadingRows();
}

// Every ASCII text of the rows above, its digits written in any script, reads as the same
// number, and the same part of it is the number.
void TestNumbers::numberFromTextInEveryScript() {
    QFETCH(QByteArray, text);
    QFETCH(double, expected);

    QCOMPARE(digitZeros().size(), std::size_t(68)); // Unicode 15.0's runs of ten
    // Taken once from the ASCII text; inScript rewrites it for each script, and it is then
    // compared with what numberAtStart finds in the rewritten text, so both must cover the same
    // characters.
    const QByteArray number(runtime::numberAtStart(view(text)).data(),
                            qsizetype(runtime::numberAtStart(view(text)).size()));
    for (const char32_t zero : digitZeros()) {
        // Only ASCII digits change, so signs, points, exponent letters and blanks keep their role;
        // "-2.5" keeps its '-' and '.' around two digits of the script.
        const QByteArray written = inScript(text, zero);
        const double actual = runtime::numberFromText(view(written));
        QVERIFY2(sameDouble(actual, expected),
                 qPrintable(codePointName(zero) + QStringLiteral(": ") + describe(actual)));
        const std::string_view found = runtime::numberAtStart(view(written));
        QVERIFY2(QByteArray(found.data(), qsizetype(found.size())) == inScript(number, zero),
                 qPrintable(codePointName(zero)));
    }
}

// Where Qt's Unicode data and the program's table are of a version both know, they name the same
// decimal digits with the same values. The table is of Unicode 15.0: a Qt of an older Unicode
// (Debian 12's Qt 6.4 has 14.0) does not know its newest digits, and a Qt of a newer one knows
// digits the table does not have; neither counts against it. A run missing from the table that
// Qt dates to 15.0 or before does.
void TestNumbers::decimalDigitsAreQtsDigits() {
    // Stops the build if the table's version changes, because the enumerator below is right only
    // for 15.0.
    static_assert(runtime::digitsUnicodeVersion.major == 15 &&
                      runtime::digitsUnicodeVersion.minor == 0,
                  "the table's version below is QChar's enumerator for Unicode 15.0");
    // QChar numbers the versions in order; 15.0 follows 14.0, the newest that Qt 6.4 names.
    const int table = QChar::Unicode_14_0 + 1;
    // True when this Qt's Unicode is at least as new as the table's; only then is a table digit
    // that Qt lacks a real disagreement.
    const bool qtKnowsTheTable = QChar::currentUnicodeVersion() >= table;
    QStringList disagree;
    int newerThanQt = 0;
    int newerThanTable = 0;
    int agreed = 0;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        const int ours = runtime::decimalDigitValue(c);
        const bool qtDigit = QChar::category(c) == QChar::Number_DecimalDigit;
        const int qts = qtDigit ? QChar::digitValue(c) : -1;
        const int age = QChar::unicodeVersion(c);
        // Equal values, including -1 on both sides, are agreement; agreed counts only actual
        // digits.
        if (ours == qts) {
            agreed += ours >= 0;
            continue;
        }
        // A table digit that this older Qt sees as unassigned is counted as newer than Qt; a Qt
        // digit whose age is after the table's version is counted as newer than the table; any
        // other mismatch is a disagreement.
        if (ours >= 0 && !qtDigit && age == QChar::Unicode_Unassigned && !qtKnowsTheTable)
            ++newerThanQt;
        else if (ours < 0 && qtDigit && age > table)
            ++newerThanTable;
        else
            disagree.append(
                QStringLiteral("%1 (table %2, Qt %3)").arg(codePointName(c)).arg(ours).arg(qts));
    }
    qInfo("Qt's Unicode is version enumerator %d, the table's %d: %d digits agree, %d of the "
          "table are newer than Qt's Unicode, %d of Qt's newer than the table",
          int(QChar::currentUnicodeVersion()), table, agreed, newerThanQt, newerThanTable);
    // The failure message lists at most the first 20 disagreeing code points.
    QVERIFY2(disagree.isEmpty(), qPrintable(disagree.mid(0, 20).join(QStringLiteral(", "))));
    // Ten digits per run, so 66 runs give 660.
    QVERIFY(agreed >= 660); // Unicode 14.0's 66 runs at least
}

// Where Unicode's own data is installed (Debian package unicode-data), the table holds exactly
// the decimal digits it lists up to the table's version, with their values.
void TestNumbers::decimalDigitsAreUnicodeDataDigits() {
    // Both files are needed: the character data supplies the digits, and the age data leaves out
    // digits newer than the table.
    QFile data(QStringLiteral("/usr/share/unicode/UnicodeData.txt"));
    QFile ages(QStringLiteral("/usr/share/unicode/DerivedAge.txt"));
    if (!data.open(QIODevice::ReadOnly | QIODevice::Text) ||
        !ages.open(QIODevice::ReadOnly | QIODevice::Text))
        QSKIP("no Unicode data in /usr/share/unicode (Debian package unicode-data)");
    // The version each code point came in, from lines as "11F50..11F59 ; 15.0 # ...".
    const auto version = [](int major, int minor) { return major * 100 + minor; };
    const int table =
        version(runtime::digitsUnicodeVersion.major, runtime::digitsUnicodeVersion.minor);
    // Holds the version that each code point listed in the age file came in.
    std::map<char32_t, int> ageOf;
    const QRegularExpression ageLine(
        QStringLiteral("^([0-9A-F]+)(?:\\.\\.([0-9A-F]+))?\\s*;\\s*(\\d+)\\.(\\d+)"));
    int newest = 0;
    while (!ages.atEnd()) {
        const QRegularExpressionMatch m = ageLine.match(QString::fromLatin1(ages.readLine()));
        if (!m.hasMatch())
            continue;
        const char32_t first = m.captured(1).toUInt(nullptr, 16);
        // A line for a single code point has no range end, so last equals first.
        const char32_t last = m.hasCaptured(2) ? m.captured(2).toUInt(nullptr, 16) : first;
        const int age = version(m.captured(3).toInt(), m.captured(4).toInt());
        newest = std::max(newest, age);
        for (char32_t c = first; c <= last; ++c)
            ageOf[c] = age;
    }
    // If the installed data stops before the table's version, some table digits would appear
    // unlisted, so the test is skipped.
    if (newest < table)
        QSKIP("the installed Unicode data is older than the table");
    std::map<char32_t, int> listed;
    while (!data.atEnd()) {
        // UnicodeData.txt separates fields with semicolons: field 0 is the code point, field 2 the
        // general category, and field 6 the decimal digit value.
        const QList<QByteArray> fields = data.readLine().split(';');
        if (fields.size() > 6 && fields[2] == "Nd") {
            const char32_t c = fields[0].toUInt(nullptr, 16);
            // operator[] gives 0 for a code point missing from the age file, so such a digit
            // counts as old enough and is listed.
            if (ageOf[c] <= table)
                listed[c] = fields[6].toInt();
        }
    }
    QStringList disagree;
    // Checks every code point both ways: a table digit missing from the data and a listed digit
    // missing from the table are both reported.
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        const auto entry = listed.find(c);
        const int expected = entry == listed.end() ? -1 : entry->second;
        if (runtime::decimalDigitValue(c) != expected)
            disagree.append(codePointName(c));
    }
    // Unicode 15.0 has 68 runs of ten, the same count that digitZeros checks.
    QCOMPARE(listed.size(), std::size_t(680));
    QVERIFY2(disagree.isEmpty(), qPrintable(disagree.mid(0, 20).join(QStringLiteral(", "))));
}

// Rounding goes to the nearest integer with ties to even, and the result must fit -32768 to 32767.
// Example: 32767.5 ties between 32767 and 32768 and goes to the even 32768, which is out of range,
// while -32768.5 ties between -32769 and -32768 and goes to the even -32768, which fits.
void TestNumbers::rounding_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<int>("expected");

    QTest::newRow("half rounds down to even") << 2.5 << true << 2;
    QTest::newRow("half rounds up to even") << 3.5 << true << 4;
    QTest::newRow("negative half rounds to even") << -2.5 << true << -2;
    QTest::newRow("minus one half rounds to zero") << -0.5 << true << 0;
    QTest::newRow("one half rounds to zero") << 0.5 << true << 0;
    QTest::newRow("below half rounds down") << 7.4 << true << 7;
    QTest::newRow("above half rounds up") << 7.6 << true << 8;
    QTest::newRow("largest integer") << 32767.0 << true << 32767;
    QTest::newRow("just below largest plus half") << 32767.4 << true << 32767;
    QTest::newRow("largest plus half rounds out of range") << 32767.5 << false << 0;
    QTest::newRow("smallest integer") << -32768.0 << true << -32768;
    QTest::newRow("smallest minus half rounds to even inside") << -32768.5 << true << -32768;
    QTest::newRow("smallest minus more than half") << -32768.6 << false << 0;
    QTest::newRow("far out of range") << 40000.0 << false << 0;
    QTest::newRow("huge value") << 1e300 << false << 0;
    QTest::newRow("denormal rounds to zero")
        << std::numeric_limits<double>::denorm_min() << true << 0;
    QTest::newRow("infinity") << infinity << false << 0;
    QTest::newRow("minus infinity") << -infinity << false << 0;
    QTest::newRow("not a number") << notANumber << false << 0;
}

void TestNumbers::rounding() {
    QFETCH(double, value);
    QFETCH(bool, fits);
    QFETCH(int, expected);

    // An empty optional means the rounded value does not fit in 16 bits; the infinity, minus
    // infinity and NaN rows must all give one.
    const std::optional<std::int16_t> rounded = runtime::roundToInteger(value);
    QCOMPARE(rounded.has_value(), fits);
    if (fits)
        QCOMPARE(int{*rounded}, expected);
}

// Edges of the 16-bit range for each operation; a row that does not fit must raise a step
// overflow, not wrap. Example: 128 times 256 is 32768, one past 32767, while -128 times 256 is
// exactly -32768 and fits.
void TestNumbers::checkedArithmetic_data() {
    QTest::addColumn<Op>("op");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<int>("expected");

    QTest::newRow("sum at the top") << Op::Add << 32767 << 0 << true << 32767;
    QTest::newRow("sum of extremes") << Op::Add << -32768 << 32767 << true << -1;
    QTest::newRow("sum one past the top") << Op::Add << 32767 << 1 << false << 0;
    QTest::newRow("sum one past the bottom") << Op::Add << -32768 << -1 << false << 0;
    QTest::newRow("sum of two large") << Op::Add << 20000 << 20000 << false << 0;
    QTest::newRow("difference at the bottom") << Op::Subtract << -1 << 32767 << true << -32768;
    QTest::newRow("difference past the bottom") << Op::Subtract << -2 << 32767 << false << 0;
    QTest::newRow("negating the smallest") << Op::Subtract << 0 << -32768 << false << 0;
    QTest::newRow("difference past the top") << Op::Subtract << 32767 << -1 << false << 0;
    QTest::newRow("product that fits") << Op::Multiply << 181 << 181 << true << 32761;
    QTest::newRow("product one past the top") << Op::Multiply << 128 << 256 << false << 0;
    QTest::newRow("product exactly the bottom") << Op::Multiply << -128 << 256 << true << -32768;
    // +32768 has no 16-bit form, so -32768 times -1 overflows.
    QTest::newRow("smallest times minus one") << Op::Multiply << -32768 << -1 << false << 0;
    QTest::newRow("smallest times zero") << Op::Multiply << -32768 << 0 << true << 0;
    QTest::newRow("negative product") << Op::Multiply << -5 << 7 << true << -35;
}

void TestNumbers::checkedArithmetic() {
    QFETCH(Op, op);
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(bool, fits);
    QFETCH(int, expected);

    // Either the call returns, and then the row must fit and give the expected value, or it
    // throws, and then the row must not fit and the error must be a step overflow carrying the
    // step's name.
    try {
        const std::int16_t result =
            apply(op, static_cast<std::int16_t>(a), static_cast<std::int16_t>(b), {"named step"});
        QVERIFY2(fits, "no overflow raised");
        QCOMPARE(int{result}, expected);
    } catch (const RuntimeError &error) {
        QVERIFY2(!fits, error.what());
        QCOMPARE(error.kind(), ErrorKind::StepOverflow);
        QCOMPARE(error.operation(), std::string("named step"));
    }
}

void TestNumbers::power_data() {
    QTest::addColumn<double>("base");
    QTest::addColumn<double>("exponent");
    QTest::addColumn<double>("expected");

    // Expected values are exact: the square root must match std::sqrt and the square of 22/7 the
    // plain product, bit for bit.
    QTest::newRow("square") << 7.0 << 2.0 << 49.0;
    QTest::newRow("square of negative") << -7.0 << 2.0 << 49.0;
    QTest::newRow("cube of negative") << -3.0 << 3.0 << -27.0;
    QTest::newRow("square of the largest integer") << 32767.0 << 2.0 << 1073676289.0;
    QTest::newRow("zero to the zero") << 0.0 << 0.0 << 1.0;
    QTest::newRow("square root") << 2.0 << 0.5 << std::sqrt(2.0);
    QTest::newRow("square of 22/7") << 22.0 / 7.0 << 2.0 << (22.0 / 7.0) * (22.0 / 7.0);
}

void TestNumbers::power() {
    QFETCH(double, base);
    QFETCH(double, exponent);
    QFETCH(double, expected);

    // Checks the double overload first, then the Variant overload, whose result must be a double
    // even for whole operands.
    const double actual = runtime::power(base, exponent);
    QVERIFY2(sameDouble(actual, expected), describe(actual) + " != " + describe(expected));

    const Variant viaVariant = runtime::power(Variant(base), Variant(exponent));
    QVERIFY(!viaVariant.isInteger());
    QVERIFY(sameDouble(viaVariant.toDouble(), expected));
}

// The text is the shortest decimal that reads back as the same double, in fixed notation without
// an exponent even for 1e21 and 1e-7; both zeros print as 0, and NaN and the infinities print as
// words.
void TestNumbers::doubleText_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("whole number") << 154.0 << QByteArray("154");
    QTest::newRow("one half") << 0.5 << QByteArray("0.5");
    QTest::newRow("seven and a half") << 7.5 << QByteArray("7.5");
    QTest::newRow("negative") << -7.5 << QByteArray("-7.5");
    QTest::newRow("shortest digits of a quotient")
        << 2200.0 / 7.0 << QByteArray("314.2857142857143");
    QTest::newRow("seventeen significant digits")
        << 37.714285714285715 << QByteArray("37.714285714285715");
    QTest::newRow("sixteen significant digits") << 1.0 / 3.0 << QByteArray("0.3333333333333333");
    QTest::newRow("decimal fraction") << 0.1 << QByteArray("0.1");
    QTest::newRow("large with fraction") << 147425775458397.3 << QByteArray("147425775458397.3");
    QTest::newRow("large integer without exponent") << 1e21 << QByteArray("1000000000000000000000");
    QTest::newRow("small without exponent") << 1e-7 << QByteArray("0.0000001");
    QTest::newRow("positive zero") << 0.0 << QByteArray("0");
    QTest::newRow("negative zero") << -0.0 << QByteArray("0");
    QTest::newRow("not a number") << notANumber << QByteArray("NaN");
    QTest::newRow("infinity") << infinity << QByteArray("Infinity");
    QTest::newRow("minus infinity") << -infinity << QByteArray("-Infinity");
}

void TestNumbers::doubleText() {
    QFETCH(double, value);
    QFETCH(QByteArray, expected);

    QCOMPARE(QByteArray::fromStdString(runtime::numberText(value)), expected);
}

void TestNumbers::extremeDoubleTextReadsBack_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("length");

    // Fixed notation at the ends of the range: 309 integer digits, or "0." and 324 decimals.
    QTest::newRow("largest double") << std::numeric_limits<double>::max() << 309;
    // One more character than the largest double, for the minus sign.
    QTest::newRow("smallest negative double") << std::numeric_limits<double>::lowest() << 310;
    QTest::newRow("smallest denormal") << std::numeric_limits<double>::denorm_min() << 326;
    QTest::newRow("smallest normal") << std::numeric_limits<double>::min() << 0;
}

void TestNumbers::extremeDoubleTextReadsBack() {
    QFETCH(double, value);
    QFETCH(int, length);

    // Reading the text back must give the same double, so the fixed notation of extreme values
    // loses nothing.
    const std::string text = runtime::numberText(value);
    QVERIFY(text.find_first_of("eE") == std::string::npos);
    if (length > 0)
        QCOMPARE(static_cast<int>(text.size()), length);
    QVERIFY2(sameDouble(runtime::numberFromText(text), value), text.c_str());
}

void TestNumbers::integerText_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("zero") << 0 << QByteArray("0");
    QTest::newRow("largest") << 32767 << QByteArray("32767");
    QTest::newRow("smallest") << -32768 << QByteArray("-32768");
    QTest::newRow("minus one") << -1 << QByteArray("-1");
}

void TestNumbers::integerText() {
    QFETCH(int, value);
    QFETCH(QByteArray, expected);

    const auto integer = static_cast<std::int16_t>(value);
    // The 16-bit overload and the Variant overload must print the same plain decimal.
    QCOMPARE(QByteArray::fromStdString(runtime::numberText(integer)), expected);
    QCOMPARE(QByteArray::fromStdString(runtime::numberText(Variant(integer))), expected);
}

void TestNumbers::errorReport_data() {
    QTest::addColumn<ErrorKind>("kind");
    QTest::addColumn<QByteArray>("operation");
    QTest::addColumn<QByteArray>("report");

    QTest::newRow("overflow in a step")
        << ErrorKind::StepOverflow << QByteArray("pyramid product B x H")
        << QByteArray("Overflow in pyramid product B x H.");
    QTest::newRow("float error in a step") << ErrorKind::FloatError << QByteArray("constant 1/3")
                                           << QByteArray("Floating-point error in constant 1/3.");
    QTest::newRow("control failure")
        << ErrorKind::ControlFailure << QByteArray("showing the window")
        << QByteArray("Control call failed in showing the window.");
}

// The report is the kind's words, then "in", the operation and a full stop, as the rows show.
void TestNumbers::errorReport() {
    QFETCH(ErrorKind, kind);
    QFETCH(QByteArray, operation);
    QFETCH(QByteArray, report);

    const RuntimeError error(kind, operation.toStdString());
    QCOMPARE(error.kind(), kind);
    QCOMPARE(QByteArray::fromStdString(error.operation()), operation);
    QCOMPARE(QByteArray(error.what()), report);

    // The report survives copying and the object it was read from going away.
    const RuntimeError copy = error;
    QCOMPARE(QByteArray(copy.what()), report);
}

// stepValue names a step's result from its operation word, the captions of the boxes it reads and,
// when present, an earlier step's words; stepOverflowReport places that name in the range
// sentence. Captions are quoted and joined by commas and a final "and", and an earlier step
// follows the boxes unquoted.
void TestNumbers::stepOverflowWords_data() {
    QTest::addColumn<QByteArray>("step");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QByteArray>("earlier"); // as stepValue named it; "" for none
    QTest::addColumn<QByteArray>("report");

    QTest::newRow("two boxes") << QByteArray("product")
                               << QStringList{"Enter base Area", "Enter Height"} << QByteArray()
                               << QByteArray("The product of \"Enter base Area\" and "
                                             "\"Enter Height\" is outside the range -32768 to "
                                             "32767.");
    QTest::newRow("one box") << QByteArray("square") << QStringList{"Enter Radius"} << QByteArray()
                             << QByteArray("The square of \"Enter Radius\" is outside the range "
                                           "-32768 to 32767.");
    QTest::newRow("three boxes")
        << QByteArray("product") << QStringList{"Enter Length", "Enter Width", "Enter Height"}
        << QByteArray()
        << QByteArray("The product of \"Enter Length\", \"Enter Width\" and \"Enter Height\" "
                      "is outside the range -32768 to 32767.");
    QTest::newRow("a box and an earlier step")
        << QByteArray("product") << QStringList{"Enter Height"}
        << QByteArray("the sum of \"Enter Side a\" and \"Enter Side b\"")
        << QByteArray("The product of \"Enter Height\" and the sum of \"Enter Side a\" and "
                      "\"Enter Side b\" is outside the range -32768 to 32767.");
}

void TestNumbers::stepOverflowWords() {
    QFETCH(QByteArray, step);
    QFETCH(QStringList, captions);
    QFETCH(QByteArray, earlier);
    QFETCH(QByteArray, report);

    std::vector<std::string> parts;
    for (const QString &caption : captions)
        parts.push_back(caption.toStdString());
    const std::string value = runtime::stepValue(step.toStdString(), parts, earlier.toStdString());
    QCOMPARE(QByteArray::fromStdString(runtime::stepOverflowReport(value)), report);
}

void TestNumbers::raiseFunctions_data() {
    QTest::addColumn<ErrorKind>("kind");
    QTest::addColumn<QByteArray>("name");

    QTest::newRow("overflow") << ErrorKind::StepOverflow << QByteArray("Overflow");
    QTest::newRow("float error") << ErrorKind::FloatError << QByteArray("Floating-point error");
    QTest::newRow("control failure")
        << ErrorKind::ControlFailure << QByteArray("Control call failed");
}

// The switch has no breaks: each raise call is expected to throw, so a call that returned would
// fall into the next case, which throws a different kind and fails the kind check, and a return
// from the last case reaches QFAIL.
void TestNumbers::raiseFunctions() {
    QFETCH(ErrorKind, kind);
    QFETCH(QByteArray, name);

    try {
        switch (kind) {
        case ErrorKind::InputOverflow:
        case ErrorKind::StepOverflow:
            runtime::raiseOverflow(runtime::Step{"step"});
        case ErrorKind::FloatError:
            runtime::raiseFloatError("step");
        case ErrorKind::ControlFailure:
            runtime::raiseControlFailure("step");
        }
        QFAIL("nothing was raised");
    } catch (const RuntimeError &error) {
        QCOMPARE(error.kind(), kind);
        QCOMPARE(error.operation(), std::string("step"));
        QCOMPARE(QByteArray(error.what()), name + " in step.");
    }
}

// Integer operands give an integer result when it fits; otherwise, or when either operand is a
// double, the result widens to a double and nothing is raised. Example: 32767 + 1 becomes the
// double 32768, while 32767 + -32768 stays the integer -1.
void TestNumbers::variantArithmetic_data() {
    QTest::addColumn<bool>("leftInteger");
    QTest::addColumn<double>("left");
    QTest::addColumn<bool>("rightInteger");
    QTest::addColumn<double>("right");
    QTest::addColumn<bool>("product");
    QTest::addColumn<bool>("resultInteger");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("integer product that fits")
        << true << 181.0 << true << 181.0 << true << true << QByteArray("32761");
    QTest::newRow("integer product too large widens")
        << true << 128.0 << true << 256.0 << true << false << QByteArray("32768");
    QTest::newRow("integer product exactly the bottom")
        << true << -128.0 << true << 256.0 << true << true << QByteArray("-32768");
    // -32768 times -32768 is 1073741824, which a double holds exactly.
    QTest::newRow("largest integer product widens exactly")
        << true << -32768.0 << true << -32768.0 << true << false << QByteArray("1073741824");
    QTest::newRow("integer times double")
        << true << 4.0 << false << 22.0 / 7.0 << true << false << QByteArray("12.571428571428571");
    QTest::newRow("double times integer")
        << false << 22.0 / 7.0 << true << 7.0 << true << false << QByteArray("22");
    QTest::newRow("whole doubles stay double")
        << false << 2.0 << false << 3.0 << true << false << QByteArray("6");
    QTest::newRow("integer sum that fits")
        << true << 32767.0 << true << -32768.0 << false << true << QByteArray("-1");
    QTest::newRow("integer sum too large widens")
        << true << 32767.0 << true << 1.0 << false << false << QByteArray("32768");
    QTest::newRow("integer sum too small widens")
        << true << -32768.0 << true << -1.0 << false << false << QByteArray("-32769");
    QTest::newRow("integer plus double")
        << true << 2.0 << false << 0.5 << false << false << QByteArray("2.5");
    QTest::newRow("double sum") << false << 0.1 << false << 0.2 << false << false
                                << QByteArray("0.30000000000000004");
}

void TestNumbers::variantArithmetic() {
    QFETCH(bool, leftInteger);
    QFETCH(double, left);
    QFETCH(bool, rightInteger);
    QFETCH(double, right);
    QFETCH(bool, product);
    QFETCH(bool, resultInteger);
    QFETCH(QByteArray, text);

    const Variant a = makeVariant(leftInteger, left);
    const Variant b = makeVariant(rightInteger, right);
    // product selects multiplication; otherwise the operands are added.
    const Variant result = product ? a * b : a + b;
    QCOMPARE(result.isInteger(), resultInteger);
    QCOMPARE(QByteArray::fromStdString(runtime::numberText(result)), text);

    // Either way the value is the one double arithmetic gives on these operands.
    const double expected = product ? left * right : left + right;
    QVERIFY(sameDouble(result.toDouble(), expected));
}

// Only overflow, divide by zero and invalid operation make testFloatStatus throw; inexact and
// underflow, alone or together, are ignored, and an ignored flag next to a raising one does not
// stop the throw.
void TestNumbers::floatStatus_data() {
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("raises");

    QTest::newRow("no flags") << 0 << false;
    QTest::newRow("inexact alone is ignored") << FE_INEXACT << false;
    QTest::newRow("underflow alone is ignored") << FE_UNDERFLOW << false;
    QTest::newRow("underflow and inexact are ignored") << (FE_UNDERFLOW | FE_INEXACT) << false;
    QTest::newRow("overflow raises") << FE_OVERFLOW << true;
    QTest::newRow("divide by zero raises") << FE_DIVBYZERO << true;
    QTest::newRow("invalid operation raises") << FE_INVALID << true;
    QTest::newRow("overflow with inexact raises") << (FE_OVERFLOW | FE_INEXACT) << true;
}

void TestNumbers::floatStatus() {
    QFETCH(int, flags);
    QFETCH(bool, raises);

    // feraiseexcept returns 0 when every requested flag was raised, so the row goes on only with
    // its flags really set.
    if (flags != 0)
        QCOMPARE(std::feraiseexcept(flags), 0);
    // The call must throw a FloatError naming the operation exactly when the row's flags include a
    // raising one.
    try {
        runtime::testFloatStatus("constant 4/3");
        QVERIFY2(!raises, "no float error raised");
    } catch (const RuntimeError &error) {
        QVERIFY2(raises, error.what());
        QCOMPARE(error.kind(), ErrorKind::FloatError);
        QCOMPARE(error.operation(), std::string("constant 4/3"));
    }
}

void TestNumbers::clearingForgetsFlags() {
    // Real arithmetic rather than raised flags: an overflowing product and a division by zero.
    volatile double large = 1e308;
    volatile double zero = 0.0;
    // volatile makes each operation run when the test runs, so the hardware sets the flags at that
    // moment rather than the results being worked out ahead of time.
    volatile double product = large * 10.0;
    volatile double quotient = 1.0 / zero;
    QVERIFY(std::isinf(product) && std::isinf(quotient));
    // Before clearing, the flags set by that arithmetic make testFloatStatus throw.
    QVERIFY_THROWS_EXCEPTION(RuntimeError, runtime::testFloatStatus("step"));

    runtime::clearFloatStatus();
    // Every flag is gone, not only the ones that make testFloatStatus throw.
    QCOMPARE(std::fetestexcept(FE_ALL_EXCEPT), 0);
    // Must now return without throwing; an exception here fails the test.
    runtime::testFloatStatus("step");
}

// Runs the tests without creating a QApplication, because none of them needs widgets or an event
// loop.
QTEST_APPLESS_MAIN(TestNumbers)
#include "test_numbers.moc"
