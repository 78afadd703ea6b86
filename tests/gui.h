#pragma once

// Small helpers for driving the real windows in tests: finding controls, the fixture that starts
// the program afresh for each test function, a main for tests that are their own child process,
// answering message boxes.

#include "app/windowset.h"
#include "formwindow.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>

namespace testing {

// For a child process started by a test: runs the event loop until the program ends and, when
// it ended with status 0, prints "ended" for the parent to read.
inline int runUntilEnd() {
    const int status = QApplication::exec();
    if (status == 0)
        std::puts("ended");
    return status;
}

// Returns the named control of a built window.
template <class Widget> Widget *control(const runtime::FormDesc &window, const char *name) {
    return testing::windowOf(window)
               ? testing::windowOf(window)->findChild<Widget *>(QString::fromLatin1(name))
               : nullptr;
}

// A test over the program's windows: before each test function the program starts afresh, its
// main window built and shown; after it every window is deleted.
class ProgramTest : public QObject {
    Q_OBJECT

protected:
    std::unique_ptr<app::WindowSet> m_windows;

    // Returns the main window's selector of that name.
    static QComboBox *selector(const char *name) {
        return control<QComboBox>(forms::frmMain, name);
    }

private Q_SLOTS:
    void init() {
        m_windows = std::make_unique<app::WindowSet>();
        m_windows->start();
        QVERIFY(QTest::qWaitForWindowExposed(testing::windowOf(forms::frmMain)));
    }

    void cleanup() { m_windows.reset(); }
};

// The main of a test that is also its own child process. Started with `childFlag` and
// `childArguments` arguments after it, it returns what `child` returns for those arguments;
// otherwise it runs the test functions of `Test`. Either way, as in the program, windows come and
// go by hiding and only End stops it.
template <class Test, class Child>
int mainWithChild(int argc, char *argv[], const char *childFlag, qsizetype childArguments,
                  Child child) {
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 2 + childArguments && arguments[1] == QLatin1String(childFlag))
        return child(arguments.mid(2));
    Test test;
    return QTest::qExec(&test, argc, argv);
}

// Returns how many of the program's windows are built.
inline int builtWindows() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    return int(std::count_if(windows.begin(), windows.end(), [](const QWidget *widget) {
        return widget->objectName().startsWith(QLatin1String("frm"));
    }));
}

// Returns the top-level windows of the program that are visible now.
inline QStringList visibleWindows() {
    QStringList names;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->objectName().startsWith(QLatin1String("frm")))
            names.append(widget->objectName());
    }
    names.sort();
    return names;
}

// Opens a selector's list with a click and clicks the item with the given text in it.
inline bool chooseFromList(QComboBox *combo, const QString &item) {
    if (!QTest::qWaitForWindowExposed(combo->window()))
        return false;
    QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(combo->width() - 6, combo->height() / 2));
    QAbstractItemView *view = combo->view();
    if (!QTest::qWaitFor([view] { return view->isVisible(); }))
        return false;
    const int row = combo->findText(item, Qt::MatchExactly);
    if (row < 0)
        return false;
    // A quick release over the item already shown counts as the end of the opening click.
    if (row == combo->currentIndex())
        QTest::qWait(QApplication::doubleClickInterval() + 50);
    const QModelIndex index = combo->model()->index(row, 0);
    view->scrollTo(index);
    const QPoint centre = view->visualRect(index).center();
    // The pointer may still rest over this row from an earlier choice; a move to where it already
    // is would not be delivered, and the list would keep its old current row. So it comes from
    // a neighbouring row.
    const QModelIndex neighbour = combo->model()->index(row == 0 ? 1 : row - 1, 0);
    QTest::mouseMove(view->viewport(), view->visualRect(neighbour).center());
    QTest::mouseMove(view->viewport(), centre);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
    return QTest::qWaitFor([view] { return !view->isVisible(); });
}

// What a message box showed when it was answered.
struct SeenMessageBox {
    QString objectName;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    qsizetype buttonCount = 0;
};

// While it lives, answers every message box the moment it is shown, with its OK button (or its
// first button), and records what each one showed; a second, unexpected box is recorded too
// instead of blocking the test.
class MessageBoxAnswerer : public QObject {
public:
    MessageBoxAnswerer() { qApp->installEventFilter(this); }
    ~MessageBoxAnswerer() override { qApp->removeEventFilter(this); }
    MessageBoxAnswerer(const MessageBoxAnswerer &) = delete;
    MessageBoxAnswerer &operator=(const MessageBoxAnswerer &) = delete;

    // Runs as each box is answered, while it is still up.
    std::function<void()> whileUp;

    const QList<SeenMessageBox> &seen() const { return m_seen; }
    // Returns the boxes seen so far and forgets them.
    QList<SeenMessageBox> take() { return std::exchange(m_seen, {}); }

protected:
    bool eventFilter(QObject *object, QEvent *event) override {
        if (event->type() != QEvent::Show)
            return false;
        auto *box = qobject_cast<QMessageBox *>(object);
        if (!box)
            return false;
        const QList<QAbstractButton *> buttons = box->buttons();
        m_seen.append({box->objectName(), box->windowTitle(), box->text(), box->icon(),
                       box->standardButtons(), buttons.size()});
        // Pressed from the box's own event loop, as a person would once it is up.
        QMetaObject::invokeMethod(
            box,
            [this, box] {
                if (whileUp)
                    whileUp();
                answer(box);
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    static void answer(QMessageBox *box) {
        const QPointer<QWidget> owner =
            box->parentWidget() ? box->parentWidget()->window() : nullptr;
        QAbstractButton *ok = box->button(QMessageBox::Ok);
        if (!ok && !box->buttons().isEmpty())
            ok = box->buttons().constFirst();
        if (ok)
            ok->click();
        else
            box->reject();
        // A desktop's window manager gives the window under a closed box back its activation;
        // the offscreen platform leaves no window active, so do it here.
        if (owner)
            owner->activateWindow();
    }

    QList<SeenMessageBox> m_seen;
};

} // namespace testing
