// Placeholder until this pastime is built: it leads straight back to the main menu.
#include "quiz/screens.h"

namespace pastimes {
ScreenId runQuiz() { return ScreenId::MainMenu; }
}  // namespace pastimes
