// What the Windows files of the platform layer share among themselves: the
// owner of a handle, the one write loop, the system's words for an error, and
// names in the form the system takes them.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>
#include <string_view>
#include <utility>

namespace pastimes::platform::win32 {

// An open handle, closed when this ends. Both of the system's "no handle"
// values (null and INVALID_HANDLE_VALUE) count as none.
class Handle {
 public:
  Handle() = default;
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (valid()) ::CloseHandle(handle_);
  }
  Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Handle& operator=(Handle&& other) noexcept {
    Handle(std::move(other)).swap(*this);
    return *this;
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
  void swap(Handle& other) noexcept { std::swap(handle_, other.handle_); }
  // Closes now, so that a failed close (a late write error) can be seen.
  bool close() { return ::CloseHandle(std::exchange(handle_, nullptr)) != 0; }

 private:
  HANDLE handle_ = nullptr;
};

// Writes every byte, however many writes it takes; false once the file cannot be written.
bool writeAll(HANDLE file, std::string_view bytes);

// What went wrong, as the system words it ("Access is denied."), without the
// line end the system puts after it.
std::string problemOf(DWORD error);

// A name as the system's wide-character calls take it (names are UTF-8 here).
std::wstring wideName(std::string_view name);

// Whether the handle is a console (a screen buffer or the console's input).
bool isConsole(HANDLE handle);

}  // namespace pastimes::platform::win32
