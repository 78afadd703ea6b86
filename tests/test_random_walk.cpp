// A seeded random walk over the real windows: thousands of choices, typed texts, option clicks
// and button presses, with the program's state checked after every one of them.
//
// HELMIRA_WALK_SEED replays a walk (the seed is printed at the start of every run);
// HELMIRA_WALK_STEPS changes its length.

#include "calculator_facts.h"
#include "gui.h"

#include "calc/formulas.h"
#include "runtime/controls.h"
#include "runtime/error.h"
#include "runtime/numbers.h"
#include "runtime/widgets.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QRadioButton>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

using calc::Integer;
using Window = const runtime::FormDesc *;
using runtime::OutputBox;
using runtime::RuntimeError;
using runtime::Variant;

namespace {

using forms::Inputs;

// A calculator window as the walk drives it: its record, which gives its boxes and the formula
// (or formulas) its output box is to print.
struct Page {
    const forms::Calculator *id;
    std::vector<const char *> inputs; // reading order, top to bottom
};

// Every calculator window of the list.
const std::vector<Page> &pages() {
    static const std::vector<Page> table = [] {
        std::vector<Page> all;
        for (const forms::Calculator *window : forms::calculators) {
            Page page{window, {}};
            // The names are the tables' string literals, so each ends in a null character.
            for (const std::string_view input : window->inputs()) {
                if (!input.empty())
                    page.inputs.push_back(input.data());
            }
            all.push_back(std::move(page));
        }
        return all;
    }();
    return table;
}

// Returns how many items the selector of that name lists: one per calculator it opens.
int itemsOf(const QString &selector) {
    return int(std::count_if(
        forms::calculators.begin(), forms::calculators.end(), [&](const forms::Calculator *c) {
            return selector ==
                   QLatin1String(c->entry.selector.data(), qsizetype(c->entry.selector.size()));
        }));
}

QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString windowName(Window id) {
    return QString::fromUtf8(id->name.data(), static_cast<qsizetype>(id->name.size()));
}

// Returns whether `text` is what the output box may show: the shortest text of a finite double.
bool isNumberText(const QString &text) {
    const std::string bytes = text.toStdString();
    char *end = nullptr;
    const double value = std::strtod(bytes.c_str(), &end);
    return end == bytes.c_str() + bytes.size() && std::isfinite(value) &&
           runtime::numberText(value) == bytes;
}

// Types `text` key by key into `widget`, as a keyboard with every character on it would.
// A character beyond the 16-bit range comes as one key with both halves of its pair.
void type(QWidget *widget, const QString &text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() < 0x80) {
            QTest::keyClick(widget, static_cast<char>(c.unicode()));
            continue;
        }
        const qsizetype length = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(i, length),
                            Qt::NoModifier);
        i += length - 1;
    }
}

// Texts a person might type: numbers near every boundary, in every notation the reader
// accepts or refuses, with blanks, junk, letters and characters from other scripts.
class TextMaker {
public:
    explicit TextMaker(std::mt19937_64 &random)
        : m_random(random) {}

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    bool chance(int percent) { return below(100) < percent; }

    QString shortText() {
        QString text;
        const int parts = 1 + below(3);
        for (int i = 0; i < parts; ++i)
            text += chance(65) ? numberLike() : junk();
        // Cut at 40, never between the halves of a pair.
        return text.left(text.size() > 40 && text[39].isHighSurrogate() ? 39 : 40);
    }

