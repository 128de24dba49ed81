// The stand-in page of tests/support/page-node.js, as the web layer's tests
// drive it: keys typed at it, now or later, and what the program showed on it.
#pragma once

#include <string>
#include <string_view>

namespace pastimes::test_page {

// No keys, nothing shown, the program not ended.
void reset();

// Queues the keys' bytes, as typed all at once; a read that waits takes the first.
void type(std::string_view keys);

// Types the keys one by one, everyMs apart, starting everyMs from now.
void typeLater(std::string_view keys, int everyMs);

// Types the keys all at once (as a paste) afterMs from now.
void pasteLater(std::string_view keys, int afterMs);

// Everything the program has shown on the terminal, standard error included.
std::string shown();

// How many times the program has told the page it ended.
int endings();

}  // namespace pastimes::test_page
