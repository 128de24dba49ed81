// The credits, typed or whole, and the creator's biodata.
#pragma once

#include <array>

#include "shell/screen_id.h"

namespace pastimes {

ScreenId runCreditsTyped();
ScreenId runCreditsFull();
ScreenId runCreatorBiodata();

inline constexpr std::array<ScreenRow, 3> CreditsScreens = {{
    {ScreenId::CreditsTyped, runCreditsTyped},
    {ScreenId::CreditsFull, runCreditsFull},
    {ScreenId::CreatorBiodata, runCreatorBiodata},
}};

}  // namespace pastimes