    // A text of 100,000 characters, of one of the kinds that reading it must survive.
    QString longText() {
        constexpr int length = 100000;
        switch (below(4)) {
        case 0:
            return QString(length, QLatin1Char('9'));
        case 1:
            return QStringLiteral("0.") + QString(length - 3, QLatin1Char('0')) + QLatin1Char('7');
        case 2:
            return QString(length - 1, QLatin1Char(' ')) + QLatin1Char('5');
        default: {
            QString text;
            text.reserve(length);
            while (text.size() < length)
                text += shortText();
            return text.left(length);
        }
        }
    }

private:
    // Digits, now and then of another script: Arabic-Indic, Persian, Devanagari, full-width or
    // mathematical bold (beyond 16 bits), one script or a mix.
    QString digits(int most) {
        static constexpr char32_t zeros[] = {U'0',      U'\u0660', U'\u06F0',
                                             U'\u0966', U'\uFF10', U'\U0001D7CE'};
        QString text;
        const int count = below(most + 1);
        const bool mixed = chance(5);
        char32_t zero = chance(80) ? U'0' : zeros[below(std::size(zeros))];
        for (int i = 0; i < count; ++i) {
            if (mixed)
                zero = zeros[below(std::size(zeros))];
            const char32_t digit = zero + char32_t(below(10));
            text += QString::fromUcs4(&digit, 1);
        }
        return text;
    }

    QString numberLike() {
        static const char *const edges[] = {
            "32767", "32767.5", "32767.49999", "-32768", "-32768.5", "-32768.5000001",
            "32768", "1e400",   "-1e400",      "1e-400", ".5",       "-.5",
            "0.5",   "1.5",     "2.5",         "  +7  ", "1e4",      "3.2767E4",
            "181",   "182",     "128",         "256",    "20000",    "-1",
            "0",     "-0",      "+",           "-",      ".",        "e5",
            "1e",    "1e+",     "0x10",        "1,5",    "1_000",    "٣",
        };
        if (chance(35))
            return QString::fromUtf8(edges[below(std::size(edges))]);
        QString text;
        if (chance(30))
            text += chance(50) ? u'-' : u'+';
        text += digits(chance(10) ? 30 : 5);
        if (chance(30))
            text += u'.' + digits(4);
        if (chance(20)) {
            text += chance(50) ? u'e' : u'E';
            if (chance(50))
                text += chance(50) ? u'-' : u'+';
            text += digits(3);
        }
        if (chance(15))
            text = QStringLiteral("  ") + text + QStringLiteral(" ");
        return text;
    }

    QString junk() {
        static const char16_t *const pieces[] = {
            u" ",    u"  ", u"abc",    u"x", u"E", u"é", u"½", u"３", u"π", u"€",
            u"日本", u"ß",  u"\u0301", u"Ω", u"٣", u"-", u"+", u"..", u"😀", u"𝟙",
        };
        return QString::fromUtf16(pieces[below(std::size(pieces))]);
    }

    std::mt19937_64 &m_random;
};

// The walk: one random user action at a time on whichever window is visible, each followed by
// checks of everything a person could see. Each check failure is returned as a description.
class Walk {
public:
    explicit Walk(std::uint64_t seed)
        : m_random(seed)
        , m_texts(m_random) {}

    int messageBoxes() const { return m_boxes; }
    int results() const { return m_results; }
    int longTexts() const { return m_longTexts; }
    int realListClicks() const { return m_listClicks; }

    // Performs one action and checks the program afterwards; returns what went wrong, if any.
    QString step() {
        return perform([this] { return act(); });
    }

    // Reaches, one by one, each checked step of the facts whose overflow the walk has not: to
    // its window, its overflowing inputs typed, Calculate, every action checked as in the walk.
    // Returns what went wrong, if anything.
    QString reachTheRest() {
        for (const facts::CalculatorFacts &entry : facts::calculators) {
            while (const facts::StepFacts *step = stepToReach(entry)) {
                const QString name = fromView(entry.window) + ' ' + fromView(step->step);
                if (step->overflows.empty())
                    return name + QStringLiteral(" has no overflowing inputs in the facts");
                const auto before =
                    m_reached[std::string(entry.window) + " " + std::string(step->step)];
                QString failure;
                if (m_expectedWindow != fromView(entry.window)) {
                    if (m_expectedWindow != QLatin1String("frmMain"))
                        failure = perform([&] {
                            press(widget<QPushButton>(visiblePage().id, "cmdBack"));
                            m_expectedWindow = QStringLiteral("frmMain");
                            return QString();
                        });
                    if (failure.isEmpty())
                        failure = perform([&] { return chooseShape(entry); });
                }
                if (failure.isEmpty())
                    failure = perform(
                        [&] { return calculateOverflow(visiblePage(), step->overflows.front()); });
                if (!failure.isEmpty())
                    return name + QStringLiteral(": ") + failure;
                const std::string key = std::string(entry.window) + " " + std::string(step->step);
                if (m_reached[key] == before)
                    return name + QStringLiteral(": its overflowing inputs did not overflow it");
                ++m_closingPass[key];
            }
        }
        return {};
    }

