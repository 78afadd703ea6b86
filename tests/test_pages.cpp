// The calculator windows driven as a person uses them: typing into the boxes, clicking
// Calculate, Clear and Back, reading the output box and answering the message boxes.

#include "calculator_facts.h"
#include "calculators.h"
#include "gui.h"

#include "app/identity.h"
#include "runtime/widgets.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <string_view>

using Window = const runtime::FormDesc *;
using testing::control;

namespace {

// What a calculator window shows, found the way a person finds it: by the buttons' texts and
// the boxes' places.
struct Page {
    // The window every other member was found in; open() leaves all members null when the window
    // could not be shown or activated.
    QWidget *window = nullptr;
    // open() sorts these by their y position so that fill() can pair the n-th typed value with the
    // n-th box from the top.
    QList<QLineEdit *> inputs; // top to bottom, the order they are read in
    QPushButton *calculate = nullptr;
    QPushButton *clear = nullptr;
    QPushButton *back = nullptr;
    QPushButton *close = nullptr;
    runtime::OutputBox *output = nullptr;
};

// Returns the first button whose text, with surrounding blanks trimmed, equals `text`; null when
// none does, which complete() then reports.
QPushButton *buttonReading(QWidget *window, const QString &text) {
    for (QPushButton *button : window->findChildren<QPushButton *>()) {
        if (button->text().trimmed() == text)
            return button;
    }
    return nullptr;
}

// Returns the form whose name equals `name`. The name is built from the view's data and size
// because a std::string_view need not end in a null character. An unknown name stops the whole run
// through qFatal, so this never returns null.
Window windowNamed(const QString &name) {
    for (const Window id : forms::windows) {
        const std::string_view windowName = id->name;
        if (name == QLatin1String(windowName.data(), static_cast<qsizetype>(windowName.size())))
            return id;
    }
    qFatal("no window named %s", qPrintable(name));
}

// Clicks into the box, selects what it holds and types `text` over it; a character beyond ASCII
// comes as a key of its own, as from a keyboard of that script.
void type(QLineEdit *box, const QString &text) {
    // The click gives the box the focus before any key is sent. Ctrl+A followed by Delete empties
    // it, so the typed text replaces the old content instead of being added to it.
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    for (const QChar c : text) {
        // An ASCII character goes through keyClick as a char, from which QTest derives the key
        // code. Any other character is sent as Qt::Key_unknown carrying the character as the
        // event's text, which the line edit inserts.
        if (c.unicode() < 0x80)
            QTest::keyClick(box, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// When the widget has no accessible interface, a marker text is returned instead of an empty
// string, so a QCOMPARE against "" fails and shows why.
QString accessibleText(QWidget *widget, QAccessible::Text kind) {
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(kind) : QStringLiteral("<no accessible interface>");
}

// The accessible names announced, in order, while the recorder is installed.
// What assistive technology is told: the event, its object, and the object's name then.
struct Told {
    // The event type and object are later matched by identity in the lookup lambdas to find the
    // latest event for the output box.
    QAccessible::Event type;
    QObject *object;
    // Read while the event is handled, so it holds the name at that moment rather than the
    // widget's current text.
    QString name;
    QString inserted; // for a text update
};
// A global list, because QAccessible::installUpdateHandler takes a plain function with no context.
// Each test that records clears it before installing recordTold.
QList<Told> told;

// The cast below relies on TextUpdated events arriving as QAccessibleTextUpdateEvent. The name
// field is empty when the event carries no interface.
void recordTold(QAccessibleEvent *event) {
    QAccessibleInterface *face = event->accessibleInterface();
    Told entry{
        event->type(), event->object(), face ? face->text(QAccessible::Name) : QString(), {}};
    if (event->type() == QAccessible::TextUpdated)
        entry.inserted = static_cast<QAccessibleTextUpdateEvent *>(event)->textInserted();
    told.append(entry);
}

// The objects whose accessible description changed, while the recorder is installed.
QList<QObject *> descriptionChanges;

// Events of any other type are ignored, so the list holds one entry per DescriptionChanged event,
// in arrival order.
void recordDescriptionChange(QAccessibleEvent *event) {
    if (event->type() == QAccessible::DescriptionChanged)
        descriptionChanges.append(event->object());
}

// The bounds are those of a 16-bit signed integer; each input report ends with this sentence.
const QString range = QStringLiteral(" is outside the range -32768 to 32767.");

// For example, ("Enter Radius", "40000") gives "Enter Radius": 40000 followed by the range
// sentence. The number is passed as text, so a row can give the number as the program read it,
// such as -40000 for the typed "-4e4abc".
QString inputReport(const QString &caption, const QString &number) {
    return QStringLiteral("\"%1\": %2").arg(caption, number) + range;
}

// Returns the texts typed for `inputs` into a window's boxes, as many as its entry of the
// facts has captions.
QStringList typed(std::string_view window, const std::array<int, 3> &inputs) {
    // facts::of may give null, and the loop then yields an empty list, which fill() treats as
    // leaving the boxes untouched. With two captions and inputs {5, 12, 0}, the result is {"5",
    // "12"}.
    const facts::CalculatorFacts *entry = facts::of(window);
    QStringList texts;
    for (std::size_t i = 0; entry && i < entry->captions.size() && i < inputs.size(); ++i)
        texts.append(QString::number(inputs[i]));
    return texts;
}

// Returns the record of a calculator window of the list.
const forms::Calculator &calculatorNamed(const QString &name) {
    // An unknown name stops the run through qFatal, so the returned reference always refers to an
    // entry of forms::calculators.
    for (const forms::Calculator *calculator : forms::calculators) {
        if (name == testing::fromView(calculator->name))
            return *calculator;
    }
    qFatal("no calculator named %s", qPrintable(name));
}

// Returns the option buttons of a calculator window that choose its formula.
QStringList optionsOf(const QString &window) {
    // Formulas without an option name are skipped, so a window with no option buttons gives an
    // empty list. The order follows optionFormulas, and the tests below take the last entry as the
    // option to choose.
    QStringList options;
    for (const forms::OptionFormula &choice : calculatorNamed(window).optionFormulas) {
        if (!choice.option.empty())
            options.append(testing::fromView(choice.option));
    }
    return options;
}

} // namespace

// Each slot opens a window through open(), checks with complete() that every control was found,
// and only then types, clicks and reads. Message boxes raised by a click are caught by a
// testing::MessageBoxAnswerer created before that click.
class TestPages : public testing::ProgramTest {
    Q_OBJECT

private:
    // Switches to the window and returns what it shows once it is active.
    Page open(const QString &name) {
        // windowNamed ends the run on an unknown name, so `id` is never null here.
        const Window id = windowNamed(name);
        m_windows->switchTo(*id);
        Page page;
        page.window = testing::windowOf(*id);
        // An empty Page is returned instead, so the caller's QVERIFY(complete(page)) fails cleanly
        // rather than dereferencing a null pointer.
        if (!page.window || !QTest::qWaitForWindowActive(page.window))
            return {};
        // findChildren gives no top-to-bottom order, so the boxes are sorted by y. std::sort is
        // not stable, so boxes sharing a y value end up in no defined order.
        page.inputs = page.window->findChildren<QLineEdit *>();
        std::sort(page.inputs.begin(), page.inputs.end(),
                  [](QLineEdit *a, QLineEdit *b) { return a->y() < b->y(); });
        page.calculate = buttonReading(page.window, QStringLiteral("Calculate"));
        page.clear = buttonReading(page.window, QStringLiteral("Clear"));
        page.back = buttonReading(page.window, QStringLiteral("Back"));
        page.close = buttonReading(page.window, QStringLiteral("Close"));
        // Takes the first OutputBox found; every test expects a window to have exactly one result
        // line.
        page.output = page.window->findChild<runtime::OutputBox *>();
        return page;
    }

    // Every test dereferences these pointers after calling this, so a missing button, box or
    // output fails here instead of crashing later.
    static bool complete(const Page &page) {
        return page.window && !page.inputs.isEmpty() && page.calculate && page.clear && page.back &&
               page.close && page.output;
    }

    // Types the values into the boxes, top to bottom; an empty list leaves them as they are.
    static bool fill(const Page &page, const QStringList &values) {
        // An empty list succeeds without touching the boxes. A list of a different length fails,
        // so each test row must give exactly one value per box.
        if (values.isEmpty())
            return true;
        if (values.size() != page.inputs.size())
            return false;
        for (qsizetype i = 0; i < values.size(); ++i) {
            type(page.inputs[i], values[i]);
            // Reading the text back catches any key the box did not take, so a value that did not
            // arrive fails here rather than at the result check.
            if (page.inputs[i]->text() != values[i])
                return false;
        }
        return true;
    }

    // The radio button is found by object name. The function fails when no such button exists or
    // when the click did not leave it checked.
    static bool chooseOption(const Page &page, const QString &name) {
        auto *option = page.window->findChild<QRadioButton *>(name);
        if (!option)
            return false;
        QTest::mouseClick(option, Qt::LeftButton);
        return option->isChecked();
    }

    // One row per calculator window, named after the window. The row serves the tests that only
    // need to open each page.
    static void addPageRows() {
        QTest::addColumn<QString>("window");
        for (const QString &window : testing::calculatorNames())
            QTest::newRow(qPrintable(window)) << window;
    }

private Q_SLOTS:
    // An empty option column means no option button is clicked. The result column is compared with
    // both the shown line and the output box's accessible name.
    void calculateShowsTheResult_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("result");

        // The helper takes C strings so that literal rows convert to the QString and QStringList
        // column types.
        const auto row = [](const char *name, const char *window, QStringList inputs,
                            const char *option, const char *result) {
            QTest::newRow(name) << window << inputs << option << result;
        };
        // The worked results of every formula.
        for (const facts::CalculatorFacts &entry : facts::calculators) {
            for (const facts::FormulaFacts &formula : entry.formulas) {
                // One row per worked example of every formula, named by the example. Its inputs
                // are typed as many as the window has captions, and its option is clicked when
                // non-empty.
                for (const facts::Worked &worked : formula.worked)
                    QTest::newRow(worked.name.data())
                        << testing::fromView(entry.window) << typed(entry.window, worked.inputs)
                        << testing::fromView(formula.option) << testing::fromView(worked.result);
            }
        }
        // lacking() names the calculators that have no worked facts. A non-empty answer fails the
        // data function and reports those names.
        const std::string lacking = facts::lacking({facts::Fact::Worked});
        QVERIFY2(lacking.empty(), lacking.c_str());

        // What the box holds is read as a number at its start, rounded half to even.
        row("text after the number", "frmCircleArea", {"12abc"}, "", "452.57142857142856");
        // The expected values match 22/7 × r² for the number read. " 2.5" is read as 2, half to
        // even, giving 22/7 × 4 = 12.571428571428571. "12abc" is read as 12, giving 22/7 × 144 =
        // 452.57142857142856.
        row("leading blank, half to even", "frmCircleArea", {" 2.5"}, "", "12.571428571428571");
        // 7.6 is read as 8, giving 22/7 × 64 = 201.14285714285714.
        row("fraction rounds up", "frmCircleArea", {"7.6"}, "", "201.14285714285714");
        // -32768.5 rounds half to even to -32768, which is still inside the range. 32768² =
        // 1073741824, and × 22/7 that gives 3374617161.142857.
        row("-32768.5 reads -32768", "frmCircleArea", {"-32768.5"}, "", "3374617161.142857");

        // Empty boxes read as zero.
        for (const QString &window : testing::calculatorNames()) {
            // On a window with option buttons the last one is chosen, so Calculate computes
            // instead of asking for an option. The empty input list makes fill() type nothing.
            const QStringList options = optionsOf(window);
            QTest::addRow("empty %s", qPrintable(window))
                << window << QStringList{} << (options.isEmpty() ? QString() : options.last())
                << "0";
        }

        // A zero result is "0", also when the arithmetic gives negative zero.
        row("zero triangle -3 0", "frmTriangleArea", {"-3", "0"}, "", "0");
        // Arithmetic such as -3 × 0 gives a negative zero in floating point. Each row of this
        // group expects the line to read "0" rather than "-0".
        row("zero ellipse -3 0", "frmEllipseArea", {"-3", "0"}, "", "0");
        row("zero cylinder surface 0 -5", "frmCylinderArea", {"0", "-5"}, "optOpen", "0");
        row("zero torus surface R1 = R2", "frmTorusArea", {"3", "3"}, "", "0");
        row("zero ellipsoid -1 2 0", "frmEllipsoidVol", {"-1", "2", "0"}, "", "0");
        row("zero cylinder volume 0 -5", "frmCylinderVol", {"0", "-5"}, "", "0");
        row("zero cone 0 -5", "frmConeVol", {"0", "-5"}, "", "0");
        row("zero torus volume -3 -3", "frmTorusVol", {"-3", "-3"}, "", "0");
    }

    // The answerer is created before the click so any message box the click raises is caught.
    // Seeing none means no input was reported. The visible-window check proves Calculate did not
    // switch pages.
    void calculateShowsTheResult() {
        QFETCH(QString, window);
        QFETCH(QStringList, inputs);
        QFETCH(QString, option);
        QFETCH(QString, result);
        const Page page = open(window);
        QVERIFY(complete(page));
        QVERIFY(fill(page, inputs));
        if (!option.isEmpty())
            QVERIFY(chooseOption(page, option));

        testing::MessageBoxAnswerer answerer;
        QTest::mouseClick(page.calculate, Qt::LeftButton);
        QCOMPARE(answerer.seen().size(), 0);
        QCOMPARE(page.output->shownLine(), result);
        // The output box's accessible name must mirror its shown line.
        QCOMPARE(accessibleText(page.output, QAccessible::Name), result);
        QCOMPARE(testing::visibleWindows(), QStringList{window});
    }

    // Each calculator window gets one row.
    void clearEmptiesThePage_data() { addPageRows(); }

    void clearEmptiesThePage() {
        QFETCH(QString, window);
        const Page page = open(window);
        QVERIFY(complete(page));
        // Every box gets "3", whatever the number of boxes.
        QVERIFY(fill(page, QStringList(page.inputs.size(), QStringLiteral("3"))));
        // With option buttons, one chosen that is neither the first nor the last.
        const QStringList options = optionsOf(window);
        // With two or more options the second is taken. With exactly one option, value(0) gives
        // that option. With none, value(0) gives an empty string and no option is clicked.
        const QString chosen = options.size() > 1 ? options[1] : options.value(0);
        if (!chosen.isEmpty())
            QVERIFY(chooseOption(page, chosen));
        QTest::mouseClick(page.calculate, Qt::LeftButton);
        // A non-empty line before Clear shows that the checks after it test a real emptying.
        QVERIFY(!page.output->shownLine().isEmpty());
        // The focus starts away from the first box, in the output box.
        QTest::mouseClick(page.output, Qt::LeftButton);
        // QTRY_COMPARE waits because the focus change is applied through the event loop.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(page.output));

        QTest::mouseClick(page.clear, Qt::LeftButton);
        for (QLineEdit *box : page.inputs)
            QCOMPARE(box->text(), QString());
        QCOMPARE(page.output->shownLine(), QString());
        QCOMPARE(accessibleText(page.output, QAccessible::Name), QString());
        // Clear is expected to give the focus to the top box, ready for new input.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(page.inputs.first()));
        // The options are no input boxes: Clear keeps the one chosen.
        for (const QString &option : options)
            QCOMPARE(page.window->findChild<QRadioButton *>(option)->isChecked(), option == chosen);
    }

    void cylinderWithoutAnOptionAsksForOne() {
        const Page page = open(QStringLiteral("frmCylinderArea"));
        QVERIFY(complete(page));
        QVERIFY(fill(page, {"7", "10"}));
        QCOMPARE(page.output->shownLine(), QString());
        {
            testing::MessageBoxAnswerer answerer;
            QTest::mouseClick(page.calculate, Qt::LeftButton);
            // Exactly one box, an information box with a single OK button, is expected. Its object
            // name distinguishes it from an input report.
            QCOMPARE(answerer.seen().size(), 1);
            const testing::SeenMessageBox &box = answerer.seen().first();
            QCOMPARE(box.objectName, QStringLiteral("messageBox"));
            QCOMPARE(box.text, QStringLiteral("Please select cylinder type."));
            QCOMPARE(box.title, QStringLiteral("Cylinder Type Selection"));
            QCOMPARE(box.icon, QMessageBox::Information);
            QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
            QCOMPARE(box.buttonCount, 1);
        }
        auto *optOpen = page.window->findChild<QRadioButton *>(QStringLiteral("optOpen"));
        // Once the request is answered, the focus goes to the first option button so the user can
        // pick a type.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(optOpen));
        QVERIFY(!optOpen->isChecked());
        QCOMPARE(page.output->shownLine(), QString());

        // An input that does not fit is reported first, and the option is not asked for.
        QVERIFY(fill(page, {"40000", "10"}));
        {
            // Radius 40000 is out of range, so the input report comes instead of the option
            // request. Exactly one box is seen, and its object name marks it as an error report.
            testing::MessageBoxAnswerer answerer;
            QTest::mouseClick(page.calculate, Qt::LeftButton);
            QCOMPARE(answerer.seen().size(), 1);
            QCOMPARE(answerer.seen().first().objectName, QStringLiteral("errorReport"));
            QCOMPARE(answerer.seen().first().title, QStringLiteral("Helmira Geometric Calculator"));
            QCOMPARE(answerer.seen().first().text,
                     inputReport(QStringLiteral("Enter Radius"), QStringLiteral("40000")));
        }
        // After the report the focus goes to the radius box, the top one, which held the bad
        // number.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(page.inputs[0]));

        // Each Calculate replaces the line shown before.
        QVERIFY(chooseOption(page, QStringLiteral("optClosed")));
        QVERIFY(fill(page, {"7", "10"}));
        QTest::mouseClick(page.calculate, Qt::LeftButton);
        QCOMPARE(page.output->shownLine(), QStringLiteral("748"));
        QVERIFY(fill(page, {"7", "0"}));
        QTest::mouseClick(page.calculate, Qt::LeftButton);
        QCOMPARE(page.output->shownLine(), QStringLiteral("308"));
    }

    // The window is reached from the main window's volume list, as a user would. The empty output
    // is captured first, so the later image comparison proves the line is painted, not only
    // stored.
    void backAndReturnKeepsThePage() {
        QVERIFY(testing::chooseFromList(control<QComboBox>(forms::frmMain, "cboVolume"), "Cone"));
        QTRY_COMPARE(testing::visibleWindows(), QStringList{QStringLiteral("frmConeVol")});
        const Page page = open(QStringLiteral("frmConeVol"));
        QVERIFY(complete(page));
        const QImage empty = page.output->grab().toImage();
        QVERIFY(fill(page, {"5", "12"}));
        QTest::mouseClick(page.calculate, Qt::LeftButton);
        // 1/3 × 22/7 × 5² × 12 = 22/7 × 100 = 314.2857142857143.
        QCOMPARE(page.output->shownLine(), QStringLiteral("314.2857142857143"));
        const QImage shown = page.output->grab().toImage();
        QVERIFY(shown != empty);

        // Back leaves only the main window visible.
        QTest::mouseClick(page.back, Qt::LeftButton);
        QTRY_COMPARE(testing::visibleWindows(), QStringList{QStringLiteral("frmMain")});
        QVERIFY(testing::chooseFromList(control<QComboBox>(forms::frmMain, "cboVolume"), "Cone"));
        QTRY_COMPARE(testing::visibleWindows(), QStringList{QStringLiteral("frmConeVol")});
        // The grab below is taken only once the window is exposed again.
        QVERIFY(QTest::qWaitForWindowExposed(page.window));

        // The pointers in `page` were found before Back. These checks only pass if showing the
        // window again reuses the same widgets, keeping their texts.
        QCOMPARE(page.inputs[0]->text(), QStringLiteral("5"));
        QCOMPARE(page.inputs[1]->text(), QStringLiteral("12"));
        QCOMPARE(page.output->shownLine(), QStringLiteral("314.2857142857143"));
        QCOMPARE(accessibleText(page.output, QAccessible::Name),
                 QStringLiteral("314.2857142857143"));
        QVERIFY(page.output->isVisible());
        // The output's image must match pixel for pixel the one captured before Back.
        QCOMPARE(page.output->grab().toImage(), shown);
    }

    // `valid` gives a worked result first, `wrong` must raise exactly one report with the text
    // `report`, and `box` is the object name of the input box expected to receive the focus.
    void anInputErrorIsReportedAndCanBeCorrected_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("valid");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QStringList>("wrong");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("box"); // the box that takes the focus after the report

        const QString radius = QStringLiteral("Enter Radius");
        QTest::newRow("circle 40000")
            << "frmCircleArea" << QStringList{"7"} << "154" << QStringList{"40000"}
            << inputReport(radius, "40000") << "txtCircleAreaRadius";
        // 32767.5 rounds half to even to 32768, one above the top of the range.
        QTest::newRow("circle 32767.5 rounds out of range")
            << "frmCircleArea" << QStringList{"7"} << "154" << QStringList{"32767.5"}
            << inputReport(radius, "32767.5") << "txtCircleAreaRadius";
        QTest::newRow("cylinder volume, second box")
            << "frmCylinderVol" << QStringList{"7", "10"} << "1540" << QStringList{"7", "40000"}
            << inputReport(QStringLiteral("Enter Height"), "40000") << "txtVolCylinderH";
        // "-4e4abc" is read as -40000: the exponent form is taken and the rest ignored. The report
        // shows the number as read, not the typed text.
        QTest::newRow("ellipse, second box negative, the number as read")
            << "frmEllipseArea" << QStringList{"3", "4"} << "37.714285714285715"
            << QStringList{"3", "-4e4abc"}
            << inputReport(QStringLiteral("Enter Radius II"), "-40000") << "txtEllipseAreaRTwo";
        // Both boxes are out of range, but only the first is reported; "1e9" in the second box
        // never reaches a report.
        QTest::newRow("cone, both boxes: the first is reported")
            << "frmConeVol" << QStringList{"5", "12"} << "314.2857142857143"
            << QStringList{"40000", "1e9"} << inputReport(radius, "40000") << "txtVolConeR";
        QTest::newRow("cylinder surface with an option")
            << "frmCylinderArea" << QStringList{"7", "10"} << "748" << QStringList{"40000", "10"}
            << inputReport(radius, "40000") << "txtCylAreaRadius";
        // Every checked step of the list has rows, its overflow reported as the boxes' it
        // combines, the focus going to the first; before each, a worked result of the formula.
        for (const facts::CalculatorFacts &entry : facts::calculators) {
            const QString window = testing::fromView(entry.window);
            const QStringList options = optionsOf(window);
            // For a window with options, the last formula is used, matching the body, which clicks
            // options.last() before typing.
            const facts::FormulaFacts *formula =
                facts::formulaOf(entry.window, options.isEmpty() ? std::string_view()
                                                                 : entry.formulas.back().option);
            for (const facts::StepFacts &step : entry.steps) {
                for (const facts::Overflow &overflow : step.overflows) {
                    // Every overflow row borrows its valid inputs from a worked example. A formula
                    // without one fails here, named by the overflow.
                    QVERIFY2(formula && !formula->worked.empty(), overflow.name.data());
                    const facts::Worked &worked = formula->worked.front();
                    // The focus column takes the first box the step combines, as the comment above
                    // describes.
                    QTest::newRow(overflow.name.data())
                        << window << typed(entry.window, worked.inputs)
                        << testing::fromView(worked.result) << typed(entry.window, overflow.inputs)
                        << testing::fromView(step.report) << testing::fromView(step.boxes.front());
                }
            }
        }
        // Steps and worked results must both exist for every calculator before the rows are
        // complete.
        const std::string lacking = facts::lacking({facts::Fact::Steps, facts::Fact::Worked});
        QVERIFY2(lacking.empty(), lacking.c_str());
    }

    // A valid calculation first puts a line in the output box, so its emptiness after the report
    // shows that the error cleared it.
    void anInputErrorIsReportedAndCanBeCorrected() {
        QFETCH(QString, window);
        QFETCH(QStringList, valid);
        QFETCH(QString, result);
        QFETCH(QStringList, wrong);
        QFETCH(QString, report);
        QFETCH(QString, box);
        const Page page = open(window);
        QVERIFY(complete(page));
        const QStringList options = optionsOf(window);
        // The last option is chosen so the window computes the formula whose worked result the row
        // expects.
        if (!options.isEmpty())
            QVERIFY(chooseOption(page, options.last()));
        QVERIFY(fill(page, valid));
        QTest::mouseClick(page.calculate, Qt::LeftButton);
        QCOMPARE(page.output->shownLine(), result);

        QVERIFY(fill(page, wrong));
        {
            testing::MessageBoxAnswerer answerer;
            QTest::mouseClick(page.calculate, Qt::LeftButton);
            QCOMPARE(answerer.seen().size(), 1);
            QCOMPARE(answerer.seen().first().objectName, QStringLiteral("errorReport"));
            QCOMPARE(answerer.seen().first().text, report);
        }
        // The program goes on; the output was cleared before the boxes were read.
        QCOMPARE(testing::visibleWindows(), QStringList{window});
        QCOMPARE(page.output->shownLine(), QString());
        QCOMPARE(accessibleText(page.output, QAccessible::Name), QString());
        // The box is looked up by object name and must be one of the sorted inputs, so its index
        // gives the wrong text typed into it.
        QLineEdit *named = page.window->findChild<QLineEdit *>(box);
        QVERIFY(page.inputs.contains(named));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(named));
        QCOMPARE(named->text(), wrong[page.inputs.indexOf(named)]);
        // The whole text is selected after the report, so the next typing replaces it.
        QCOMPARE(named->selectedText(), named->text());

        // Typing the valid inputs again must bring back the same result with no report, showing
        // the page still works after an error.
        QVERIFY(fill(page, valid));
        testing::MessageBoxAnswerer answerer;
        QTest::mouseClick(page.calculate, Qt::LeftButton);
        QCOMPARE(answerer.seen().size(), 0);
        QCOMPARE(page.output->shownLine(), result);
    }

