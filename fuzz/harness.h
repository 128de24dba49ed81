// What the harnesses share: a scratch folder to work in, and the way a harness
// reports that the code and its model differ.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/scratch_dir.h"

namespace pastimes::fuzz {

// The harnesses that touch the save file work in a scratch folder of their own,
// made on the first call and removed with everything in it when the run ends.
// Each input enters it and leaves it again (a WorkingDirectory for the call),
// so that the fuzzer's own relative paths, its corpus and artifacts, keep
// their meaning.
inline const std::filesystem::path& scratchFolder() {
  static const ScratchDir folder;
  return folder.path();
}

// Ends the run with what differed: libFuzzer keeps the input that did it.
[[noreturn]] inline void differ(const std::string& what, const std::string& expected,
                                const std::string& got) {
  std::fprintf(stderr, "%s differs\n  expected: %s\n  got:      %s\n", what.c_str(),
               expected.c_str(), got.c_str());
  std::abort();
}

// Bytes as a C string literal would show them, for those reports.
inline std::string shown(const std::string& bytes) {
  std::string text = "\"";
  for (const char c : bytes) {
    const auto code = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      text += std::string("\\") + c;
    } else if (code >= 0x20 && code < 0x7f) {
      text += c;
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", code);
      text += escaped;
    }
  }
  return text + "\"";
}

}  // namespace pastimes::fuzz