    // Returns how often the walk reached each checked step's overflow, and how many of those
    // the closing pass brought, by "window step".
    const std::map<std::string, int> &reached() const { return m_reached; }
    const std::map<std::string, int> &closingPass() const { return m_closingPass; }

    QString visible() const {
        const QStringList shown = testing::visibleWindows();
        return shown.size() == 1 ? shown.front() : QString();
    }

private:
    // Performs an action and checks the program afterwards; returns what went wrong, if any.
    QString perform(const std::function<QString()> &action) {
        m_expectedBoxes.clear();
        QString failure = action();
        if (failure.isEmpty())
            failure = check();
        return failure;
    }

    template <class Widget> Widget *widget(Window id, const char *name) {
        return testing::control<Widget>(*id, name);
    }

    QString act() {
        if (m_expectedWindow == QLatin1String("frmMain"))
            return actOnMain();
        return actOnCalculator();
    }

    // --- the main window -------------------------------------------------------------------

    QString actOnMain() {
        // Now and then, to a window with a checked step whose overflow is not reached yet.
        if (m_texts.chance(10)) {
            for (const facts::CalculatorFacts &entry : facts::calculators) {
                if (stepToReach(entry))
                    return chooseShape(entry);
            }
        }
        const char *name = m_texts.chance(50) ? "cboArea" : "cboVolume";
        QComboBox *combo = widget<QComboBox>(&forms::frmMain, name);
        const int roll = m_texts.below(100);
        if (roll < 50)
            return choose(combo, m_texts.below(combo->count()));
        if (roll < 85)
            return typeIntoSelector(combo);
        // An arrow key on the closed selector chooses the neighbouring item.
        const bool down = m_texts.chance(50);
        const int target = combo->currentIndex() + (down ? 1 : -1);
        if (combo->currentIndex() < 0 || target < 0 || target >= combo->count())
            return typeIntoSelector(combo);
        QTest::keyClick(combo, down ? Qt::Key_Down : Qt::Key_Up);
        return opened(combo, target);
    }

    // Chooses the window of a calculator's entry in its selector.
    QString chooseShape(const facts::CalculatorFacts &entry) {
        QComboBox *combo = widget<QComboBox>(&forms::frmMain, entry.shape[0].data());
        const int row = combo ? combo->findText(fromView(entry.shape[1])) : -1;
        if (row < 0)
            return QStringLiteral("no item %1 for %2")
                .arg(fromView(entry.shape[1]), fromView(entry.window));
        return choose(combo, row);
    }

    QString choose(QComboBox *combo, int row) {
        // Mostly the selector's own Click path; now and then a real click in the open list.
        if (m_texts.chance(10) && row != combo->currentIndex()) {
            ++m_listClicks;
            if (!testing::chooseFromList(combo, combo->itemText(row)))
                return QStringLiteral("could not choose %1 from the list")
                    .arg(combo->itemText(row));
        } else {
            combo->setCurrentIndex(row);
            Q_EMIT combo->activated(row);
        }
        return opened(combo, row);
    }

