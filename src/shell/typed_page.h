// A page whose paragraphs are typed onto the screen, and its full twin, which
// shows the same text whole at once after a key press cut the typing short.
#pragma once

#include <span>

#include "shell/screen_id.h"
#include "shell/typewriter.h"

namespace pastimes {

struct TypedPage {
  std::span<const TypedParagraph> paragraphs;
  ScreenId typed;     // the screen that types the page
  ScreenId fullTwin;  // the screen that shows it whole
  // The menu under the text on either screen; self is the screen showing it.
  ScreenId (*menu)(ScreenId self);
};

// Clears the screen and types the page; a key press hands over to the full twin
// at once, otherwise the menu follows the text.
ScreenId runTypedPage(const TypedPage& page);

// Clears the screen and shows the whole page at once, then the menu.
ScreenId runFullPage(const TypedPage& page);

}  // namespace pastimes
