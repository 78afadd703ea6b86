#pragma once

#include <functional>
#include <string_view>

namespace runtime {

// Gives the program the name a person knows it by: assistive technology lists it under that
// name, and the runtime error report carries it as its title.
void nameProgram(std::string_view name);

// Ends the program: the event loop stops once the running handler returns, and the process
// exits with status 0. Nothing is asked or saved.
void End();

// The style of a message box, written as the number a handler passes: 64, the information icon
// with an OK button, the one style the windows show. Any other number stops the build.
class MsgBoxStyle {
public:
    // Not explicit: a handler writes the number itself.
    consteval MsgBoxStyle(int style) {
        if (style != 64)
            throw "only style 64, the information icon with an OK button, is shown";
    }
};

// Shows a modal message box with the information icon and an OK button. Its answer is not used.
void MsgBox(std::string_view prompt, MsgBoxStyle style, std::string_view title);

// Runs one event handler; a runtime error it raises is reported in a modal message box and the
// program goes on.
void runHandler(const std::function<void()> &handler);

} // namespace runtime