    // The output box is read-only static text holding its line; each new line is told to
    // assistive technology as a name change, a text change and a notice that comes up, while
    // the focus stays on Calculate.
    void theOutputBoxAnnouncesAndCopiesItsLine() {
        // The sphere's results match 4/3 × 22/7 × r³: for 3 that is 113.14285714285712, for 7 it
        // is 1437.333333333333.
        const Page page = open(QStringLiteral("frmSphereVol"));
        QVERIFY(complete(page));
        // The interface is queried once and reused, so its name and text are read live after each
        // Calculate.
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(page.output);
        QCOMPARE(face->role(), QAccessible::StaticText);
        QVERIFY(face->state().readOnly);
        QCOMPARE(face->text(QAccessible::Description), QStringLiteral("Result"));
        QAccessibleTextInterface *text = face->textInterface();
        QVERIFY(text);

        // Events reach the update handler only while an assistive tool is listening.
        QPlatformAccessibility *platform =
            QGuiApplicationPrivate::platformIntegration()->accessibility();
        // Without platform accessibility no update events would arrive, so the test is skipped
        // instead of failing on empty recordings.
        if (!platform)
            QSKIP("this platform has no accessibility");
        // The scope guard switches accessibility off again when the test leaves, including after a
        // failed QCOMPARE returns early.
        platform->setActive(true);
        const auto inactive = qScopeGuard([platform] { platform->setActive(false); });
        told.clear();
        // The guards are destroyed in reverse order, so the previous handler is reinstalled before
        // the platform is switched off.
        const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(recordTold);
        const auto restore =
            qScopeGuard([previous] { QAccessible::installUpdateHandler(previous); });
        const auto last = [](QAccessible::Event type, QObject *object) {
            for (qsizetype i = told.size() - 1; i >= 0; --i) {
                if (told[i].type == type && told[i].object == object)
                    return told[i];
            }
            return Told{type, object, QStringLiteral("<none>"), QStringLiteral("<none>")};
        };
        // The notice that came up last: a notification inside the output box.
        const auto lastNotice = [&] {
            // Scans backwards for the latest shown object with the Notification role. It returns
            // the name recorded when that object was shown, or a marker when the notice sits
            // outside the output box or none came up.
            for (qsizetype i = told.size() - 1; i >= 0; --i) {
                QAccessibleInterface *shown = QAccessible::queryAccessibleInterface(told[i].object);
                if (told[i].type == QAccessible::ObjectShow && shown &&
                    shown->role() == QAccessible::Notification) {
                    if (shown->parent()->object() != page.output)
                        return QStringLiteral("<a notice outside the output box>");
                    return told[i].name;
                }
            }
            return QStringLiteral("<no notice>");
        };

        // Two runs, so the second Calculate replaces a non-empty line and its events must carry
        // the new text.
        for (const char *radius : {"3", "7"}) {
            QVERIFY(fill(page, {radius}));
            QTest::mouseClick(page.calculate, Qt::LeftButton);
            const QString line = page.output->shownLine();
            QCOMPARE(line,
                     QLatin1String(radius[0] == '3' ? "113.14285714285712" : "1437.333333333333"));
            QCOMPARE(face->text(QAccessible::Name), line);
            QCOMPARE(text->characterCount(), line.size());
            QCOMPARE(text->text(0, text->characterCount()), line);
            QCOMPARE(last(QAccessible::NameChanged, page.output).name, line);
            QCOMPARE(last(QAccessible::TextUpdated, page.output).inserted, line);
            QCOMPARE(lastNotice(), line);
            // The focus stays on Calculate: neither the line nor its notice takes the focus.
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(page.calculate));
        }

