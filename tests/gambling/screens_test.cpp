#include "gambling/screens.h"

#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gambling/cash_file.h"
#include "gambling_support.h"
#include "shell/console.h"
#include "shell/random.h"
#include "support/system.h"

namespace pastimes {
namespace {

// The gambling pages' tests, each case in a scratch folder of its own.
using Gambling = GamblingTest;

namespace fs = std::filesystem;

const std::string GamblingPage =
    "\f"
    "=================================\n"
    "1 - To play now.\n"
    "2 - Back to main selection page.\n"
    "3 - Introduction of this game.\n"
    "4 - Exit Program.\n"
    "=================================\n";

const std::string AfterRoundPage =
    "=================================\n"
    "1 - To play again.\n"
    "2 - To check your current cash.\n"
    "3 - Back to main selection page.\n"
    "4 - Exit Program.\n"
    "=================================\n";

const std::string CashCheckMenu =
    "=========================================\n"
    "1 - To start playing now.\n"
    "2 - To back to gambling game main page.\n"
    "3 - Back to main selection page.\n"
    "4 - Exit Program.\n"
    "=========================================\n";

const std::string OutOfCashPage =
    "[500 ms]You've run out of cash.\n[500 ms]"
    "======================================\n"
    "1 - To play a new game\n"
    "2 - To return to main page\n"
    "3 - Exit Program\n"
    "======================================\n";

std::string cashLine(Cash cash) {
  return "\nYour current cash is " + std::to_string(cash) + "\n\n";
}

std::string cashCheckPage(Cash cash) { return "\f" + cashLine(cash) + CashCheckMenu; }

// The cleared screen and both sides' rolls, with their pauses.
std::string rollsText(const RoundDraws& round) {
  const auto dice = [](const std::array<int, 3>& d) {
    return std::to_string(d[0]) + " " + std::to_string(d[1]) + " " + std::to_string(d[2]);
  };
  return "\fYou roll the dice.\n[500 ms]You've got: " + dice(round.yours) +
         "\n[500 ms]Computer roll the dice.\n[500 ms]Computer got: " + dice(round.computers) +
         "\n[500 ms]";
}

struct Settled {
  std::string line;
  Cash cash;
};

Settled settled(const RoundDraws& round, Cash before) {
  const std::string stake = std::to_string(round.stake);
  switch (round.result()) {
    case Result::Lost:
      return {"You've lost! Computer took away " + stake + " cash from you.\n",
              before - round.stake};
    case Result::Won:
      return {"You've won! You took away " + stake + " cash from computer.\n",
              before + round.stake};
    case Result::Draw: return {"You got draw!\n", before};
  }
  return {};
}

// A round that ends with the cash line, the save and the pause before the menu.
std::string finishedRoundText(const RoundDraws& round, Cash before) {
  const Settled end = settled(round, before);
  return rollsText(round) + end.line + "[1000 ms]" + cashLine(end.cash) + "[500 ms]";
}

void saveBeforeTheRound(Cash cash) {
  seedRandom(1);
  saveCash(cash);
}

struct MenuCase {
  std::string name;
  ScreenId (*run)();
  std::string page;
  std::string typed;
  ScreenId next;
  int invalidPauseMs;  // 0 when the choice is on the menu
};

void PrintTo(const MenuCase& c, std::ostream* out) { *out << c.name; }

class MenuChoice : public GamblingTest, public ::testing::WithParamInterface<MenuCase> {};

// Each gambling menu selects, or answers with the invalid-choice rule.
TEST_P(MenuChoice, Selects) {
  const MenuCase& menu = GetParam();
  fake::type(menu.typed);
  EXPECT_EQ(menu.run(), menu.next);
  const std::string invalid =
      menu.invalidPauseMs == 0
          ? ""
          : "Invalid Selection!\n[" + std::to_string(menu.invalidPauseMs) + " ms]";
  EXPECT_EQ(fake::transcript(), menu.page + invalid);
}

const std::string NewPlayersCheck = cashCheckPage(StartingCash);

INSTANTIATE_TEST_SUITE_P(
    Menus, MenuChoice,
    ::testing::Values(
        MenuCase{"Main1", runGamblingMenu, GamblingPage, "1\n", ScreenId::DiceRound, 0},
        MenuCase{"Main2", runGamblingMenu, GamblingPage, "2\n", ScreenId::MainMenu, 0},
        MenuCase{"Main3", runGamblingMenu, GamblingPage, "3\n", ScreenId::GamblingIntroTyped, 0},
        MenuCase{"Main4", runGamblingMenu, GamblingPage, "4\n", ScreenId::ExitCountdown, 0},
        MenuCase{"Main0", runGamblingMenu, GamblingPage, "0\n", ScreenId::GamblingMenu, 500},
        MenuCase{"Main5", runGamblingMenu, GamblingPage, "5\n", ScreenId::GamblingMenu, 500},
        MenuCase{"MainText", runGamblingMenu, GamblingPage, "x\n", ScreenId::GamblingMenu, 500},
        MenuCase{"After1", runAfterRoundMenu, AfterRoundPage, "1\n", ScreenId::DiceRound, 0},
        MenuCase{"After2", runAfterRoundMenu, AfterRoundPage, "2\n", ScreenId::CashCheck, 0},
        MenuCase{"After3", runAfterRoundMenu, AfterRoundPage, "3\n", ScreenId::MainMenu, 0},
        MenuCase{"After4", runAfterRoundMenu, AfterRoundPage, "4\n", ScreenId::ExitCountdown, 0},
        MenuCase{"After5", runAfterRoundMenu, AfterRoundPage, "5\n", ScreenId::AfterRoundMenu, 500},
        MenuCase{"AfterMinus1", runAfterRoundMenu, AfterRoundPage, "-1\n", ScreenId::AfterRoundMenu,
                 500},
        MenuCase{"Check1", runCashCheck, NewPlayersCheck, "1\n", ScreenId::DiceRound, 0},
        MenuCase{"Check2", runCashCheck, NewPlayersCheck, "2\n", ScreenId::GamblingMenu, 0},
        MenuCase{"Check3", runCashCheck, NewPlayersCheck, "3\n", ScreenId::MainMenu, 0},
        MenuCase{"Check4", runCashCheck, NewPlayersCheck, "4\n", ScreenId::ExitCountdown, 0},
        MenuCase{"Check0", runCashCheck, NewPlayersCheck, "0\n", ScreenId::CashCheck, 500},
        MenuCase{"CheckText", runCashCheck, NewPlayersCheck, "cash\n", ScreenId::CashCheck, 500},
        MenuCase{"Out1", runOutOfCash, OutOfCashPage, "1\n", ScreenId::GamblingMenu, 0},
        MenuCase{"Out2", runOutOfCash, OutOfCashPage, "2\n", ScreenId::MainMenu, 0},
        MenuCase{"Out3", runOutOfCash, OutOfCashPage, "3\n", ScreenId::ExitCountdown, 0},
        MenuCase{"Out4", runOutOfCash, OutOfCashPage, "4\n", ScreenId::OutOfCash, 1000},
        MenuCase{"OutText", runOutOfCash, OutOfCashPage, "y\n", ScreenId::OutOfCash, 1000}),
    [](const auto& info) { return info.param.name; });

class RoundResult : public GamblingTest, public ::testing::WithParamInterface<Result> {};

// The saved decoys are the draws after the stake, so the exact file also shows
// that every round, a draw included, takes its stake from the sequence.
TEST_P(RoundResult, PrintsThenSaves) {
  const Cash before = 5000;
  saveBeforeTheRound(before);
  const auto epoch = epochWhere([](const RoundDraws& r) { return r.result() == GetParam(); });
  RoundDraws round = drawsOfRound(epoch);
  fake::reset(epoch);

  EXPECT_EQ(runDiceRound(), ScreenId::AfterRoundMenu);

  const Cash after = settled(round, before).cash;
  EXPECT_EQ(fake::transcript(), finishedRoundText(round, before));
  EXPECT_EQ(fake::elapsedMs(), 3500);
  EXPECT_EQ(fileBytes(SaveFile), expectedFile(fiveDigits(after), round.after, false));
  EXPECT_EQ(loadCash(), after);
}

INSTANTIATE_TEST_SUITE_P(Each, RoundResult,
                         ::testing::Values(Result::Lost, Result::Won, Result::Draw),
                         [](const auto& info) { return std::string(nameOf(info.param)); });

struct KeepCase {
  std::string name;
  Cash before;
  Result result;
};

void PrintTo(const KeepCase& c, std::ostream* out) { *out << c.name; }

class KeptWhenDecided : public GamblingTest, public ::testing::WithParamInterface<KeepCase> {};

// What the save file held as a text was written.
struct WrittenWith {
  std::string text;
  std::optional<std::string> file;
};

// The round is on disk from the moment the dice decide it, as the computer's
// dice are drawn and before they show, so no way out of the program after that
// undoes it: every text from the computer's dice on is written with the new file
// in place (with none, for a player who ran out of cash), every text before them
// with the old one; and the round reads and pauses as ever.
TEST_P(KeptWhenDecided, BeforeShown) {
  const KeepCase& c = GetParam();
  saveBeforeTheRound(c.before);
  const std::optional<std::string> old = fileBytes(SaveFile);
  const auto epoch = epochWhere([&c](const RoundDraws& r) { return r.result() == c.result; });
  RoundDraws round = drawsOfRound(epoch);
  fake::reset(epoch);
  std::vector<WrittenWith> written;
  fake::onWrite([&written](std::string_view text) {
    written.push_back({std::string(text), fileBytes(SaveFile)});
  });
  fake::type("2\n");

  const ScreenId next = runDiceRound();
  const Settled end = settled(round, c.before);
  const bool ranOut = end.cash < 0;
  ASSERT_EQ(next, ranOut ? ScreenId::OutOfCash : ScreenId::AfterRoundMenu);
  if (ranOut) {
    EXPECT_EQ(runOutOfCash(), ScreenId::MainMenu);
  }

  const std::optional<std::string> kept =
      ranOut ? std::nullopt
             : std::optional<std::string>(expectedFile(fiveDigits(end.cash), round.after, false));
  bool shown = false;
  for (const WrittenWith& write : written) {
    shown = shown || write.text.starts_with("Computer got: ");
    EXPECT_EQ(write.file, shown ? kept : old) << "as '" << write.text << "' was written";
  }
  EXPECT_TRUE(shown);
  EXPECT_EQ(fake::transcript(), ranOut ? rollsText(round) + end.line + OutOfCashPage
                                       : finishedRoundText(round, c.before));
}

INSTANTIATE_TEST_SUITE_P(Round, KeptWhenDecided,
                         ::testing::Values(KeepCase{"Lost", 5000, Result::Lost},
                                           KeepCase{"Won", 5000, Result::Won},
                                           KeepCase{"Draw", 5000, Result::Draw},
                                           KeepCase{"RanOut", 900, Result::Lost}),
                         [](const auto& info) { return info.param.name; });

// A round won at the largest cash keeps it: the sum saturates instead of
// wrapping round to a cash below zero.
TEST_F(Gambling, WonAtLargestCashStays) {
  constexpr Cash largest = std::numeric_limits<Cash>::max();
  saveBeforeTheRound(largest);
  const auto epoch = epochWhere([](const RoundDraws& r) { return r.result() == Result::Won; });
  const RoundDraws round = drawsOfRound(epoch);
  fake::reset(epoch);
  EXPECT_EQ(runDiceRound(), ScreenId::AfterRoundMenu);
  EXPECT_EQ(fake::transcript(), rollsText(round) + "You've won! You took away " +
                                    std::to_string(round.stake) + " cash from computer.\n" +
                                    "[1000 ms]" + cashLine(largest) + "[500 ms]");
  EXPECT_EQ(loadCash(), largest);
}

// A new player's first round starts from the starting cash.
TEST_F(Gambling, NewPlayerFrom10000) {
  // The new file's decoys come first, then the dice.
  RoundDraws round = drawsOfRound(fake::DefaultEpoch, 16);
  EXPECT_EQ(runDiceRound(), ScreenId::AfterRoundMenu);
  const Cash after = settled(round, StartingCash).cash;
  EXPECT_EQ(fake::transcript(), finishedRoundText(round, StartingCash));
  EXPECT_EQ(fileBytes(SaveFile), expectedFile(fiveDigits(after), round.after, false));
}

struct LossCase {
  Cash before;
  Cash stake;  // 0: any stake
  bool outOfCash;
};

void PrintTo(const LossCase& c, std::ostream* out) { *out << c.before << " losing"; }

class LostRound : public GamblingTest, public ::testing::WithParamInterface<LossCase> {};

// Below zero the round ends at the loss line, while zero is saved as usual.
TEST_P(LostRound, Ends) {
  const auto [before, stake, outOfCash] = GetParam();
  saveBeforeTheRound(before);
  const auto epoch = epochWhere([wanted = stake](const RoundDraws& r) {
    return r.result() == Result::Lost && (wanted == 0 || r.stake == wanted);
  });
  const RoundDraws round = drawsOfRound(epoch);
  fake::reset(epoch);

  const ScreenId next = runDiceRound();

  if (outOfCash) {
    EXPECT_EQ(next, ScreenId::OutOfCash);
    EXPECT_EQ(fake::transcript(), rollsText(round) + settled(round, before).line);
    EXPECT_FALSE(fileExists(SaveFile));  // the round took the file away, and saved nothing
  } else {
    EXPECT_EQ(next, ScreenId::AfterRoundMenu);
    EXPECT_EQ(fake::transcript(), finishedRoundText(round, before));
    EXPECT_EQ(loadCash(), before - round.stake);
  }
}

INSTANTIATE_TEST_SUITE_P(Cash, LostRound,
                         ::testing::Values(LossCase{1500, 1500, false}, LossCase{1000, 1000, false},
                                           LossCase{999, 1000, true}, LossCase{900, 0, true},
                                           LossCase{0, 0, true}, LossCase{-50, 0, true}),
                         [](const auto& info) {
                           const Cash before = info.param.before;
                           return "From" + std::string(before < 0 ? "Minus" : "") +
                                  std::to_string(before < 0 ? -before : before);
                         });

// From no cash at all, the next loss runs out.
TEST_F(Gambling, NoCashThenLossRunsOut) {
  saveBeforeTheRound(1500);
  fake::reset(epochWhere(
      [](const RoundDraws& r) { return r.result() == Result::Lost && r.stake == 1500; }));
  fake::type("1\n");
  EXPECT_EQ(runDiceRound(), ScreenId::AfterRoundMenu);
  EXPECT_TRUE(fake::transcript().ends_with(cashLine(0) + "[500 ms]"));
  EXPECT_EQ(loadCash(), 0);
  EXPECT_EQ(runAfterRoundMenu(), ScreenId::DiceRound);

  const auto epoch = epochWhere([](const RoundDraws& r) { return r.result() == Result::Lost; });
  const RoundDraws round = drawsOfRound(epoch);
  fake::reset(epoch);
  EXPECT_EQ(runDiceRound(), ScreenId::OutOfCash);
  EXPECT_EQ(fake::transcript(), rollsText(round) + settled(round, 0).line);
}

// Running out deletes the file and the next round starts afresh.
TEST_F(Gambling, RunningOutStartsAfresh) {
  saveBeforeTheRound(900);
  const auto epoch = epochWhere([](const RoundDraws& r) { return r.result() == Result::Lost; });
  const RoundDraws loss = drawsOfRound(epoch);
  fake::reset(epoch);
  fake::type("1\n1\n");

  EXPECT_EQ(runDiceRound(), ScreenId::OutOfCash);
  EXPECT_EQ(runOutOfCash(), ScreenId::GamblingMenu);
  EXPECT_FALSE(fileExists(SaveFile));
  EXPECT_EQ(runGamblingMenu(), ScreenId::DiceRound);
  RoundDraws fresh = drawsOfRound(epoch + fake::elapsedMs() / 1000, 16);
  EXPECT_EQ(runDiceRound(), ScreenId::AfterRoundMenu);

  EXPECT_EQ(fake::transcript(), rollsText(loss) + settled(loss, 900).line + OutOfCashPage +
                                    GamblingPage + finishedRoundText(fresh, StartingCash));
  EXPECT_EQ(loadCash(), settled(fresh, StartingCash).cash);
}

// Out of cash again repeats its message under the old menu. The round removed
// the file; the page removes nothing, so a file saved meanwhile (by another
// program in the folder) stays.
TEST_F(Gambling, OutOfCashAgainRepeats) {
  saveBeforeTheRound(4321);
  fake::type("9\n2\n");
  EXPECT_EQ(runOutOfCash(), ScreenId::OutOfCash);
  EXPECT_EQ(runOutOfCash(), ScreenId::MainMenu);
  EXPECT_EQ(fake::transcript(), OutOfCashPage + "Invalid Selection!\n[1000 ms]" + OutOfCashPage);
  EXPECT_EQ(scratchNames(), std::vector<std::string>{SaveFile});
  EXPECT_EQ(loadCash(), 4321);
}

// The cash check shows the cash just saved.
TEST_F(Gambling, CheckShowsCashJustSaved) {
  saveBeforeTheRound(5000);
  const RoundDraws round = drawsOfRound(fake::DefaultEpoch);
  fake::type("2\n3\n");
  EXPECT_EQ(runDiceRound(), ScreenId::AfterRoundMenu);
  EXPECT_EQ(runAfterRoundMenu(), ScreenId::CashCheck);
  EXPECT_EQ(runCashCheck(), ScreenId::MainMenu);
  EXPECT_EQ(fake::transcript(), finishedRoundText(round, 5000) + AfterRoundPage +
                                    cashCheckPage(settled(round, 5000).cash));
}

// The cash check redrawn after an invalid choice reads the file anew.
TEST_F(Gambling, CheckRedrawReadsAnew) {
  saveBeforeTheRound(250);
  fake::type("x\n3\n");
  EXPECT_EQ(runCashCheck(), ScreenId::CashCheck);
  saveCash(321);
  EXPECT_EQ(runCashCheck(), ScreenId::MainMenu);
  EXPECT_EQ(fake::transcript(),
            cashCheckPage(250) + "Invalid Selection!\n[500 ms]" + cashCheckPage(321));
}

// Where nothing can be saved, the rounds go on from the starting cash.
TEST_F(Gambling, UnsavedRoundsFrom10000) {
  if (test_system::NoRefusedSaves) GTEST_SKIP() << test_system::NoRefusedSaves;
  test_system::refuseSaves();
  fake::type("2\n");
  const RoundDraws round = drawsOfRound(fake::DefaultEpoch, 16);
  EXPECT_EQ(runDiceRound(), ScreenId::AfterRoundMenu);
  EXPECT_EQ(runAfterRoundMenu(), ScreenId::CashCheck);
  EXPECT_THROW(runCashCheck(), InputEnded);
  EXPECT_EQ(fake::transcript(),
            finishedRoundText(round, StartingCash) + AfterRoundPage + NewPlayersCheck);
}

// The notice that the cash cannot be kept waits for the menu under the round:
// written as the program waits for a choice, so the round's clear does not wipe
// it, and before the read, whatever the read brings.
TEST_F(Gambling, NoticeWhenMenuWaits) {
  const std::string why = test_system::blockSaves(SaveFile);
  EXPECT_EQ(runDiceRound(), ScreenId::AfterRoundMenu);
  EXPECT_EQ(fake::errors(), "");
  EXPECT_THROW(runAfterRoundMenu(), InputEnded);
  EXPECT_EQ(fake::errors(), "pastimes: cannot keep your cash in Info.txt: " + why + "\n");
}

}  // namespace
}  // namespace pastimes
