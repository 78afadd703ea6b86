#pragma once

#include "forms/windows.h"
#include "runtime/form.h"

#include <array>
#include <memory>

namespace app {

// The program's windows: one slot per window, filled on first use and never emptied, and the
// navigation between them.
class WindowSet : public forms::Navigator {
public:
    // Start-up: fills the main window's slot, builds and shows it.
    void start();

    void switchTo(const runtime::FormDesc &target) override;
    void back(const runtime::FormDesc &from) override;

private:
    // Returns the window in a slot, creating its instance if the slot is empty.
    runtime::Form &slot(const runtime::FormDesc &window);

    std::array<std::unique_ptr<runtime::Form>, forms::windowCount> m_slots;
};

} // namespace app
