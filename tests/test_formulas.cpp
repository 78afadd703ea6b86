#include "calc/formulas.h"
#include "calculators.h"
#include "runtime/error.h"
#include "runtime/floatstatus.h"
#include "runtime/numbers.h"

#include <QTest>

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

    QStringList covered;
    auto row = [&covered](const char *name, const char *formula, int a, int b, int c,
                          const char *expected) {
        QTest::newRow(name) << QString::fromLatin1(formula) << a << b << c << QByteArray(expected);
        covered.append(QString::fromLatin1(formula));
    };

    // The rows named "order" use inputs where another grouping of the same products would print
    // a different last digit.
    row("triangle 3 5", "frmTriangleArea", 3, 5, 0, "7.5");
    row("triangle 1 1", "frmTriangleArea", 1, 1, 0, "0.5");
    row("triangle 10 7", "frmTriangleArea", 10, 7, 0, "35");
    row("triangle area beyond 16 bits keeps its half", "frmTriangleArea", 255, 257, 0, "32767.5");
    row("triangle area far beyond 16 bits", "frmTriangleArea", 300, 300, 0, "45000");
    row("triangle negative base", "frmTriangleArea", -3, 5, 0, "-7.5");
    row("triangle 2 4", "frmTriangleArea", 2, 4, 0, "4");

    row("circle 7", "frmCircleArea", 7, 0, 0, "154");
    row("circle 10", "frmCircleArea", 10, 0, 0, "314.2857142857143");
    row("circle negative radius", "frmCircleArea", -7, 0, 0, "154");
    row("circle largest radius", "frmCircleArea", 32767, 0, 0, "3374411194");
    row("circle order pi times square", "frmCircleArea", 17, 0, 0, "908.2857142857142");

    row("ellipse 7 2", "frmEllipseArea", 7, 2, 0, "44");
    row("ellipse 3 4", "frmEllipseArea", 3, 4, 0, "37.714285714285715");
    row("ellipse negative axis", "frmEllipseArea", -3, 4, 0, "-37.714285714285715");
    row("ellipse order pi times a then b", "frmEllipseArea", 3, 5, 0, "47.142857142857146");

    row("sphere surface 7", "frmSphereArea", 7, 0, 0, "616");
    row("sphere surface 1", "frmSphereArea", 1, 0, 0, "12.571428571428571");
    row("sphere surface largest radius", "frmSphereArea", 32767, 0, 0, "13497644776");

    row("cylinder sides open 7 10", "frmCylinderArea/optOpen", 7, 10, 0, "440");
    row("cylinder sides open zero height", "frmCylinderArea/optOpen", 7, 0, 0, "0");
    row("cylinder sides open negative radius", "frmCylinderArea/optOpen", -7, 10, 0, "-440");
    row("cylinder sides open order left to right", "frmCylinderArea/optOpen", 3, 5, 0,
        "94.28571428571429");

    row("cylinder one side open 7 10", "frmCylinderArea/optOne", 7, 10, 0, "594");
    row("cylinder one side open zero height", "frmCylinderArea/optOne", 7, 0, 0, "154");
    row("cylinder one side open negative radius", "frmCylinderArea/optOne", -7, 10, 0, "-286");

    row("cylinder closed 7 10", "frmCylinderArea/optClosed", 7, 10, 0, "748");
    row("cylinder closed zero height", "frmCylinderArea/optClosed", 7, 0, 0, "308");
    row("cylinder closed negative radius", "frmCylinderArea/optClosed", -7, 10, 0, "-132");
    row("cylinder closed order bases then side", "frmCylinderArea/optClosed", 1, 12, 0,
        "81.71428571428572");

    row("torus surface 1 3", "frmTorusArea", 1, 3, 0, "79.0204081632653");
    row("torus surface 0 1", "frmTorusArea", 0, 1, 0, "9.877551020408163");
    row("torus surface radii swapped is negative", "frmTorusArea", 3, 1, 0, "-79.0204081632653");
    row("torus surface equal radii print plain zero", "frmTorusArea", 5, 5, 0, "0");
    row("torus surface opposite radii print plain zero", "frmTorusArea", -5, 5, 0, "0");
    row("torus surface order pi squared times difference", "frmTorusArea", 1, 2, 0,
        "29.632653061224488");

    row("sphere volume 3", "frmSphereVol", 3, 0, 0, "113.14285714285712");
    row("sphere volume negative radius", "frmSphereVol", -3, 0, 0, "-113.14285714285712");
    row("sphere volume largest radius", "frmSphereVol", 32767, 0, 0, "147425775458397.3");
    row("sphere volume zero radius", "frmSphereVol", 0, 0, 0, "0");

    row("pyramid 10 3", "frmPyramidVol", 10, 3, 0, "10");
    row("pyramid product just fits", "frmPyramidVol", 181, 181, 0, "10920.333333333332");
    row("pyramid product exactly the bottom", "frmPyramidVol", -128, 256, 0, "-10922.666666666666");
    row("pyramid negative base", "frmPyramidVol", -5, 7, 0, "-11.666666666666666");
    row("pyramid multiplies by one third", "frmPyramidVol", 1, 5, 0, "1.6666666666666665");

    row("ellipsoid 2 3 4", "frmEllipsoidVol", 2, 3, 4, "100.57142857142856");
    row("ellipsoid 3 3 3 matches sphere", "frmEllipsoidVol", 3, 3, 3, "113.14285714285712");
    row("ellipsoid order left to right", "frmEllipsoidVol", 1, 35, 36, "5279.999999999998");

    row("cylinder volume 7 10", "frmCylinderVol", 7, 10, 0, "1540");
    row("cylinder volume order base then height", "frmCylinderVol", 3, 31, 0, "876.8571428571428");

    row("cone 7 3", "frmConeVol", 7, 3, 0, "154");
    row("cone 5 12", "frmConeVol", 5, 12, 0, "314.2857142857143");
    row("cone third applied last", "frmConeVol", 1, 3, 0, "3.142857142857143");

    row("torus volume 5 3", "frmTorusVol", 5, 3, 0, "79.0204081632653");
    row("torus volume radii swapped", "frmTorusVol", 3, 5, 0, "79.0204081632653");
    row("torus volume inner radius zero", "frmTorusVol", 7, 0, 0, "847");
    row("torus volume order left to right", "frmTorusVol", 1, 26, 0, "41670.91836734693");

    const QByteArray lacking = testing::lacking(testing::formulaNames(), covered, "worked rows");
    QVERIFY2(lacking.isEmpty(), lacking.constData());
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
    QTest::addColumn<QString>("formula");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<QByteArray>("operation");

    QStringList covered;
    const auto row = [&covered](const char *name, const char *formula, int a, int b,
                                const char *step) {
        QTest::newRow(name) << QString::fromLatin1(formula) << a << b << QByteArray(step);
        covered.append(QString::fromLatin1(formula) + ' ' + QString::fromLatin1(step));
    };
    row("pyramid product one past the top", "frmPyramidVol", 128, 256, "product");
    row("pyramid product of the smallest", "frmPyramidVol", -32768, -1, "product");
    row("torus sum too large", "frmTorusVol", 20000, 20000, "sum");
    row("torus sum passes and difference overflows", "frmTorusVol", 32767, -1, "difference");

    // Every checked step of the list has a row.
    const QStringList steps = testing::checkedStepNames();
    const QByteArray lacking = testing::lacking(steps, covered, "overflow rows");
    QVERIFY2(lacking.isEmpty(), lacking.constData());
}

