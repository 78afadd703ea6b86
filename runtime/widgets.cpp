#include "runtime/widgets.h"

#include "runtime/style.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace runtime {

namespace {

constexpr int selectorFrameInset = 2;
constexpr int haloWidth = 1;

// Qt names an editable combo box after its text on this platform; a selector is named after the
// heading above it, and its text is its value. Its children are its list (a window of its own,
// so not found among the child widgets) and its text field, as for Qt's own combo box.
class SelectorAccessible : public QAccessibleWidget {
public:
    explicit SelectorAccessible(Selector *selector)
        : QAccessibleWidget(selector, QAccessible::ComboBox) {
        addControllingSignal(QStringLiteral("activated(int)"));
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value)
            return selector()->currentText();
        return QAccessibleWidget::text(kind);
    }

    int childCount() const override { return 2; }

    QAccessibleInterface *child(int index) const override {
        switch (index) {
        case 0:
            return QAccessible::queryAccessibleInterface(selector()->view());
        case 1:
            return QAccessible::queryAccessibleInterface(selector()->lineEdit());
        default:
            return nullptr;
        }
    }

    int indexOfChild(const QAccessibleInterface *child) const override {
        if (!child)
            return -1;
        if (child->object() == selector()->view())
            return 0;
        if (child->object() == selector()->lineEdit())
            return 1;
        return -1;
    }

private:
    Selector *selector() const { return static_cast<Selector *>(widget()); }
};

// The output box is static text: its line is its name and its text, it is not editable, and its
// description says what it holds.
class OutputBoxAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit OutputBoxAccessible(OutputBox *box)
        : QAccessibleWidget(box, QAccessible::StaticText) {}

    void *interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name || kind == QAccessible::Value)
            return line();
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.selectableText = true;
        return state;
    }

    // Text: the shown line, with neither selection nor caret of its own.
    void selection(int, int *startOffset, int *endOffset) const override {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override {
        const QString shown = line();
        startOffset = std::clamp(startOffset, 0, int(shown.size()));
        endOffset = endOffset < 0 ? int(shown.size()) : std::clamp(endOffset, 0, int(shown.size()));
        return shown.mid(startOffset, std::max(0, endOffset - startOffset));
    }
    int characterCount() const override { return int(line().size()); }
    QRect characterRect(int offset) const override {
        const QString shown = line();
        if (offset < 0 || offset >= shown.size())
            return {};
        const QFontMetrics metrics = widget()->fontMetrics();
        const QRect area = widget()->contentsRect();
        const int left = area.left() + metrics.horizontalAdvance(shown.left(offset));
        const QRect glyph(left, area.top(), metrics.horizontalAdvance(shown.at(offset)),
                          metrics.height());
        return QRect(widget()->mapToGlobal(glyph.topLeft()), glyph.size());
    }
    int offsetAtPoint(const QPoint &point) const override {
        const QString shown = line();
        const QFontMetrics metrics = widget()->fontMetrics();
        const int x = widget()->mapFromGlobal(point).x() - widget()->contentsRect().left();
        for (int offset = 0; offset < shown.size(); ++offset) {
            if (x < metrics.horizontalAdvance(shown.left(offset + 1)))
                return offset;
        }
        return -1;
    }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int *startOffset, int *endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    QString line() const { return static_cast<OutputBox *>(widget())->shownLine(); }
};

QAccessibleInterface *runtimeAccessible(const QString &, QObject *object) {
    if (auto *selector = qobject_cast<Selector *>(object))
        return new SelectorAccessible(selector);
    if (auto *box = qobject_cast<OutputBox *>(object))
        return new OutputBoxAccessible(box);
    if (auto *notice = qobject_cast<Notice *>(object))
        return new QAccessibleWidget(notice, QAccessible::Notification);
    if (auto *balloon = qobject_cast<NoteBalloon *>(object))
        return new QAccessibleWidget(balloon, QAccessible::ToolTip);
    return nullptr;
}

// Returns `parent` once the controls' accessible interfaces are registered; it must be before
// QComboBox's constructor runs, which may already ask for the interface.
QWidget *withRuntimeAccessible(QWidget *parent) {
    static const bool installed = [] {
        QAccessible::installFactory(runtimeAccessible);
        return true;
    }();
    Q_UNUSED(installed);
    return parent;
}

// A selector's text field, which covers most of the selector: it draws its part of the
// selector's focus frame, so that the frame runs all the way round.
class SelectorField : public QLineEdit {
public:
    explicit SelectorField(QWidget *parent)
        : QLineEdit(parent) {}

protected:
    void paintEvent(QPaintEvent *event) override {
        QLineEdit::paintEvent(event);
        QWidget *selector = parentWidget();
        if (!selector || !selector->hasFocus())
            return;
        QPainter painter(this);
        painter.translate(-pos());
        drawFocusFrame(selector, painter, QPalette::Text, selectorFrameInset);
    }
};

} // namespace

