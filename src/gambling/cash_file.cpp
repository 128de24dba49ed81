#include "gambling/cash_file.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

#include "platform/files.h"
#include "shell/console.h"
#include "shell/random.h"

namespace pastimes {
namespace {

using CashSlots = std::array<Cash, CashSlotCount>;

// Far more than the program ever writes or a person would type; a bigger file
// is read as far as this.
constexpr std::size_t MostBytesRead = std::size_t{64} * 1024;

// The platform layer takes names it can hand to the system as they are.
const std::string& fileName() {
  static const std::string name(CashFileName);
  return name;
}

// The blanks "%d" skips: space, tab, line end, vertical tab, form feed, return.
bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The next value in the manner of "%d" (blanks, an optional sign, digits), or
// nothing when none begins there or it does not fit in 64 bits.
std::optional<Cash> takeValue(std::string_view& text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  std::size_t digitsFrom = 0;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) digitsFrom = 1;
  if (digitsFrom >= text.size() || text[digitsFrom] < '0' || text[digitsFrom] > '9') {
    return std::nullopt;
  }
  // from_chars takes a minus sign but not a plus.
  const char* first = text.data() + (text.front() == '+' ? 1 : 0);
  Cash value = 0;
  const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
  if (error != std::errc{}) return std::nullopt;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return value;
}

// Fills the slots from the start of the file until a value is missing; the
// slots not reached keep 0.
CashSlots readSlots(std::string_view text) {
  CashSlots slots{};
  for (Cash& slot : slots) {
    const auto value = takeValue(text);
    if (!value) break;
    slot = *value;
  }
  return slots;
}

// The cash the digit slots form; values written by hand cannot overflow it.
Cash cashIn(const CashSlots& slots) {
  Cash cash = 0;
  for (const DigitSlot& digit : DigitSlots) {
    cash = saturatingAdd(cash, saturatingMultiply(slots[digit.slot], digit.placeValue));
  }
  return cash;
}

// What the digit slot holds for cash: one decimal digit, taking the cash's sign,
// except the ten-thousands (the highest place), which keeps all that is left:
// a cash of six or more digits is kept whole instead of losing its leading
// digits, and every file of at most five digits reads as it always did.
Cash digitFor(Cash cash, const DigitSlot& digit) {
  const Cash above = cash / digit.placeValue;
  return digit.placeValue == 10000 ? above : above % 10;
}

// The file's text for cash, with decoys drawn in slot order.
std::string fileText(Cash cash, bool newFile) {
  std::string text;
  for (std::size_t slot = 0; slot < CashSlotCount; ++slot) {
    const auto digit = std::find_if(DigitSlots.begin(), DigitSlots.end(),
                                    [slot](const DigitSlot& d) { return d.slot == slot; });
    const Cash value = digit != DigitSlots.end() ? digitFor(cash, *digit) : nextRandom() % 10;
    text += std::to_string(value) + " ";
  }
  if (newFile) text += "\n";
  return text;
}

// The player is told, once, that nothing is kept, and why; the pages stay as they are.
void cannotKeepCash(std::string_view problem) {
  reportOnce("pastimes: cannot keep your cash in " + fileName() + ": " + std::string(problem));
}

// Puts the text in the file's place, unless a file is there that cannot be read:
// it may hold a cash, and it is never replaced.
void keep(const std::string& text) {
  const platform::FileRead there = platform::readFile(fileName(), 0);
  if (there.found == platform::FileRead::Found::Unreadable) {
    cannotKeepCash(there.problem);
    return;
  }
  const platform::Replacement replaced = platform::replaceFile(fileName(), text);
  if (!replaced.done) cannotKeepCash(replaced.problem);
}

}  // namespace

Cash loadCash() {
  const platform::FileRead file = platform::readFile(fileName(), MostBytesRead);
  switch (file.found) {
    case platform::FileRead::Found::Content: return cashIn(readSlots(file.content));
    case platform::FileRead::Found::Unreadable: cannotKeepCash(file.problem); return StartingCash;
    case platform::FileRead::Found::Nothing: break;
  }
  createCashFile();
  return StartingCash;
}

void createCashFile() { keep(fileText(StartingCash, true)); }

void saveCash(Cash cash) { keep(fileText(cash, false)); }

void deleteCashFile() { platform::removeFile(fileName()); }

}  // namespace pastimes
