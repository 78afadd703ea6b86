#include "runtime/note.h"

#include "runtime/platform.h"
#include "runtime/text.h"
#include "runtime/widgets.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace runtime {

namespace {

// Pixels between a control and its note, and between a window's frame and a note left of it.
constexpr int noteGap = 3;

// Places a balloon beside its control: to its right, centred on it and at least as tall; where
// the screen ends there, left of the control's window, pointing right; where it fits neither
// side, as far right as the screen allows.
void placeNote(NoteBalloon *balloon) {
    QWidget *control = balloon->parentWidget();
    const QRect box(control->mapToGlobal(QPoint(0, 0)), control->size());
    const QRect frame = control->window()->frameGeometry();
    const QRect screen = control->screen()->availableGeometry();
    QSize size = balloon->sizeHint();
    size.setHeight(std::max(size.height(), box.height()));
    QPoint at(box.right() + 1 + noteGap, box.top() + (box.height() - size.height()) / 2);
    Qt::Edge pointing = Qt::LeftEdge;
    if (at.x() + size.width() > screen.right() + 1) {
        const int left = frame.left() - noteGap - size.width();
        if (left >= screen.left()) {
            at.setX(left);
            pointing = Qt::RightEdge;
        } else {
            at.setX(std::max(screen.left(), screen.right() + 1 - size.width()));
        }
    }
    at.setY(std::clamp(at.y(), screen.top(),
                       std::max(screen.top(), screen.bottom() + 1 - size.height())));
    balloon->setPointing(pointing);
    balloon->setGeometry(QRect(at, size));
}

// Keeps the notes due to be seen, shows them when nothing stands in the way and takes them away
// at the next key or click. It watches every event of the program, and lets each one through.
class NoteKeeper : public QObject {
public:
    static NoteKeeper &instance() {
        static QPointer<NoteKeeper> keeper;
        if (!keeper)
            keeper = new NoteKeeper(qApp);
        return *keeper;
    }

    void show(QWidget *control, const QString &text) {
        for (NoteBalloon *shown :
             control->findChildren<NoteBalloon *>(QString(), Qt::FindDirectChildrenOnly))
            dismiss(shown);
        if (text.isEmpty())
            return;
        // A new window each time: it comes up above every window already there, the one
        // beneath it included, with no raise (which not every platform offers).
        auto *balloon = new NoteBalloon(control);
        balloon->setText(text);
        m_due.emplace_back(balloon);
        schedule();
    }

    void hideWindow(QWidget *window) {
        for (const QPointer<NoteBalloon> &balloon : std::vector(m_due)) {
            if (balloon && balloon->parentWidget()->window() == window)
                dismiss(balloon);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
        case QEvent::Wheel:
            dismissShown(nullptr);
            break;
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::WindowDeactivate:
            if (watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow() &&
                !qobject_cast<NoteBalloon *>(watched)) {
                dismissShown(static_cast<QWidget *>(watched));
                // A modal box that goes may leave notes free to come up.
                if (event->type() == QEvent::Hide)
                    schedule();
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    explicit NoteKeeper(QObject *parent)
        : QObject(parent) {
        qApp->installEventFilter(this);
    }

    // Shows the due notes once the event loop is back, after the handler that gave them.
    void schedule() {
        if (m_scheduled || m_due.empty())
            return;
        m_scheduled = true;
        QMetaObject::invokeMethod(
            this, [this] { showDue(); }, Qt::QueuedConnection);
    }

    void showDue() {
        m_scheduled = false;
        if (QApplication::activeModalWidget())
            return; // shown when the box is answered and goes
        for (const QPointer<NoteBalloon> &balloon : std::vector(m_due)) {
            if (!balloon || balloon->isVisible())
                continue;
            QWidget *control = balloon->parentWidget();
            if (!control->isVisible()) {
                dismiss(balloon);
                continue;
            }
            placeNote(balloon);
            // A tooltip's window needs its parent's window where it is a popup (Wayland).
            balloon->winId();
            if (QWindow *window = balloon->windowHandle()) {
                window->setTransientParent(control->window()->windowHandle());
                platform::letInputThrough(window);
            }
            balloon->show();
        }
    }

    // Takes away the notes shown, or those shown beside the controls of `window`; the notes
    // not yet seen stay due.
    void dismissShown(QWidget *window) {
        for (const QPointer<NoteBalloon> &balloon : std::vector(m_due)) {
            if (balloon && balloon->isVisible() &&
                (!window || balloon->parentWidget()->window() == window))
                dismiss(balloon);
        }
    }

    void dismiss(NoteBalloon *balloon) {
        balloon->hide();
        balloon->deleteLater();
        m_due.erase(std::remove(m_due.begin(), m_due.end(), balloon), m_due.end());
    }

    std::vector<QPointer<NoteBalloon>> m_due;
    bool m_scheduled = false;
};

} // namespace

void showNote(QWidget *control, std::string_view text) {
    NoteKeeper::instance().show(control, fromUtf8(text));
}

void hideNotes(QWidget *window) {
    NoteKeeper::instance().hideWindow(window);
}

} // namespace runtime
