#pragma once

#include <string_view>

class QWidget;

namespace runtime {

// Shows `text` (UTF-8) beside `control`, where the eye sees it without hovering: in a balloon
// (runtime::NoteBalloon) to the right of the control, or left of its window where the screen ends
// there. An empty text takes the control's note away. A note comes up once the running handler
// has returned and no modal box is up, so that one that such a box answers is seen after it; it
// stays until the next key press, click or wheel turn anywhere in the program, until its window
// moves, is left or hides, or until the control's next note. It changes nothing in the window.
void showNote(QWidget *control, std::string_view text);

// Takes away the notes beside the controls of `window`; before it hides.
void hideNotes(QWidget *window);

} // namespace runtime