void TestFormulas::overflow() {
    QFETCH(QString, formula);
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(QByteArray, operation);

    const forms::Formula *evaluate = testing::formulaNamed(formula);
    QVERIFY2(evaluate, qPrintable("no formula " + formula + " in the list"));
    try {
        const std::string result = evaluated(*evaluate, calc::piValue(), a, b, 0);
        QFAIL(("no overflow raised; the result was " + result).c_str());
    } catch (const RuntimeError &error) {
        // The step of the first and second inputs, which the window names by their boxes.
        QCOMPARE(error.kind(), ErrorKind::StepOverflow);
        QCOMPARE(QByteArray::fromStdString(error.operation()), operation);
    }
}

void TestFormulas::floatStatusTested_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QByteArray>("operation");

    // Every formula has a row: the step its first float-status test guards, or "" for a formula
    // that tests no float status of its own.
    QStringList covered;
    const auto row = [&covered](const char *formula, const char *operation) {
        QTest::newRow(formula) << QString::fromLatin1(formula) << QByteArray(operation);
        covered.append(QString::fromLatin1(formula));
    };
    row("frmTriangleArea", "triangle area");
    row("frmCircleArea", "");
    row("frmEllipseArea", "");
    row("frmSphereArea", "");
    row("frmCylinderArea/optOpen", "");
    row("frmCylinderArea/optOne", "");
    row("frmCylinderArea/optClosed", "");
    row("frmTorusArea", "torus surface difference");
    row("frmSphereVol", "constant 4/3");
    row("frmPyramidVol", "constant 1/3");
    row("frmEllipsoidVol", "ellipsoid volume");
    row("frmCylinderVol", "");
    row("frmConeVol", "constant 1/3");
    row("frmTorusVol", "constant 1/4");
    const QByteArray lacking =
        testing::lacking(testing::formulaNames(), covered, "float-status rows");
    QVERIFY2(lacking.isEmpty(), lacking.constData());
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
