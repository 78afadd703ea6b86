/*
 * Implements the control handles by forwarding each operation to its Qt widget and then calling
 * clearFloatStatus, so that a later float-status test sees only arithmetic done after the call.
 * Text box errors are thrown as RuntimeError carrying a callback that returns the focus to the
 * box. PictureBox::Print formats its item with numberText and hands the text to printText, which
 * prints it and clears the status.
 */
#include "runtime/controls.h"

#include "runtime/floatstatus.h"
#include "runtime/note.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "runtime/tooltip.h"
#include "runtime/widgets.h"

#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>

namespace runtime {

std::string TextBox::Text() const {
    std::string text = m_widget->text().toStdString();
    // The status is cleared after the widget call, so any flag Qt's own work raised is gone before
    // the handler's next float-status test.
    clearFloatStatus();
    return text;
}

void TextBox::SetText(std::string_view text) const {
    m_widget->setText(fromUtf8(text));
    clearFloatStatus();
}

void TextBox::SetFocus() const {
    m_widget->setFocus(Qt::OtherFocusReason);
    clearFloatStatus();
}

std::string TextBox::Caption() const {
    // Unlike the other operations, this one leaves the float status alone; RaiseOverflow uses it
    // to build the report just before throwing.
    return m_widget->accessibleName().toStdString();
}

void TextBox::RaiseOverflow(double number) const {
    throw RuntimeError(ErrorKind::InputOverflow, "input", inputOverflowReport(Caption(), number),
                       focusHere());
}

void TextBox::RaiseStepOverflow(std::string_view step, std::string_view value) const {
    throw RuntimeError(ErrorKind::StepOverflow, std::string(step), stepOverflowReport(value),
                       focusHere());
}

std::function<void()> TextBox::focusHere() const {
    // The box may be gone by the time the report is dismissed.
    return [box = QPointer<QLineEdit>(m_widget)] {
        // A QPointer reads as null once its QLineEdit is deleted, so a callback that outlives the
        // box does nothing.
        if (!box)
            return;
        box->setFocus(Qt::OtherFocusReason);
        // With the rejected number selected, typing replaces it at once.
        box->selectAll();
    };
}

void TextBox::SetReadingNote(std::string_view note) const {
    setToolTip(m_widget, note);
    showNote(m_widget, note);
    clearFloatStatus();
}

void ComboBox::AddItem(std::string_view item) const {
    // Both are read before addItem, which may change the index and the shown text.
    const bool noneShown = m_widget->currentIndex() < 0;
    const QString text = m_widget->currentText();
    m_widget->addItem(fromUtf8(item));
    if (noneShown && m_widget->currentIndex() >= 0) {
        // Adding the first item makes Qt show it; the selector keeps the text it had.
        m_widget->setCurrentIndex(-1);
        m_widget->setEditText(text);
    }
    clearFloatStatus();
}

std::string ComboBox::Text() const {
    std::string text = m_widget->currentText().toStdString();
    clearFloatStatus();
    return text;
}

bool OptionButton::Value() const {
    const bool chosen = m_widget->isChecked();
    clearFloatStatus();
    return chosen;
}

void OptionButton::SetFocus() const {
    m_widget->setFocus(Qt::OtherFocusReason);
    clearFloatStatus();
}

void PictureBox::Cls() const {
    m_widget->clear();
    clearFloatStatus();
}

void PictureBox::Print(const Variant &item) const {
    // The float status is cleared by printText, after the line is printed.
    printText(numberText(item));
}

void PictureBox::printText(const std::string &text) const {
    m_widget->printLine(fromUtf8(text));
    clearFloatStatus();
}

} // namespace runtime
