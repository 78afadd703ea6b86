// Start-up, the window switch, Back, the selectors' rules and the ways the program ends.

#include "calculator_facts.h"
#include "calculators.h"
#include "gui.h"

#include "runtime/error.h"
#include "runtime/program.h"

#include <QAccessible>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using testing::control;

namespace {

// The shapes in the fixed window order, as the facts list the calculators: each selector's
// items in its order, the window each opens after the main window.
struct Shape {
    // Object name of the combo box that lists this shape, such as cboArea;
    // startsOnTheMainWindowAlone groups the rows by it.
    const char *selector;
    // Text of the item as the selector shows it, compared with itemText and passed to
    // chooseFromList.
    const char *item;
    // Object name of the window that choosing the item shows, compared with what visibleWindows
    // reports.
    const char *window;
};
// Builds the rows once, on the first call, from facts::calculators, taking shape[0] as the
// selector and shape[1] as the item; the rows keep the pointers that data() returns, not copies of
// the text.
const std::vector<Shape> &shapeRows() {
    static const std::vector<Shape> rows = [] {
        std::vector<Shape> all;
        for (const facts::CalculatorFacts &entry : facts::calculators)
            all.push_back({entry.shape[0].data(), entry.shape[1].data(), entry.window.data()});
        return all;
    }();
    return rows;
}

// Returns how many calculators of the list the selector names.
int itemsOf(std::string_view selector) {
    // Counts the forms' calculators whose entry names this selector; typedTextOpensNothing
    // compares the count with the combo's, to show that confirming typed text added no item.
    return int(
        std::count_if(forms::calculators.begin(), forms::calculators.end(),
                      [&](const forms::Calculator *c) { return c->entry.selector == selector; }));
}

} // namespace

class TestNavigation : public testing::ProgramTest {
    Q_OBJECT

private:
    // Number of windows built so far: 1 while only the main window exists, and the full size of
    // forms::windows once any switch has happened.
    static int existing() { return testing::builtWindows(); }

private Q_SLOTS:
    // Checks the state right after start: one window built and shown, both selectors editable,
    // empty, and listing exactly the facts' items in the facts' order, and keyboard focus on
    // cboArea.
    void startsOnTheMainWindowAlone() {
        QCOMPARE(existing(), 1);
        QCOMPARE(testing::visibleWindows(), QStringList{QStringLiteral("frmMain")});
        for (const char *name : {"cboArea", "cboVolume"}) {
            QStringList items;
            for (const Shape &shape : shapeRows()) {
                // Keeps only this selector's rows, so the expected items keep the facts' order
                // within that selector.
                if (QByteArray(shape.selector) == name)
                    items.append(shape.item);
            }
            QComboBox *combo = selector(name);
            QStringList listed;
            for (int i = 0; i < combo->count(); ++i)
                listed.append(combo->itemText(i));
            // Joined, so that a failure shows which item is new or missing.
            QCOMPARE(listed.join(u','), items.join(u','));
            // No item is preselected, so no choice has opened a window yet.
            QCOMPARE(combo->currentText(), QString());
            QVERIFY(combo->isEditable());
        }
        // Retried, because focus may only settle once pending events have run.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(selector("cboArea")));
    }

    // The forms' window list must be the main window followed by one window per facts row, in the
    // same order.
    void theWindowsStandInTheFixedOrder() {
        QStringList expected{QStringLiteral("frmMain")};
        for (const Shape &shape : shapeRows())
            expected.append(shape.window);
        QStringList listed;
        for (const runtime::FormDesc *window : forms::windows)
            listed.append(testing::fromView(window->name));
        // Joined, so that a failure shows which window is new or missing.
        QCOMPARE(listed.join(u' '), expected.join(u' '));
    }

    // One row per shape, named by its selector and item. The lacking check fails the data function
    // when any calculator lacks its shape fact, so a missing entry shows as a failure and not as a
    // row that is silently absent.
    void choosingAShapeOpensItsWindow_data() {
        QTest::addColumn<QString>("selectorName");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        for (const Shape &shape : shapeRows())
            QTest::addRow("%s %s", shape.selector, shape.item)
                << shape.selector << shape.item << shape.window;
        const std::string lacking = facts::lacking({facts::Fact::Shape});
        QVERIFY2(lacking.empty(), lacking.c_str());
    }

