/*
 * Wraps Win32 calls for the platform layer; when writeAll fails, GetLastError still holds the
 * reason, which problemOf can turn into text.
 */
#include "platform/win32/shared.h"

#include <algorithm>
#include <limits>

namespace pastimes::platform::win32 {

bool writeAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    // WriteFile takes a 32-bit length, so a 5 GiB view needs at least two rounds.
    const auto wanted =
        static_cast<DWORD>(std::min<std::size_t>(bytes.size(), std::numeric_limits<DWORD>::max()));
    DWORD written = 0;
    if (::WriteFile(file, bytes.data(), wanted, &written, nullptr) == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

std::string problemOf(DWORD error) {
  char* text = nullptr;
  // With ALLOCATE_BUFFER the system stores its own buffer's address in text, hence the cast and
  // the LocalFree.
  const DWORD length = ::FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  if (length == 0 || text == nullptr) return "System error " + std::to_string(error);
  std::string problem(text, length);
  ::LocalFree(text);
  while (!problem.empty() &&
         (problem.back() == '\n' || problem.back() == '\r' || problem.back() == ' ')) {
    problem.pop_back();
  }
  return problem;
}

std::wstring wideName(std::string_view name) {
  // MultiByteToWideChar fails on a zero length, so an empty name never reaches it.
  if (name.empty()) return {};
  const int size = static_cast<int>(name.size());
  const int length = ::MultiByteToWideChar(CP_UTF8, 0, name.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, name.data(), size, wide.data(), length);
  return wide;
}

bool isConsole(HANDLE handle) {
  DWORD mode = 0;
  // The call fails for files and pipes; the mode itself is unused.
  return ::GetConsoleMode(handle, &mode) != 0;
}

}  // namespace pastimes::platform::win32
