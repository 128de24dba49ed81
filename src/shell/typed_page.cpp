/*
 * Both twins draw from one TypedPage, so their text and menu agree.
 */
#include "shell/typed_page.h"

#include "shell/console.h"

namespace pastimes {

ScreenId runTypedPage(const TypedPage& page) {
  clearScreen();
  // The key that interrupts stays unread, for the twin's menu to take.
  if (typeOut(page.paragraphs) == TypeOutResult::Interrupted) return page.fullTwin;
  return page.menu(page.typed);
}

ScreenId runFullPage(const TypedPage& page) {
  clearScreen();
  write(wholeText(page.paragraphs));
  return page.menu(page.fullTwin);
}

}  // namespace pastimes