    // Choosing an item must hide the main window and leave only that shape's window visible.
    void choosingAShapeOpensItsWindow() {
        QFETCH(QString, selectorName);
        QFETCH(QString, item);
        QFETCH(QString, window);
        QVERIFY(testing::chooseFromList(selector(qPrintable(selectorName)), item));
        // Retried, because the switch only shows after events run.
        QTRY_COMPARE(testing::visibleWindows(), QStringList{window});
        // The first switch builds every window of the list.
        QCOMPARE(existing(), int(forms::windows.size()));
    }

    // With no current item, one Down press in the closed combo picks the first item, which must be
    // Sphere, and that choice alone opens its window without the list ever opening.
    void arrowKeysInTheClosedSelectorChoose() {
        QComboBox *combo = selector("cboVolume");
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(combo->currentText(), QStringLiteral("Sphere"));
        QTRY_COMPARE(testing::visibleWindows(), QStringList{QStringLiteral("frmSphereVol")});
    }

    // Back must return to the main window object built at start rather than a new one, keep the
    // selector's text, and leave the ellipse window holding its typed radius.
    void backShowsTheSameMainWindowWithItsText() {
        QWidget *first = testing::windowOf(forms::frmMain);
        QVERIFY(testing::chooseFromList(selector("cboArea"), "Ellipse"));
        QTRY_COMPARE(testing::visibleWindows(), QStringList{QStringLiteral("frmEllipseArea")});
        const runtime::FormDesc &ellipse = forms::frmEllipseArea;
        control<QLineEdit>(ellipse, "txtEllipseAreaROne")->setText("12");
        QTest::mouseClick(control<QPushButton>(ellipse, "cmdBack"), Qt::LeftButton);

        QTRY_COMPARE(testing::visibleWindows(), QStringList{QStringLiteral("frmMain")});
        // Pointer equality shows that the main window was reused, not rebuilt.
        QCOMPARE(testing::windowOf(forms::frmMain), first);
        QCOMPARE(existing(), int(forms::windows.size()));
        QCOMPARE(selector("cboArea")->currentText(), QStringLiteral("Ellipse"));

        // The item already shown can be chosen again, and the window keeps its input.
        QVERIFY(testing::chooseFromList(selector("cboArea"), "Ellipse"));
        QTRY_COMPARE(testing::visibleWindows(), QStringList{QStringLiteral("frmEllipseArea")});
        QCOMPARE(control<QLineEdit>(ellipse, "txtEllipseAreaROne")->text(), QStringLiteral("12"));
    }