    QString opened(QComboBox *combo, int row) {
        m_expectedWindow.clear();
        for (const forms::Calculator *calculator : forms::calculators) {
            const forms::ListEntry &entry = calculator->entry;
            if (combo->objectName() ==
                    QLatin1String(entry.selector.data(), qsizetype(entry.selector.size())) &&
                combo->itemText(row) ==
                    QString::fromUtf8(entry.text.data(), qsizetype(entry.text.size())))
                m_expectedWindow = windowName(calculator);
        }
        if (m_expectedWindow.isEmpty())
            return QStringLiteral("%1 lists %2, which opens no calculator of the list")
                .arg(combo->objectName(), combo->itemText(row));
        if (combo->currentText() != combo->itemText(row))
            return QStringLiteral("the selector shows %1 after %2 was chosen")
                .arg(combo->currentText(), combo->itemText(row));
        return {};
    }

    QString typeIntoSelector(QComboBox *combo) {
        QLineEdit *field = combo->lineEdit();
        if (m_texts.chance(50))
            field->clear();
        field->end(false);
        // Now and then the name of an item, whole or begun, in its case or another, since
        // only a choice from the list may open a window.
        QString typed = m_texts.shortText();
        if (m_texts.chance(30)) {
            typed = combo->itemText(m_texts.below(combo->count()));
            if (m_texts.chance(30))
                typed = typed.left(1 + m_texts.below(int(typed.size())));
            if (m_texts.chance(30))
                typed = m_texts.chance(50) ? typed.toLower() : typed.toUpper();
        }
        const QString expected = field->text() + typed;
        // The keys go where the keyboard sends them: to the selector's field, which has the
        // focus whenever the selector has.
        type(field, typed);
        static constexpr Qt::Key confirmations[] = {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Tab};
        if (m_texts.chance(50))
            QTest::keyClick(field, confirmations[m_texts.below(3)]);
        if (combo->currentText() != expected)
            return QStringLiteral("the selector shows \"%1\" after typing \"%2\"")
                .arg(combo->currentText(), expected);
        if (combo->count() != itemsOf(combo->objectName()))
            return QStringLiteral("typing changed the selector's list");
        return {};
    }

    // --- a calculator window ---------------------------------------------------------------

    const Page &visiblePage() const {
        for (const Page &page : pages()) {
            if (windowName(page.id) == m_expectedWindow)
                return page;
        }
        std::abort();
    }

    QString actOnCalculator() {
        const Page &page = visiblePage();
        // Now and then, toward a checked step whose overflow the walk has not reached yet.
        if (const facts::Overflow *overflow = unreached(page); overflow && m_texts.chance(10))
            return calculateOverflow(page, *overflow);
        const int roll = m_texts.below(100);
        if (roll < 45)
            return typeIntoBox(
                widget<QLineEdit>(page.id, page.inputs[m_texts.below(int(page.inputs.size()))]));
        const std::vector<const char *> options = optionsOf(page);
        if (roll < 55 && !options.empty()) {
            auto *option = widget<QRadioButton>(
                page.id, options[std::size_t(m_texts.below(int(options.size())))]);
            QTest::mouseClick(option, Qt::LeftButton);
            return option->isChecked() ? QString() : QStringLiteral("a clicked option is off");
        }
        if (roll < 85)
            return calculate(page);
        if (roll < 93)
            return clear(page);
        press(widget<QPushButton>(page.id, "cmdBack"));
        m_expectedWindow = QStringLiteral("frmMain");
        return {};
    }

    // Presses a button with the mouse, or with the space bar once it has the focus.
    void press(QPushButton *button) {
        if (m_texts.chance(80)) {
            QTest::mouseClick(button, Qt::LeftButton);
        } else {
            button->setFocus(Qt::TabFocusReason);
            QTest::keyClick(button, Qt::Key_Space);
        }
    }

