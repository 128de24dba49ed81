// What the web files of the platform layer share: the calls into the page that
// runs the program, answered by page_calls.js. The page has one thread: the
// program runs between the page's events, and a blocking call gives the page
// its turn until it answers (Asyncify unwinds the program's stack and winds it
// back), so the page never waits on the program.
#pragma once

#include <cstddef>

namespace pastimes::platform::web {

// What loading a value says instead of its size.
inline constexpr int NoValue = -1;  // nothing is stored under the key
inline constexpr int Refused = -2;  // the storage refused; the problem says why

extern "C" {

// Shows the bytes on the page's terminal, standard output and standard error alike.
void pastimes_write(const char* bytes, std::size_t count);

// Whether a key typed at the page waits to be taken (1) or not (0); takes nothing.
int pastimes_key_pending();

// Takes the first byte of the keys typed at the page, waiting for one if none waits.
int pastimes_take_key();

// The page's monotonic clock (performance.now), in milliseconds.
double pastimes_now();

// Waits until the page's clock reaches the deadline, however late the page wakes.
void pastimes_sleep_until(double deadlineMs);

// Copies up to capacity bytes of the value stored under the key (each of its
// characters one byte) and says how many, or NoValue, or Refused with the
// reason in problem, as the browser words it.
int pastimes_load_value(const char* key, std::size_t keyLength, char* buffer, std::size_t capacity,
                        char* problem, std::size_t problemCapacity);

// Stores the bytes whole under the key in one step: 0, or Refused with the reason.
int pastimes_store_value(const char* key, std::size_t keyLength, const char* bytes,
                         std::size_t count, char* problem, std::size_t problemCapacity);

// Removes the value under the key, if there is one and the storage allows it.
void pastimes_remove_value(const char* key, std::size_t keyLength);

// Tells the page that the program has ended by itself, so that it may start it again.
void pastimes_ended();

}  // extern "C"

}  // namespace pastimes::platform::web
