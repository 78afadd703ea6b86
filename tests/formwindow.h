#pragma once

#include "runtime/layout.h"
#include "runtime/widgets.h"

#include <QApplication>
#include <QString>
#include <QWidget>

namespace testing {

// Returns the window as any tool finds it, the top-level widget named after its layout, or
// nullptr while it has not been built.
inline QWidget *windowOf(const runtime::FormDesc &window) {
    const std::string_view name = window.name;
    const QString wanted = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == wanted)
            return widget;
    }
    return nullptr;
}

// Returns the note shown beside a control now, or nullptr while none is.
inline runtime::NoteBalloon *shownNote(QWidget *control) {
    for (auto *note :
         control->findChildren<runtime::NoteBalloon *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (note->isVisible())
            return note;
    }
    return nullptr;
}

} // namespace testing
