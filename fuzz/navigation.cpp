// The whole program in-process: every screen from the main menu, on the fake
// console with its virtual clock, and the real save file in a scratch folder.
// The input's first byte says how reads come (a line at a time, as at a
// terminal, or as a pipe's); the rest is typed. The run must end at the end of
// the input, and then the save file must hold the last cash a page printed, or
// be absent when no page printed one after the player last ran out of cash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "cash_model.h"
#include "dispatch/screens.h"
#include "gambling/cash_file.h"
#include "harness.h"
#include "support/fake_platform.h"

namespace {

constexpr std::string_view CashLine = "\nYour current cash is ";
constexpr std::string_view OutOfCash = "You've run out of cash.\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pastimes;
  if (size == 0) return 0;
  const WorkingDirectory inside(fuzz::scratchFolder());
  deleteCashFile();
  fake::reset();
  fake::setReadMode(data[0] % 2 == 0 ? fake::ReadMode::LineAtATime : fake::ReadMode::AllAtOnce);
  const std::string typed(reinterpret_cast<const char*>(data) + 1, size - 1);
  fake::type(typed);
  runScreens(ScreenId::MainMenu);

  const std::string output = fake::output();
  const std::size_t lastCash = output.rfind(CashLine);
  const std::size_t lastOut = output.rfind(OutOfCash);
  const auto file = fileBytes(std::string(CashFileName));
  const bool cashShownLast =
      lastCash != std::string::npos && (lastOut == std::string::npos || lastCash > lastOut);
  if (!cashShownLast) {
    if (file) fuzz::differ("the save file after " + fuzz::shown(typed), "none", fuzz::shown(*file));
    return 0;
  }
  const std::size_t digits = lastCash + CashLine.size();
  const std::string printed = output.substr(digits, output.find('\n', digits) - digits);
  if (!file) fuzz::differ("the save file after " + fuzz::shown(typed), printed, "none");
  if (const std::string held = std::to_string(fuzz::modelCash(*file)); held != printed) {
    fuzz::differ("the cash saved after " + fuzz::shown(typed), printed, held);
  }
  return 0;
}
