// A stand-in library preloaded into the program (LD_PRELOAD), for the tests
// that must step its wall clock or swap a file under it at a given moment.
#pragma once

#include <cstdlib>
#include <string>

namespace pastimes::e2e {

#ifdef __linux__
inline constexpr bool CanPreload = true;
#else
inline constexpr bool CanPreload = false;
#endif

inline constexpr const char* NoPreload =
    "the stand-in library is preloaded (LD_PRELOAD) as Linux's loader takes it";

// In the child, before the program starts: the library goes ahead of any
// other preload already asked for.
inline void preload(const char* library) {
  const char* before = std::getenv("LD_PRELOAD");
  const std::string libraries =
      std::string(library) +
      (before != nullptr && *before != '\0' ? ":" + std::string(before) : "");
  ::setenv("LD_PRELOAD", libraries.c_str(), 1);
}

}  // namespace pastimes::e2e
