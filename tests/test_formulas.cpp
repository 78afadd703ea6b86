#include "calc/formulas.h"
#include "calculator_facts.h"
#include "calculators.h"
#include "runtime/error.h"
#include "runtime/floatstatus.h"
#include "runtime/numbers.h"

#include <QTest>

#include <algorithm>
#include <cfenv>
#include <string>

using calc::Integer;
using runtime::ErrorKind;
using runtime::RuntimeError;
using runtime::Variant;

namespace {

// Returns the printed result of a formula of the list for inputs a, b and c, of which it takes
// the first one, two or three.
std::string evaluated(const forms::Formula &formula, const Variant &pi, int a, int b, int c) {
    const forms::Inputs in{static_cast<Integer>(a), static_cast<Integer>(b),
                           static_cast<Integer>(c)};
    return runtime::numberText(formula.evaluate(pi, in));
}

QByteArray bytes(std::string_view text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

class TestFormulas : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { runtime::clearFloatStatus(); }

    void piValueText();
    void quotientsAreDividedAtRunTime();

    void integerInput_data();
    void integerInput();

    void worked_data();
    void worked();

    void overflow_data();
    void overflow();

    void floatStatusTested_data();
    void floatStatusTested();
};

void TestFormulas::piValueText() {
    const Variant pi = calc::piValue();
    QVERIFY(!pi.isInteger());
    QCOMPARE(runtime::numberText(pi), std::string("3.142857142857143"));
}

void TestFormulas::quotientsAreDividedAtRunTime() {
    // A quotient folded by the compiler is rounded to nearest whatever the rounding mode; one
    // divided while the program runs follows the mode. 22/7 and 1/3 are inexact, so rounding up
    // and rounding down give two neighbouring doubles. (Each is taken inside a call: the compiler
    // may move a division it can see across the rounding-mode change.)
    const auto inMode = [](int mode, auto compute) {
        std::fesetround(mode);
        const double value = compute();
        std::fesetround(FE_TONEAREST);
        return value;
    };
    const auto pi = [] { return calc::piValue().toDouble(); };
    // One third of the product 1 x 1: the quotient itself.
    const auto third = [] { return calc::pyramidVolume(1, 1); };
    QVERIFY(inMode(FE_UPWARD, pi) > inMode(FE_DOWNWARD, pi));
    QVERIFY(inMode(FE_UPWARD, third) > inMode(FE_DOWNWARD, third));
    QCOMPARE(inMode(FE_TONEAREST, pi), 22.0 / 7.0);
}

void TestFormulas::integerInput_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("note");