    QString typeIntoBox(QLineEdit *box) {
        if (m_texts.chance(1)) {
            // Too long to type key by key; pasted, as a person would bring it.
            ++m_longTexts;
            const QString text = m_texts.longText();
            box->setText(text);
            return box->text() == text
                       ? QString()
                       : QStringLiteral("a pasted long text was cut to %1").arg(box->text().size());
        }
        // Typing into a long text relays out all of it at every key; mostly it is replaced.
        if (m_texts.chance(box->text().size() > 1000 ? 85 : 40))
            box->clear();
        box->end(false);
        const QString typed = m_texts.shortText();
        const QString expected = box->text() + typed;
        type(box, typed);
        if (box->text() != expected)
            return QStringLiteral("%1 shows \"%2\" after typing \"%3\"")
                .arg(box->objectName(), box->text(), expected);
        return {};
    }

    QString clear(const Page &page) {
        press(widget<QPushButton>(page.id, "cmdClear"));
        for (const char *name : page.inputs) {
            if (!widget<QLineEdit>(page.id, name)->text().isEmpty())
                return QStringLiteral("Clear left %1 filled").arg(name);
        }
        if (!output(page)->shownLine().isEmpty())
            return QStringLiteral("Clear left the result shown");
        QLineEdit *first = widget<QLineEdit>(page.id, page.inputs.front());
        if (testing::windowOf(*page.id)->focusWidget() != first)
            return QStringLiteral("Clear did not put the focus in the first box");
        return {};
    }

    OutputBox *output(const Page &page) {
        return testing::windowOf(*page.id)->findChild<OutputBox *>();
    }

    // Returns the first checked step of an entry whose overflow the walk has not reached, or
    // nullptr.
    const facts::StepFacts *stepToReach(const facts::CalculatorFacts &entry) const {
        for (const facts::StepFacts &step : entry.steps) {
            const auto count =
                m_reached.find(std::string(entry.window) + " " + std::string(step.step));
            if (count == m_reached.end() || count->second == 0)
                return &step;
        }
        return nullptr;
    }

    // Returns inputs of the facts that overflow a step of the page not reached yet, or nullptr.
    const facts::Overflow *unreached(const Page &page) const {
        const facts::CalculatorFacts *entry = facts::of(page.id->name);
        const facts::StepFacts *step = entry ? stepToReach(*entry) : nullptr;
        return step && !step->overflows.empty() ? &step->overflows.front() : nullptr;
    }

    // Types the inputs into the page's boxes, chooses an option where none is chosen, and
    // presses Calculate.
    QString calculateOverflow(const Page &page, const facts::Overflow &overflow) {
        for (std::size_t i = 0; i < page.inputs.size() && i < overflow.inputs.size(); ++i) {
            QLineEdit *box = widget<QLineEdit>(page.id, page.inputs[i]);
            box->clear();
            type(box, QString::number(overflow.inputs[i]));
        }
        const std::vector<const char *> options = optionsOf(page);
        if (!options.empty() &&
            std::none_of(options.begin(), options.end(), [&](const char *option) {
                return widget<QRadioButton>(page.id, option)->isChecked();
            }))
            QTest::mouseClick(widget<QRadioButton>(page.id, options.back()), Qt::LeftButton);
        return calculate(page);
    }

    // Returns the option buttons that choose the page's formula; none for most.
    static std::vector<const char *> optionsOf(const Page &page) {
        std::vector<const char *> names;
        for (const forms::OptionFormula &choice : page.id->optionFormulas) {
            if (!choice.option.empty())
                names.push_back(choice.option.data());
        }
        return names;
    }

