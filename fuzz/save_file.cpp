// The save file's reader against a plain reader of its own (cash_model.h): the
// input is a file's bytes, put in Info.txt in a scratch folder, and loadCash must
// make of it the cash the model makes. Then the input's first eight bytes are a
// cash: saved, it must load back the same, whatever its size or sign.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "cash_model.h"
#include "gambling/cash_file.h"
#include "harness.h"
#include "shell/console.h"
#include "shell/random.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pastimes;
  const ConsoleRun run;  // where a file that cannot be kept would be told
  const WorkingDirectory inside(fuzz::scratchFolder());
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  writeBytes(std::string(CashFileName), bytes);
  const Cash loaded = loadCash();
  if (const Cash expected = fuzz::modelCash(bytes); loaded != expected) {
    fuzz::differ("the cash in " + fuzz::shown(bytes), std::to_string(expected),
                 std::to_string(loaded));
  }

  Cash cash = 0;
  std::memcpy(&cash, data, std::min(size, sizeof cash));
  seedRandom(static_cast<std::int64_t>(size));
  saveCash(cash);
  if (const Cash back = loadCash(); back != cash) {
    const auto file = fileBytes(std::string(CashFileName));
    fuzz::differ("the cash saved as " + fuzz::shown(file.value_or("")), std::to_string(cash),
                 std::to_string(back));
  }
  return 0;
}