Selector::Selector(QWidget *parent)
    : QComboBox(withRuntimeAccessible(parent)) {
    setEditable(true);
    setLineEdit(new SelectorField(this));
    setInsertPolicy(QComboBox::NoInsert);
    // The completer would turn a typed "circ" into a chosen "Circle".
    setCompleter(nullptr);
    // QComboBox treats Enter and leaving the field as a choice when the typed text matches an
    // item; here only the list chooses, so the field's own signals are kept away from it.
    QObject::disconnect(lineEdit(), &QLineEdit::returnPressed, this, nullptr);
    QObject::disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
    connect(this, &QComboBox::activated, this, &Selector::Click);
}

void Selector::paintEvent(QPaintEvent *event) {
    QComboBox::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    drawFocusFrame(this, painter, QPalette::Text, selectorFrameInset);
}

void drawFocusFrame(QWidget *control, QPainter &painter, QPalette::ColorRole text, int inset) {
    painter.save();
    painter.setClipping(false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(control->palette().color(text), 1));
    painter.drawRect(control->rect().adjusted(inset, inset, -inset - 1, -inset - 1));
    painter.restore();
}

void Caption::setHalo(const QColor &colour) {
    if (colour == m_halo)
        return;
    m_halo = colour;
    update();
}

void Caption::paintEvent(QPaintEvent *event) {
    if (m_halo.isValid()) {
        // The text drawn in the halo's colour once for every neighbouring pixel, beneath the
        // text itself, as QLabel lays out plain text.
        QPainter painter(this);
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, m_halo);
        const int flags = int(alignment()) | (wordWrap() ? int(Qt::TextWordWrap) : 0);
        const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
        for (int dy = -haloWidth; dy <= haloWidth; ++dy)
            for (int dx = -haloWidth; dx <= haloWidth; ++dx)
                if (dx != 0 || dy != 0)
                    style()->drawItemText(&painter, area.translated(dx, dy), flags, palette,
                                          isEnabled(), text(), QPalette::WindowText);
    }
    QLabel::paintEvent(event);
}

void Selector::hidePopup() {
    QComboBox::hidePopup();
    // The list hands its current item over as the choice right after closing; only then does
    // it let go of it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!view()->isVisible())
                view()->selectionModel()->clearCurrentIndex();
        },
        Qt::QueuedConnection);
}

Notice::Notice(QWidget *parent)
    : QWidget(withRuntimeAccessible(parent)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 0, 0);
    hide();
}

void Notice::announce(const QString &text) {
    hide();
    setAccessibleName(text);
    show();
}

namespace {

// The balloon's frame, the space inside it round the text, the mark's width and the space after
// it, in pixels.
constexpr int balloonFrame = 1;
constexpr int balloonMargin = 3;
constexpr int balloonMark = 4;
constexpr int balloonMarkGap = 3;
// The widest line a balloon shows; a longer note is elided in its middle, and is whole in the
// control's tooltip.
constexpr int widestBalloonText = 320;

} // namespace

NoteBalloon::NoteBalloon(QWidget *control)
    // On top of its window, as a tooltip is. Named here, since Qt's X11 platform adds it to a
    // tooltip by itself and makes a new native window for the change when it first shows; that
    // one would lose the empty input shape that lets clicks through.
    : QWidget(withRuntimeAccessible(control),
              Qt::ToolTip | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint |
                  Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus |
                  Qt::NoDropShadowWindowHint) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setFont(runtime::font(FontRole::Control));
    hide();
}

void NoteBalloon::setText(const QString &text) {
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void NoteBalloon::setPointing(Qt::Edge side) {
    m_side = side;
    update();
}

QString NoteBalloon::shownText() const {
    return fontMetrics().elidedText(m_text, Qt::ElideMiddle, widestBalloonText);
}

QSize NoteBalloon::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    const int inside = 2 * (balloonFrame + balloonMargin);
    return {inside + balloonMark + balloonMarkGap + metrics.horizontalAdvance(shownText()),
            inside + metrics.height()};
}

