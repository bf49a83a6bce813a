// Whether the texts of a window fit the room their controls give them, at the fonts in use.
#pragma once
#include <vector>
#include "ui/Controls.h"

namespace gui {

// One line per control of root (root included, children depth first) whose caption or text needs more
// room than the control draws it in: its name, the text, the size it needs and the room it has. Labels
// that shorten their text with an ellipsis and texts that scroll (memos, lists) are not looked at.
std::vector<String> ClippedTexts(TControl* root);

}  // namespace gui
