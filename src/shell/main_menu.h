#pragma once

#include "shell/screen_id.h"

namespace pastimes {

// The main selection page: the hub every pastime returns to.
ScreenId runMainMenu();

}  // namespace pastimes