    QTest::newRow("whole number") << QByteArray("7") << true << 7 << "";
    QTest::newRow("blank text reads zero") << QByteArray("") << true << 0 << "";
    // No note where the text, blanks aside, is that whole number, however it is written.
    QTest::newRow("blanks around") << QByteArray(" 7 ") << true << 7 << "";
    QTest::newRow("plus sign") << QByteArray("+7") << true << 7 << "";
    QTest::newRow("leading zero") << QByteArray("07") << true << 7 << "";
    QTest::newRow("zero fraction") << QByteArray("7.0") << true << 7 << "";
    QTest::newRow("exponent") << QByteArray("1e3") << true << 1000 << "";
    QTest::newRow("negative zero") << QByteArray("-0") << true << 0 << "";
    QTest::newRow("underflowing exponent reads zero") << QByteArray("1e-400") << true << 0 << "";
    // Every other text is noted as typed, blanks around it removed.
    QTest::newRow("letters read zero") << QByteArray("abc") << true << 0 << "abc was read as 0";
    QTest::newRow("letters after a whole number")
        << QByteArray("12abc") << true << 12 << "12abc was read as 12";
    QTest::newRow("thousands separator")
        << QByteArray("1,000") << true << 1 << "1,000 was read as 1";
    QTest::newRow("decimal comma") << QByteArray("7,6") << true << 7 << "7,6 was read as 7";
    QTest::newRow("half rounds down to even")
        << QByteArray(" 2.5") << true << 2 << "2.5 was read as 2";
    QTest::newRow("half rounds up to even")
        << QByteArray("3.5") << true << 4 << "3.5 was read as 4";
    QTest::newRow("note shows the text as typed")
        << QByteArray("2.50") << true << 2 << "2.50 was read as 2";
    QTest::newRow("fraction rounds up") << QByteArray("7.6") << true << 8 << "7.6 was read as 8";
    QTest::newRow("largest") << QByteArray("32767") << true << 32767 << "";
    QTest::newRow("smallest minus half stays inside")
        << QByteArray("-32768.5") << true << -32768 << "-32768.5 was read as -32768";
    QTest::newRow("largest plus half is out of range") << QByteArray("32767.5") << false << 0 << "";
    QTest::newRow("too large") << QByteArray("40000") << false << 0 << "";
    QTest::newRow("overflowing exponent") << QByteArray("1e400") << false << 0 << "";
    // Digits of every script are read as their values, so a number typed in them is read whole
    // and needs no note; the rest is noted as above.
    QTest::newRow("Arabic-Indic digits") << QByteArray("١٢") << true << 12 << "";
    QTest::newRow("Persian digits") << QByteArray("۱۲") << true << 12 << "";
    QTest::newRow("scripts mixed") << QByteArray("1۲") << true << 12 << "";
    QTest::newRow("Devanagari with blanks and sign") << QByteArray(" -४२ ") << true << -42 << "";
    QTest::newRow("full-width zero fraction") << QByteArray("７.０") << true << 7 << "";
    QTest::newRow("digits outside the basic plane") << QByteArray("𝟕") << true << 7 << "";
    QTest::newRow("Bengali half rounds to even")
        << QByteArray("২.৫") << true << 2 << "২.৫ was read as 2";
    QTest::newRow("Arabic decimal separator")
        << QByteArray("٣٫٥") << true << 3 << "٣٫٥ was read as 3";
    QTest::newRow("Persian digits then letters")
        << QByteArray("۱۲abc") << true << 12 << "۱۲abc was read as 12";
    QTest::newRow("AZERTY number row without Shift")
        << QByteArray("&é") << true << 0 << "&é was read as 0";
    QTest::newRow("Persian largest") << QByteArray("۳۲۷۶۷") << true << 32767 << "";
    QTest::newRow("Arabic-Indic too large") << QByteArray("٤٠٠٠٠") << false << 0 << "";
}

void TestFormulas::integerInput() {
    QFETCH(QByteArray, text);
    QFETCH(bool, fits);
    QFETCH(int, expected);
    QFETCH(QString, note);

    // A box as the reading sees one: its text, its own overflow error, and its reading note.
    struct Overflowed {
        double number;
    };
    struct Box {
        std::string text;
        std::string *note;
        std::string Text() const { return text; }
        [[noreturn]] void RaiseOverflow(double number) const { throw Overflowed{number}; }
        void SetReadingNote(std::string_view newNote) const { *note = newNote; }
    };
    std::string shown = "<never set>";
    // A flag left over from earlier must not outlive a successful read.
    QCOMPARE(std::feraiseexcept(FE_OVERFLOW), 0);
    try {
        const Integer value = calc::integerInput(Box{text.toStdString(), &shown});
        QVERIFY2(fits, "no overflow raised");
        QCOMPARE(int{value}, expected);
        QCOMPARE(std::fetestexcept(FE_ALL_EXCEPT), 0);
        QCOMPARE(QString::fromStdString(shown), note);
    } catch (const Overflowed &overflow) {
        QVERIFY2(!fits, "the box's overflow raised for a number that fits");
        QCOMPARE(shown, "<never set>");
        // The report tells the number as it was read.
        QCOMPARE(overflow.number, runtime::numberFromText(text.toStdString()));
    }
}

void TestFormulas::worked_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("c");
    QTest::addColumn<QByteArray>("expected");

    for (const facts::CalculatorFacts &entry : facts::calculators) {
        for (const facts::FormulaFacts &formula : entry.formulas) {
            const QString name =
                QString::fromStdString(facts::formulaName(entry.window, formula.option));
            for (const facts::Worked &row : formula.worked)
                QTest::newRow(row.name.data())
                    << name << row.inputs[0] << row.inputs[1] << row.inputs[2] << bytes(row.result);
        }
    }
    const std::string lacking = facts::lacking({facts::Fact::Worked});
    QVERIFY2(lacking.empty(), lacking.c_str());
}