        // Ctrl+C in the focused box copies the line.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        // With the clipboard set to "before" first, a Ctrl+C that copies nothing leaves that text
        // and fails the comparison.
        QTest::mouseClick(page.output, Qt::LeftButton);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(page.output));
        QTest::keyClick(page.output, Qt::Key_C, Qt::ControlModifier);
        // The line copied is the one from radius 7, the last run of the loop.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("1437.333333333333"));

        // Only events from Clear onward are checked for a notice. Emptying the line must announce
        // an empty name and an empty inserted text, but raise no notice.
        const qsizetype before = told.size();
        QTest::mouseClick(page.clear, Qt::LeftButton);
        QCOMPARE(last(QAccessible::NameChanged, page.output).name, QString());
        QCOMPARE(last(QAccessible::TextUpdated, page.output).inserted, QString());
        QCOMPARE(text->characterCount(), 0);
        QVERIFY(std::none_of(told.begin() + before, told.end(), [](const Told &entry) {
            return entry.type == QAccessible::ObjectShow;
        }));
    }

    // Return and the keypad's Enter press the focused button, as Space does; no button is a
    // default button, so Return elsewhere presses nothing.
    void returnPressesTheFocusedButton_data() {
        // The key and modifiers are stored as int columns and cast back to Qt::Key and
        // Qt::KeyboardModifiers in the test body.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }

    // Radius 7 gives 22/7 × 49 = 154.
    void returnPressesTheFocusedButton() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        const Page page = open(QStringLiteral("frmCircleArea"));
        QVERIFY(complete(page));
        QVERIFY(fill(page, {"7"}));
        // Sets the focus as Tab would, then sends the key to that widget.
        const auto press = [&](QWidget *widget) {
            widget->setFocus(Qt::TabFocusReason);
            QTest::keyClick(widget, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        };
        press(page.calculate);
        QTRY_COMPARE(page.output->shownLine(), QStringLiteral("154"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(page.calculate));
        press(page.clear);
        QTRY_COMPARE(page.output->shownLine(), QString());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(page.inputs[0]));
        // No button is a default or auto-default button, which is why Return in a line edit has no
        // button to trigger.
        for (auto *button : page.window->findChildren<QPushButton *>()) {
            QVERIFY(!button->isDefault());
            QVERIFY(!button->autoDefault());
        }
        // In an input box Return presses nothing.
        QVERIFY(fill(page, {"7"}));
        QTest::keyClick(page.inputs[0], Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // A fixed wait, because QTRY_COMPARE cannot wait for something not to happen; it gives any
        // queued click time to run before the line is checked.
        QTest::qWait(200);
        QCOMPARE(page.output->shownLine(), QString());
        // The key also works on Back, which returns to the main window.
        press(page.back);
        QTRY_COMPARE(testing::visibleWindows(), QStringList{QStringLiteral("frmMain")});
    }

    void theOutputBoxFollowsCloseInTabOrder_data() { addPageRows(); }

    // Tab from Close, the last button, must land on the output box, for every calculator window.
    void theOutputBoxFollowsCloseInTabOrder() {
        QFETCH(QString, window);
        const Page page = open(window);
        QVERIFY(complete(page));
        page.close->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(page.close));
        QTest::keyClick(page.close, Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(page.output));
    }

    // Each row lists the options to click in order and the sentence expected as the tooltip and
    // description.
    void eachPageTellsItsFormula_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("options"); // chosen in this order before looking
        QTest::addColumn<QString>("sentence");

        for (const facts::CalculatorFacts &entry : facts::calculators) {
            const QString window = testing::fromView(entry.window);
            if (!entry.sentenceBeforeAnOption.empty())
                QTest::addRow("%s, no option: all", entry.window.data())
                    << window << QStringList{} << testing::fromView(entry.sentenceBeforeAnOption);
            // Holds the previous formula's option. For the last formula, both it and the last
            // option are clicked, so that option is reached by switching from another. For
            // example, with optOpen then optClosed, the rows click [optOpen] and then [optOpen,
            // optClosed].
            QString before; // the last option is chosen after another
            for (const facts::FormulaFacts &formula : entry.formulas) {
                const QString option = testing::fromView(formula.option);
                QStringList options;
                if (!option.isEmpty())
                    options.append(&formula == &entry.formulas.back() && !before.isEmpty()
                                       ? QStringList{before, option}
                                       : QStringList{option});
                // Each row is named by facts::formulaName for the window and option.
                QTest::addRow("%s", facts::formulaName(entry.window, formula.option).c_str())
                    << window << options << testing::fromView(formula.sentence);
                before = option;
            }
        }
        // Every calculator must have a sentence for each formula.
        const std::string lacking = facts::lacking({facts::Fact::Sentence});
        QVERIFY2(lacking.empty(), lacking.c_str());
    }

    // The sentence must appear as the tooltip and description of Calculate and as the output box's
    // tooltip. After a calculation, the output's tooltip must still be the sentence.
    void eachPageTellsItsFormula() {
        QFETCH(QString, window);
        QFETCH(QStringList, options);
        QFETCH(QString, sentence);
        const Page page = open(window);
        QVERIFY(complete(page));
        for (const QString &option : options)
            QVERIFY(chooseOption(page, option));

        QCOMPARE(page.calculate->toolTip(), sentence);
        QCOMPARE(accessibleText(page.calculate, QAccessible::Description), sentence);
        QCOMPARE(page.output->toolTip(), sentence);
        // The output box keeps saying what it is and what it shows.
        QCOMPARE(accessibleText(page.output, QAccessible::Description), QStringLiteral("Result"));
        // A window with options but no option clicked would only raise the request box, so the row
        // ends after the tooltip checks.
        if (options.isEmpty() && !optionsOf(window).isEmpty())
            return; // Calculate would only ask for an option
        QVERIFY(fill(page, QStringList(page.inputs.size(), QStringLiteral("3"))));
        testing::MessageBoxAnswerer answerer;
        QTest::mouseClick(page.calculate, Qt::LeftButton);
        QCOMPARE(answerer.seen().size(), 0);
        QVERIFY(!page.output->shownLine().isEmpty());
        QCOMPARE(accessibleText(page.output, QAccessible::Name), page.output->shownLine());
        // The tooltip must survive a calculation that puts a line in the box.
        QCOMPARE(page.output->toolTip(), sentence);
    }

    // The steps run in order on one window without reopening it, so each step's expected notes
    // depend on the state left by the step before.
    void aTextNotReadWholeIsNotedOnItsBox() {
        // Steps on one window, each going on from where the one before left it: the texts typed
        // first (none: left as they are), the button pressed, then each box's note, and which
        // boxes show it beside them.
        struct Step {
            const char *what;
            QStringList texts;
            const char *press;
            QStringList notes;
            QList<bool> seen;
        };
        // "7.60" is read as 8, rounding up. "-0.4" is read as 0. In the last two rows a report is
        // raised, and only boxes read before the failing one keep a note.
        const Step steps[] = {
            {"a half, noted on its own box",
             {"2.5", "4"},
             "Calculate",
             {"2.5 was read as 2", ""},
             {true, false}},
            {"typing keeps the note until Calculate, out of sight",
             {"3", "4"},
             "",
             {"2.5 was read as 2", ""},
             {false, false}},
            {"a whole number removes it", {}, "Calculate", {"", ""}, {false, false}},
            {"written as typed",
             {" 12abc ", "7.60"},
             "Calculate",
             {"12abc was read as 12", "7.60 was read as 8"},
             {true, true}},
            {"a whole number written otherwise has none",
             {"+07", "7.0"},
             "Calculate",
             {"", ""},
             {false, false}},
            {"digits of other scripts read whole have none",
             {"۱۲", "١٢"},
             "Calculate",
             {"", ""},
             {false, false}},
            {"a number cut short in another script",
             {"١٢", "٣٫٥"},
             "Calculate",
             {"", "٣٫٥ was read as 3"},
             {false, true}},
            {"Clear removes it", {}, "Clear", {"", ""}, {false, false}},
            {"both boxes",
             {"-0.4", "2.5"},
             "Calculate",
             {"-0.4 was read as 0", "2.5 was read as 2"},
             {true, true}},
            {"a box not read after an error keeps no note",
             {"40000", "2.5"},
             "Calculate",
             {"", ""},
             {false, false}},
            {"a note read before an error is seen once the report is answered",
             {"2.5", "40000"},
             "Calculate",
             {"2.5 was read as 2", ""},
             {true, false}},
        };
        // The triangle window has two boxes, matching the two entries in each step's notes and
        // seen lists.
        const Page page = open(QStringLiteral("frmTriangleArea"));
        QVERIFY(complete(page));

        // Description changes reach the update handler only while an assistive tool listens.
        QPlatformAccessibility *platform =
            QGuiApplicationPrivate::platformIntegration()->accessibility();
        // Unlike the output box test, this one does not skip. Without a platform no event arrives,
        // and `changed` below is then all false to match.
        if (platform)
            platform->setActive(true);
        const auto inactive = qScopeGuard([platform] {
            if (platform)
                platform->setActive(false);
        });
        const QAccessible::UpdateHandler previous =
            QAccessible::installUpdateHandler(recordDescriptionChange);
        const auto restore =
            qScopeGuard([previous] { QAccessible::installUpdateHandler(previous); });

        // Starts as one empty note per box, so the first step's description changes are counted
        // against empty notes.
        QStringList before(page.inputs.size());
        for (const Step &step : steps) {
            // An empty texts list leaves the boxes as the previous step left them.
            QVERIFY2(fill(page, step.texts), step.what);
            descriptionChanges.clear();
            testing::MessageBoxAnswerer answerer;
            // A note waits for the report to be answered: none is seen over it.
            bool seenUnderTheReport = false;
            // The callback processes pending events before checking, so a note posted while the
            // report is up would be counted.
            answerer.whileUp = [&] {
                QCoreApplication::processEvents();
                for (QLineEdit *box : page.inputs)
                    seenUnderTheReport = seenUnderTheReport || testing::shownNote(box);
            };
            if (step.press == QLatin1String("Calculate"))
                QTest::mouseClick(page.calculate, Qt::LeftButton);
            else if (step.press == QLatin1String("Clear"))
                QTest::mouseClick(page.clear, Qt::LeftButton);
            // A note comes up once the click's handler is done.
            QCoreApplication::processEvents();
            // Collected per box, top to bottom, so they line up with the step's notes and seen
            // lists.
            QStringList tips;
            QStringList descriptions;
            QList<bool> told;
            QList<bool> changed;
            QList<bool> beside;
            QStringList shown;
            for (qsizetype i = 0; i < page.inputs.size(); ++i) {
                tips.append(page.inputs[i]->toolTip());
                descriptions.append(accessibleText(page.inputs[i], QAccessible::Description));
                told.append(descriptionChanges.contains(page.inputs[i]));
                // A description event is expected exactly where a box's note differs from the
                // previous step's note, and only when a platform delivers events.
                changed.append(platform && before[i] != step.notes[i]);
                const runtime::NoteBalloon *balloon = testing::shownNote(page.inputs[i]);
                beside.append(balloon);
                shown.append(beside.back() ? balloon->text() : QString());
                if (beside.back())
                    QVERIFY2(balloon->geometry().left() >
                                 page.inputs[i]->mapToGlobal(page.inputs[i]->rect().topRight()).x(),
                             step.what);
            }
            // On failure, the message lists every box's tooltip and description, joined with bars.
            const QString seen = QStringLiteral("%1: tooltips [%2], descriptions [%3]")
                                     .arg(step.what, tips.join(u'|'), descriptions.join(u'|'));
            QVERIFY2(tips == step.notes && descriptions == step.notes, qPrintable(seen));
            QVERIFY2(beside == step.seen, step.what);
            QVERIFY2(!seenUnderTheReport, step.what);
            // A balloon that is shown must carry the same note as the tooltip.
            for (qsizetype i = 0; i < shown.size(); ++i)
                QVERIFY2(shown[i].isEmpty() || shown[i] == step.notes[i], step.what);
            // A note never takes the focus from the window.
            QVERIFY2(QApplication::focusWidget() &&
                         QApplication::focusWidget()->window() == page.window,
                     step.what);
            // A screen reader is told of each note that came or went.
            QVERIFY2(told == changed, step.what);
            // The next step compares its notes with these to know which changed.
            before = step.notes;
        }
    }

    // One row per calculator window, carrying its captions in box order.
    void eachInputBoxIsNamedByItsCaption_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("captions");
        for (const facts::CalculatorFacts &entry : facts::calculators) {
            QStringList captions;
            for (const std::string_view caption : entry.captions)
                captions.append(testing::fromView(caption));
            QTest::newRow(entry.window.data()) << testing::fromView(entry.window) << captions;
        }
        const std::string lacking = facts::lacking({facts::Fact::Captions});
        QVERIFY2(lacking.empty(), lacking.c_str());
    }

    // The number of boxes must equal the number of captions, and each box's accessible name must
    // be its caption.
    void eachInputBoxIsNamedByItsCaption() {
        QFETCH(QString, window);
        QFETCH(QStringList, captions);
        const Page page = open(window);
        QVERIFY(complete(page));
        QCOMPARE(page.inputs.size(), captions.size());
        const QList<QLabel *> labels = page.window->findChildren<QLabel *>();
        for (qsizetype i = 0; i < captions.size(); ++i) {
            QLineEdit *box = page.inputs[i];
            QCOMPARE(accessibleText(box, QAccessible::Name), captions[i]);
            // The caption is what the labels on the box's row read, left to right.
            QList<QLabel *> row;
            // A label belongs to the box's row when it lies left of the box and its vertical
            // centre falls between the box's top and bottom.
            for (QLabel *label : labels) {
                const int middle = label->geometry().center().y();
                if (label->x() < box->x() && middle >= box->y() &&
                    middle <= box->geometry().bottom())
                    row.append(label);
            }
            // The labels are joined without separators. simplified() then trims and collapses
            // whitespace, so the comparison ignores spacing differences at the labels' edges.
            std::sort(row.begin(), row.end(), [](QLabel *a, QLabel *b) { return a->x() < b->x(); });
            QString read;
            for (QLabel *label : row)
                read += label->text();
            QCOMPARE(read.simplified(), captions[i]);
        }
    }
};

// The QApplication must exist before the test object and any widget. identifyApplication runs
// before the tests, so the windows see the same application identity as in the program.
int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    app::identifyApplication();
    // As in the program: windows come and go by hiding, and only End stops it.
    QApplication::setQuitOnLastWindowClosed(false);
    // qExec runs the private slots in declaration order, each with its _data rows.
    TestPages test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_pages.moc"