    // Works out what a Calculate must show from the texts in the boxes, presses it, and checks
    // the result line, the reports and where the focus went.
    QString calculate(const Page &page) {
        QString line;
        QWidget *focus = nullptr;
        Inputs values{};
        bool read = true;
        for (std::size_t i = 0; i < page.inputs.size() && read; ++i) {
            QLineEdit *box = widget<QLineEdit>(page.id, page.inputs[i]);
            try {
                values[i] = calc::integerInput(runtime::TextBox(box));
            } catch (const RuntimeError &error) {
                m_expectedBoxes.push_back({QStringLiteral("errorReport"), error.what()});
                focus = box;
                read = false;
            }
        }
        const forms::Formula *formula = page.id->formula.empty() ? nullptr : &page.id->formula;
        if (read && !formula) {
            for (const forms::OptionFormula &choice : page.id->optionFormulas) {
                if (!choice.option.empty() &&
                    widget<QRadioButton>(page.id, choice.option.data())->isChecked())
                    formula = &choice.formula;
            }
            if (!formula) {
                const std::string_view question = page.id->noOptionChosen.text;
                m_expectedBoxes.push_back(
                    {QStringLiteral("messageBox"),
                     QString::fromUtf8(question.data(), qsizetype(question.size()))});
                focus = widget<QRadioButton>(page.id, optionsOf(page).front());
            }
        }
        if (read && formula) {
            try {
                line = QString::fromStdString(
                    runtime::numberText(formula->evaluate(calc::piValue(), values)));
            } catch (const RuntimeError &error) {
                if (error.kind() != runtime::ErrorKind::StepOverflow) {
                    m_expectedBoxes.push_back({QStringLiteral("errorReport"), error.what()});
                } else {
                    // Reported as the facts say, not as the record under test does: with the
                    // boxes the step combines, the focus going to the first.
                    const std::string key = std::string(page.id->name) + " " + error.operation();
                    const facts::StepFacts *step = facts::stepOf(page.id->name, error.operation());
                    if (!step || step->boxes.empty())
                        return QStringLiteral("%1 has no facts").arg(QString::fromStdString(key));
                    m_expectedBoxes.push_back(
                        {QStringLiteral("errorReport"), fromView(step->report)});
                    focus = widget<QLineEdit>(page.id, step->boxes.front().data());
                    ++m_reached[key];
                }
            }
        }

        press(widget<QPushButton>(page.id, page.id->calculate.data()));

        const QString shown = output(page)->shownLine();
        m_results += shown.isEmpty() ? 0 : 1;
        if (shown != line)
            return QStringLiteral("%1 shows \"%2\" where \"%3\" is due")
                .arg(windowName(page.id), shown, line);
        if (focus && testing::windowOf(*page.id)->focusWidget() != focus)
            return QStringLiteral("the focus is not in %1 after its report")
                .arg(focus->objectName());
        if (auto *box = qobject_cast<QLineEdit *>(focus); box && box->selectedText() != box->text())
            return QStringLiteral("the text of %1 is not selected after its report")
                .arg(box->objectName());
        // Every box's note, its tooltip, is seen beside it once the handler is done, and only
        // those notes are.
        QCoreApplication::processEvents();
        for (const char *name : page.inputs) {
            QLineEdit *box = widget<QLineEdit>(page.id, name);
            const runtime::NoteBalloon *note = testing::shownNote(box);
            if ((note ? note->text() : QString()) != box->toolTip())
                return QStringLiteral("%1 shows the note \"%2\" beside it where its note is \"%3\"")
                    .arg(box->objectName(), note ? note->text() : QString(), box->toolTip());
        }
        return {};
    }

    // --- the checks after every action -----------------------------------------------------

