#pragma once

#include "shell/screen_id.h"

namespace pastimes {

ScreenId runCreditsTyped();
ScreenId runCreditsFull();
ScreenId runCreatorBiodata();

}  // namespace pastimes
