#pragma once

#include "runtime/form.h"

#include <QApplication>
#include <QString>
#include <QWidget>

namespace testing {

// Returns the window of `form` as any tool finds it, the top-level widget named after its
// layout, or nullptr while it has not been built.
inline QWidget *windowOf(const runtime::Form &form) {
    const std::string_view name = form.layout().name;
    const QString wanted = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == wanted)
            return widget;
    }
    return nullptr;
}

} // namespace testing