    QString check() {
        // The program answers: a zero timer fires and the event loop comes back.
        bool answered = false;
        QTimer::singleShot(0, qApp, [&answered] { answered = true; });
        QElapsedTimer waited;
        waited.start();
        while (!answered && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (!answered)
            return QStringLiteral("the program stopped answering");

        if (QApplication::activeModalWidget())
            return QStringLiteral("a modal window is still open");
        const QList<testing::SeenMessageBox> seen = m_answerer.take();
        m_boxes += int(seen.size());
        for (const auto &box : seen) {
            if (box.text.isEmpty())
                return QStringLiteral("a message box %1 said nothing").arg(box.objectName);
        }
        if (std::size_t(seen.size()) != m_expectedBoxes.size())
            return QStringLiteral("%1 message boxes where %2 were due")
                .arg(seen.size())
                .arg(m_expectedBoxes.size());
        for (std::size_t i = 0; i < m_expectedBoxes.size(); ++i) {
            const testing::SeenMessageBox &box = seen[qsizetype(i)];
            if (box.objectName != m_expectedBoxes[i].objectName ||
                box.text != m_expectedBoxes[i].text)
                return QStringLiteral("message box %1 \"%2\" where %3 \"%4\" was due")
                    .arg(box.objectName, box.text, m_expectedBoxes[i].objectName,
                         m_expectedBoxes[i].text);
        }

        const QStringList shown = testing::visibleWindows();
        if (shown != QStringList{m_expectedWindow})
            return QStringLiteral("visible: %1 where %2 is due")
                .arg(shown.join(QLatin1Char(' ')), m_expectedWindow);
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMessageBox *>(top) && top->isVisible())
                return QStringLiteral("a message box is still shown");
        }

        std::set<QString> names;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            const QString name = top->objectName();
            if (name.startsWith(QLatin1String("frm")) && !names.insert(name).second)
                return QStringLiteral("a second instance of %1").arg(name);
        }
        if (names.size() > forms::windowCount)
            return QStringLiteral("%1 program windows").arg(names.size());

        for (const Page &page : pages()) {
            if (!testing::windowOf(*page.id))
                continue;
            const QString line = output(page)->shownLine();
            if (!line.isEmpty() && !isNumberText(line))
                return QStringLiteral("%1 shows \"%2\", which is no number's shortest text")
                    .arg(windowName(page.id), line);
        }
        return {};
    }

    struct ExpectedBox {
        QString objectName;
        QString text;
    };

    std::mt19937_64 m_random;
    TextMaker m_texts;
    testing::MessageBoxAnswerer m_answerer;
    QString m_expectedWindow = QStringLiteral("frmMain");
    std::vector<ExpectedBox> m_expectedBoxes;
    int m_boxes = 0;
    int m_results = 0;
    int m_longTexts = 0;
    int m_listClicks = 0;
    std::map<std::string, int> m_reached;
    std::map<std::string, int> m_closingPass;
};

std::uint64_t walkSeed() {
    bool ok = false;
    const std::uint64_t seed = qEnvironmentVariable("HELMIRA_WALK_SEED").toULongLong(&ok);
    if (ok)
        return seed;
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

int walkSteps(int fallback) {
    bool ok = false;
    const int steps = qEnvironmentVariableIntValue("HELMIRA_WALK_STEPS", &ok);
    return ok && steps > 0 ? steps : fallback;
}

// Runs `steps` actions; returns the first failure, naming the step and the seed.
QString runWalk(Walk &walk, int steps, std::uint64_t seed) {
    for (int i = 1; i <= steps; ++i) {
        QElapsedTimer timer;
        timer.start();
        const QString failure = walk.step();
        if (!failure.isEmpty())
            return QStringLiteral("step %1 of seed %2: %3").arg(i).arg(seed).arg(failure);
        if (timer.elapsed() > 10000)
            return QStringLiteral("step %1 of seed %2 took %3 ms")
                .arg(i)
                .arg(seed)
                .arg(timer.elapsed());
    }
    return {};
}

} // namespace

