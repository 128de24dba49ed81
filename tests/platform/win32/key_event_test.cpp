/*
 * Checks isKeyPress against console input records built by hand, so no key has to be pressed. Two
 * helpers build the records, a table pairs each with the expected answer, and one parameterised
 * test compares them.
 */
#include "platform/win32/key_event.h"

#include <gtest/gtest.h>

#include <string>

namespace pastimes::platform::win32 {
namespace {

struct EventCase {
  std::string name;
  INPUT_RECORD event;
  bool isKeyPress;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the record.
void PrintTo(const EventCase& c, std::ostream* out) { *out << c.name; }

// A character of 0 stands for a key that types none, so only the virtual key can tell such cases
// apart: VK_LEFT with 0 counts as a press, VK_SHIFT with 0 does not.
INPUT_RECORD keyEvent(bool down, WORD virtualKey, char character) {
  INPUT_RECORD event{};
  event.EventType = KEY_EVENT;
  event.Event.KeyEvent.bKeyDown = down ? TRUE : FALSE;
  event.Event.KeyEvent.wRepeatCount = 1;
  event.Event.KeyEvent.wVirtualKeyCode = virtualKey;
  event.Event.KeyEvent.uChar.AsciiChar = character;
  return event;
}

// Sets the type alone; the event data stays zero.
INPUT_RECORD otherEvent(WORD type) {
  INPUT_RECORD event{};
  event.EventType = type;
  return event;
}

class Event : public ::testing::TestWithParam<EventCase> {};

// Counts as a key press only when a key goes down for a character or a special key.
TEST_P(Event, IsKeyPress) { EXPECT_EQ(isKeyPress(GetParam().event), GetParam().isKeyPress); }

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores. The ComingUp cases repeat the key and character of a case that counts,
// differing only in bKeyDown.
INSTANTIATE_TEST_SUITE_P(
    Each, Event,
    ::testing::Values(EventCase{"digit", keyEvent(true, '7', '7'), true},
                      EventCase{"letter", keyEvent(true, 'A', 'a'), true},
                      EventCase{"enter", keyEvent(true, VK_RETURN, '\r'), true},
                      EventCase{"ctrlZ", keyEvent(true, 'Z', '\x1a'), true},
                      EventCase{"arrow", keyEvent(true, VK_LEFT, 0), true},
                      EventCase{"functionKey", keyEvent(true, VK_F1, 0), true},
                      EventCase{"escape", keyEvent(true, VK_ESCAPE, '\x1b'), true},
                      EventCase{"letterComingUp", keyEvent(false, 'A', 'a'), false},
                      EventCase{"arrowComingUp", keyEvent(false, VK_LEFT, 0), false},
                      EventCase{"shiftAlone", keyEvent(true, VK_SHIFT, 0), false},
                      EventCase{"controlAlone", keyEvent(true, VK_CONTROL, 0), false},
                      EventCase{"altAlone", keyEvent(true, VK_MENU, 0), false},
                      EventCase{"windowsKey", keyEvent(true, VK_LWIN, 0), false},
                      EventCase{"capsLock", keyEvent(true, VK_CAPITAL, 0), false},
                      EventCase{"numLock", keyEvent(true, VK_NUMLOCK, 0), false},
                      EventCase{"mouse", otherEvent(MOUSE_EVENT), false},
                      EventCase{"focus", otherEvent(FOCUS_EVENT), false},
                      EventCase{"resize", otherEvent(WINDOW_BUFFER_SIZE_EVENT), false}),
    [](const ::testing::TestParamInfo<EventCase>& info) { return info.param.name; });

}  // namespace
}  // namespace pastimes::platform::win32