    void typedTextOpensNothing_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("confirmKey");
        QTest::newRow("item name, then Tab") << "Circle" << int(Qt::Key_Tab);
        QTest::newRow("item name, then Enter") << "Circle" << int(Qt::Key_Return);
        QTest::newRow("other case, then Enter") << "circle" << int(Qt::Key_Enter);
        QTest::newRow("no shape, then Enter") << "Hexagon" << int(Qt::Key_Return);
    }

    // Typing into the editable selector and confirming with Tab or Enter must neither switch
    // windows nor add the typed text as an item, even for an exact item name or the same name in
    // another case.
    void typedTextOpensNothing() {
        QFETCH(QString, text);
        QFETCH(int, confirmKey);
        QComboBox *combo = selector("cboArea");
        combo->setFocus();
        QTest::keyClicks(combo, text);
        // The key goes to the focus widget, which is the combo's line edit while typing, as a
        // user's key press would.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(confirmKey));
        // Nothing should happen, so there is no change for a retrying check to wait on; the short
        // wait gives any queued switch time to show before the checks.
        QTest::qWait(50);
        QCOMPARE(testing::visibleWindows(), QStringList{QStringLiteral("frmMain")});
        QCOMPARE(existing(), 1);
        // Enter on an editable QComboBox can insert its text as a new item; equal counts show it
        // did not.
        QCOMPARE(combo->count(), itemsOf("cboArea"));
        QCOMPARE(combo->currentText(), text);
    }

    // Reads the accessible Name of the main window, its controls and a calculator window; Triangle
    // is chosen first so that the triangle window is built.
    void everythingHasAnAccessibleName() {
        QVERIFY(testing::chooseFromList(selector("cboArea"), "Triangle"));
        const auto name = [](QWidget *widget) {
            return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
        };
        QCOMPARE(name(testing::windowOf(forms::frmMain)),
                 QStringLiteral("Helmira Geometric Calculator"));
        QCOMPARE(name(control<QPushButton>(forms::frmMain, "cmdExit")), QStringLiteral("Exit"));
        QCOMPARE(name(selector("cboArea")), QStringLiteral("Geometric Shapes Areas"));
        QCOMPARE(name(selector("cboVolume")), QStringLiteral("Geometric  Shapes Volumes"));
        const runtime::FormDesc &triangle = forms::frmTriangleArea;
        QCOMPARE(name(testing::windowOf(triangle)), QStringLiteral("Area of Triangle"));
        QCOMPARE(name(control<QPushButton>(triangle, "cmdClose")), QStringLiteral("Close"));
    }

    // runHandler turns the raised overflow into exactly one message box carrying the error's
    // report, which answerer records and answers, and then returns, so the main window stays
    // shown.
    void aHandlerThatRaisesIsReportedAndTheProgramGoesOn() {
        testing::MessageBoxAnswerer answerer;
        runtime::runHandler([] { runtime::raiseOverflow(runtime::Step{"pyramid product B x H"}); });
        QCOMPARE(answerer.seen().size(), 1);
        QCOMPARE(answerer.seen().first().text,
                 QStringLiteral("Overflow in pyramid product B x H."));
        QCOMPARE(testing::visibleWindows(), QStringList{QStringLiteral("frmMain")});
    }

    void endingTheProgram_data() {
        QTest::addColumn<QString>("action");
        QTest::newRow("Exit button") << "exit";
        QTest::newRow("Alt+X") << "alt-x";
        QTest::newRow("Close on a calculator window") << "close";
        QTest::newRow("title bar of the main window") << "title-main";
        QTest::newRow("title bar of a calculator window") << "title-calculator";
    }

    // Runs this test program again as a child with --end-by and the action; the child must leave
    // its event loop normally with code 0 and print ended. The 20 s limit is far beyond the
    // child's 4 s watchdog, so the watchdog acts first.
    void endingTheProgram() {
        QFETCH(QString, action);
        QProcess child;
        // The child's error output passes straight through to this output, while its standard
        // output is kept for the check below.
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--end-by"), action});
        QVERIFY(child.waitForFinished(20000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(child.readAllStandardOutput().trimmed(), QByteArray("ended"));
    }
};

namespace {

// The child side of endingTheProgram: runs the program's event loop, performs one way of
// ending it, and reports how the loop ended. A watchdog fails it if nothing ends the program.
int runChild(const QString &action) {
    // start shows the main window; the switches below go through this same set.
    app::WindowSet windows;
    windows.start();
    // Watchdog: ends the loop with code 3 if the chosen action has not ended the program within 4
    // s.
    QTimer::singleShot(4000, [] { QCoreApplication::exit(3); });
    // Deferred by a zero timer, so the action runs inside the event loop that runUntilEnd starts.
    QTimer::singleShot(0, [&] {
        const runtime::FormDesc &main = forms::frmMain;
        if (action == QLatin1String("exit")) {
            QTest::mouseClick(control<QPushButton>(main, "cmdExit"), Qt::LeftButton);
        } else if (action == QLatin1String("alt-x")) {
            // Access keys work in the active window only.
            testing::windowOf(main)->activateWindow();
            // If the window never becomes active, no key is sent and the watchdog ends the run.
            if (QTest::qWaitForWindowActive(testing::windowOf(main)))
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_X, Qt::AltModifier);
        } else if (action == QLatin1String("close")) {
            // Switches to a calculator window first, so the ending is tested from a window other
            // than the main one.
            windows.switchTo(forms::frmConeVol);
            QTest::mouseClick(control<QPushButton>(forms::frmConeVol, "cmdExit"), Qt::LeftButton);
        } else if (action == QLatin1String("title-main")) {
            // close() takes the same path as the close button on the title bar.
            testing::windowOf(main)->close();
        } else if (action == QLatin1String("title-calculator")) {
            windows.switchTo(forms::frmCircleArea);
            testing::windowOf(forms::frmCircleArea)->close();
        }
    });
    return testing::runUntilEnd();
}

} // namespace

int main(int argc, char *argv[]) {
    // Started with --end-by and one value, as endingTheProgram starts it, the program runs
    // runChild with that value; otherwise it runs the tests.
    return testing::mainWithChild<TestNavigation>(
        argc, argv, "--end-by", 1, [](const QStringList &ending) { return runChild(ending[0]); });
}

#include "test_navigation.moc"