class TestRandomWalk : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void walkKeepsEveryWindowHonest() {
        const std::uint64_t seed = walkSeed();
        const int steps = walkSteps(5000);
        qInfo("random walk: seed %llu, %d steps (HELMIRA_WALK_SEED=%llu replays it)",
              static_cast<unsigned long long>(seed), steps, static_cast<unsigned long long>(seed));
        app::WindowSet windows;
        windows.start();
        QVERIFY(QTest::qWaitForWindowExposed(testing::windowOf(forms::frmMain)));
        Walk walk(seed);
        QElapsedTimer timer;
        timer.start();
        const QString failure = runWalk(walk, steps, seed);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // Every checked step's overflow, reached by the walk or else by a closing pass.
        const std::string lacking = facts::lacking({facts::Fact::Steps, facts::Fact::Shape});
        QVERIFY2(lacking.empty(), lacking.c_str());
        const QString unreached = walk.reachTheRest();
        QVERIFY2(unreached.isEmpty(),
                 qPrintable(QStringLiteral("seed %1: ").arg(seed) + unreached));
        // Printed past Qt Test's cap on messages, which the offscreen platform's warnings reach.
        for (const auto &[step, count] : walk.reached()) {
            const auto closing = walk.closingPass().find(step);
            std::printf("step overflow %s reached %d times (%d by the closing pass)\n",
                        step.c_str(), count,
                        closing == walk.closingPass().end() ? 0 : closing->second);
        }
        std::fflush(stdout);
        qInfo("%d steps in %lld ms: %d results shown, %d message boxes answered, %d long texts, "
              "%d choices clicked in the open list",
              steps, static_cast<long long>(timer.elapsed()), walk.results(), walk.messageBoxes(),
              walk.longTexts(), walk.realListClicks());
        // A walk that never reached a result or a report would prove little.
        if (steps >= 1000) {
            QVERIFY(walk.results() > 0);
            QVERIFY(walk.messageBoxes() > 0);
        }
    }

    void theProgramStillEndsAfterAWalk_data() {
        QTest::addColumn<QString>("ending");
        QTest::newRow("Alt+X on the main window") << "alt-x";
        QTest::newRow("Close on a calculator window") << "close";
        QTest::newRow("title bar of the window shown") << "title";
    }

    void theProgramStillEndsAfterAWalk() {
        QFETCH(QString, ending);
        const std::uint64_t seed = walkSeed();
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--walk-then-end"), ending, QString::number(seed)});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(child.readAllStandardOutput().trimmed(), QByteArray("ended"));
    }
};

namespace {

// The child side of theProgramStillEndsAfterAWalk: a short walk, then one way of ending the
// program from the window it left shown, inside the real event loop.
int runChild(const QString &ending, std::uint64_t seed) {
    app::WindowSet windows;
    windows.start();
    Walk walk(seed);
    const QString failure = runWalk(walk, 300, seed);
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(failure));
        return 4;
    }
    QTimer::singleShot(10000, [] { QCoreApplication::exit(3); });
    QTimer::singleShot(0, [&] {
        const QString shown = walk.visible();
        const bool onMain = shown == QLatin1String("frmMain");
        Window current = &forms::frmMain;
        for (const Window id : forms::windows) {
            if (windowName(id) == shown)
                current = id;
        }
        if (ending == QLatin1String("alt-x")) {
            if (!onMain)
                QTest::mouseClick(testing::control<QPushButton>(*current, "cmdBack"),
                                  Qt::LeftButton);
            QWidget *main = testing::windowOf(forms::frmMain);
            main->activateWindow();
            if (QTest::qWaitForWindowActive(main))
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_X, Qt::AltModifier);
        } else if (ending == QLatin1String("close")) {
            if (onMain)
                windows.switchTo(*(current = &forms::frmTorusVol));
            // The window's Close button, whatever its record names it (a string literal).
            for (const forms::Calculator *calculator : forms::calculators) {
                if (calculator == current)
                    QTest::mouseClick(
                        testing::control<QPushButton>(*current, calculator->close.data()),
                        Qt::LeftButton);
            }
        } else {
            testing::windowOf(*current)->close();
        }
    });
    return testing::runUntilEnd();
}

} // namespace

int main(int argc, char *argv[]) {
    return testing::mainWithChild<TestRandomWalk>(
        argc, argv, "--walk-then-end", 2, [](const QStringList &endingAndSeed) {
            return runChild(endingAndSeed[0], endingAndSeed[1].toULongLong());
        });
}

#include "test_random_walk.moc"