void NoteBalloon::paintEvent(QPaintEvent *) {
    // Read at every paint, so that a balloon follows the scheme as the desktop changes it: its
    // tooltip colours (a tooltip's window is never active: the inactive ones), unless they lie on
    // the other side of the scheme, light in a dark one, as where a platform theme passes on its
    // window colours but not its tooltip colours (Qt 6.4's GTK theme); then its window colours.
    const QPalette scheme = palette();
    const auto dark = [](const QColor &colour) { return colour.lightnessF() < 0.5; };
    const bool tooltip = dark(scheme.color(QPalette::Inactive, QPalette::ToolTipBase)) ==
                         dark(scheme.color(QPalette::Inactive, QPalette::Window));
    const QColor ground =
        scheme.color(QPalette::Inactive, tooltip ? QPalette::ToolTipBase : QPalette::Window);
    const QColor ink =
        readableOn(ground, scheme.color(QPalette::Inactive,
                                        tooltip ? QPalette::ToolTipText : QPalette::WindowText));
    QPainter painter(this);
    painter.fillRect(rect(), ground);
    painter.setPen(QPen(ink, balloonFrame));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));

    const QRect inside = rect().adjusted(balloonFrame + balloonMargin, balloonFrame,
                                         -balloonFrame - balloonMargin, -balloonFrame);
    const int middle = inside.center().y();
    const bool left = m_side == Qt::LeftEdge;
    const int tip = left ? inside.left() : inside.right();
    const int base = left ? tip + balloonMark : tip - balloonMark;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawPolygon(
        QPolygonF({QPointF(tip, middle + 0.5), QPointF(base, middle - balloonMark + 0.5),
                   QPointF(base, middle + balloonMark + 0.5)}));
    painter.setPen(ink);
    const QRect text = left ? inside.adjusted(balloonMark + balloonMarkGap, 0, 0, 0)
                            : inside.adjusted(0, 0, -balloonMark - balloonMarkGap, 0);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownText());
}

CommandButton::CommandButton(const QString &text, QWidget *parent)
    : QPushButton(text, parent) {
    setAutoDefault(false);
    setDefault(false);
}

void CommandButton::keyPressEvent(QKeyEvent *event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (enter && modifiers == Qt::NoModifier) {
        if (!event->isAutoRepeat())
            animateClick();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void CommandButton::paintEvent(QPaintEvent *event) {
    QStyleOptionButton option;
    initStyleOption(&option);
    QStyleOptionButton label = option;
    label.rect = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    // The native Windows style leaves a caption the button less its frame and its theme's
    // content margins, 7 pixels of a 17-pixel button, and clips the caption to that: the
    // underline of an access key falls outside. A caption with less room than a line of text
    // gets a line, centred on the button; with room enough the style draws as it does.
    const int line = fontMetrics().height();
    if (label.rect.height() >= line) {
        QPushButton::paintEvent(event);
        return;
    }
    label.rect.setTop(rect().top() + (rect().height() - line) / 2);
    label.rect.setHeight(line);
    QStylePainter painter(this);
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    painter.drawControl(QStyle::CE_PushButtonLabel, label);
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

OutputBox::OutputBox(QWidget *parent)
    : QFrame(withRuntimeAccessible(parent))
    , m_notice(new Notice(this)) {
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleDescription(QStringLiteral("Result"));
}

void OutputBox::clear() {
    const QString before = shownLine();
    m_lines.clear();
    m_printRow = 0;
    m_notice->hide();
    lineChanged(before);
    update();
}

void OutputBox::printLine(const QString &text) {
    const QString before = shownLine();
    while (m_lines.size() <= m_printRow)
        m_lines.append(QString());
    m_lines[m_printRow] = text;
    ++m_printRow;
    lineChanged(before);
    m_notice->announce(text);
    update();
}

void OutputBox::copy() const {
    QApplication::clipboard()->setText(shownLine());
}

void OutputBox::lineChanged(const QString &before) {
    if (before == shownLine() || !QAccessible::isActive())
        return;
    QAccessibleEvent nameChanged(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&nameChanged);
    QAccessibleTextUpdateEvent textChanged(this, 0, before, shownLine());
    QAccessible::updateAccessibility(&textChanged);
}

void OutputBox::paintEvent(QPaintEvent *event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    // Along the edge of the face, beneath the printed line, which starts at that edge.
    if (hasFocus())
        drawFocusFrame(this, painter, QPalette::WindowText, frameWidth());
    const QRect area = contentsRect();
    painter.setClipRect(area);
    painter.setPen(palette().color(QPalette::WindowText));
    const int lineHeight = fontMetrics().height();
    for (int row = 0; row < m_lines.size(); ++row) {
        const QRect line(area.left(), area.top() + row * lineHeight, area.width(), lineHeight);
        if (line.top() > area.bottom())
            break;
        painter.drawText(line, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_lines[row]);
    }
}

void OutputBox::keyPressEvent(QKeyEvent *event) {
    if (event->matches(QKeySequence::Copy)) {
        copy();
        return;
    }
    QFrame::keyPressEvent(event);
}

void OutputBox::contextMenuEvent(QContextMenuEvent *event) {
    QMenu menu(this);
    QAction *copyAction = menu.addAction(QStringLiteral("&Copy"));
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setEnabled(!shownLine().isEmpty());
    if (menu.exec(event->globalPos()) == copyAction)
        copy();
}

} // namespace runtime

// The meta-object code of the widgets above, compiled with them rather than on its own.
#include "moc_widgets.cpp"