void TestFormulas::worked() {
    QFETCH(QString, formula);
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, c);
    QFETCH(QByteArray, expected);

    const forms::Formula *evaluate = testing::formulaNamed(formula);
    QVERIFY2(evaluate, qPrintable("no formula " + formula + " in the list"));
    const std::string result = evaluated(*evaluate, calc::piValue(), a, b, c);
    QCOMPARE(QByteArray::fromStdString(result), expected);
}

void TestFormulas::overflow_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("c");
    QTest::addColumn<QByteArray>("operation");

    for (const facts::CalculatorFacts &entry : facts::calculators) {
        for (const facts::StepFacts &step : entry.steps) {
            for (const facts::Overflow &row : step.overflows)
                QTest::newRow(row.name.data())
                    << testing::fromView(entry.window) << row.inputs[0] << row.inputs[1]
                    << row.inputs[2] << bytes(step.step);
        }
    }
    // Every checked step of the list has rows.
    const std::string lacking = facts::lacking({facts::Fact::Steps});
    QVERIFY2(lacking.empty(), lacking.c_str());
}

void TestFormulas::overflow() {
    QFETCH(QString, window);
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, c);
    QFETCH(QByteArray, operation);

    // The step overflows in the window's formula, or in one of those its options choose.
    QStringList raised;
    for (const QString &name : testing::formulaNames()) {
        if (name != window && !name.startsWith(window + '/'))
            continue;
        try {
            const std::string result =
                evaluated(*testing::formulaNamed(name), calc::piValue(), a, b, c);
            raised.append(name + ": the result " + QString::fromStdString(result));
        } catch (const RuntimeError &error) {
            QCOMPARE(error.kind(), ErrorKind::StepOverflow);
            raised.append(name + ": " + QString::fromStdString(error.operation()));
        }
    }
    const QString named = QStringLiteral(": ") + QString::fromLatin1(operation);
    QVERIFY2(std::any_of(raised.begin(), raised.end(),
                         [&](const QString &outcome) { return outcome.endsWith(named); }),
             qPrintable(raised.join(QStringLiteral("; "))));
}

void TestFormulas::floatStatusTested_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QByteArray>("operation");

    // Every formula has a row: the step its first float-status test guards, or "" for a formula
    // that tests no float status of its own.
    for (const facts::CalculatorFacts &entry : facts::calculators) {
        for (const facts::FormulaFacts &formula : entry.formulas) {
            const std::string name = facts::formulaName(entry.window, formula.option);
            QTest::newRow(name.c_str())
                << QString::fromStdString(name) << bytes(formula.floatStatus.value_or("<none>"));
        }
    }
    const std::string lacking = facts::lacking({facts::Fact::FloatStatus});
    QVERIFY2(lacking.empty(), lacking.c_str());
}

void TestFormulas::floatStatusTested() {
    QFETCH(QString, formula);
    QFETCH(QByteArray, operation);

    // An overflow flag already set is reported by the formula's first float-status test, which
    // names the step it guards; a formula with no test of its own leaves it to the next control
    // call, which clears it.
    const forms::Formula *evaluate = testing::formulaNamed(formula);
    QVERIFY2(evaluate, qPrintable("no formula " + formula + " in the list"));
    const Variant pi = calc::piValue();
    QCOMPARE(std::feraiseexcept(FE_OVERFLOW), 0);
    try {
        const std::string result = evaluated(*evaluate, pi, 1, 2, 3);
        QVERIFY2(operation.isEmpty(), ("no float error raised; the result was " + result).c_str());
    } catch (const RuntimeError &error) {
        QCOMPARE(error.kind(), ErrorKind::FloatError);
        QCOMPARE(QByteArray::fromStdString(error.operation()), operation);
    }

    runtime::clearFloatStatus();
    QCOMPARE(std::feraiseexcept(FE_OVERFLOW), 0);
    QVERIFY_THROWS_EXCEPTION(RuntimeError, calc::piValue());
}

QTEST_APPLESS_MAIN(TestFormulas)
#include "test_formulas.moc"
