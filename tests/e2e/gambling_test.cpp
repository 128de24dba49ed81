#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "e2e/save_file.h"
#include "e2e/session.h"

namespace pastimes::e2e {
namespace {

namespace fs = std::filesystem;

const std::string GamblingMenuEnd = "4 - Exit Program.\n=================================\n";
const std::string AfterRoundMenuEnd =
    "3 - Back to main selection page.\n4 - Exit Program.\n=================================\n";
const std::string CashCheckMenuEnd =
    "4 - Exit Program.\n=========================================\n";
const std::string OutOfCashMenuEnd = "3 - Exit Program\n======================================\n";

struct EndCase {
  std::string name;
  std::string typed;
  std::string menuEnd;
  bool roundPlayed;
};

void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

// The end of input at a gambling menu.
class GamblingEnd : public ::testing::TestWithParam<EndCase> {};

// On pipes, the end of input at a gambling menu ends the program at once, with
// the last cash shown saved.
TEST_P(GamblingEnd, CashSaved) {
  const EndCase& menu = GetParam();
  Session program({.console = Console::Pipes});
  program.send(menu.typed);
  ASSERT_TRUE(program.waitFor(menu.menuEnd, 10s)) << program.output();
  const auto closed = Clock::now();
  program.closeInput();
  const ExitInfo end = program.waitExit(3s);

  ASSERT_TRUE(end.exited);
  EXPECT_EQ(end.status, 0);
  EXPECT_LT(msBetween(closed, Clock::now()), 500);
  EXPECT_TRUE(program.output().ends_with(menu.menuEnd + "\n"));
  EXPECT_EQ(program.output().find("Program closing"), std::string::npos);
  const auto saved = fileBytes(program.workDir() / "Info.txt");
  const auto printed = printedCashes(program.output());
  if (!menu.roundPlayed) {
    EXPECT_FALSE(saved.has_value());
    return;
  }
  ASSERT_TRUE(saved.has_value());
  ASSERT_FALSE(printed.empty());
  EXPECT_EQ(cashInCompleteFile(*saved), printed.back()) << *saved;
}

INSTANTIATE_TEST_SUITE_P(At, GamblingEnd,
                         ::testing::Values(EndCase{"GamblingMenu", "4\n", GamblingMenuEnd, false},
                                           // The menu after a round.
                                           EndCase{"AfterRound", "4\n1\n", AfterRoundMenuEnd, true},
                                           EndCase{"CashCheck", "4\n1\n2\n", CashCheckMenuEnd,
                                                   true}),
                         [](const auto& info) { return info.param.name; });

// Out of cash, the end of input ends the program at once with the file gone.
// Losing is up to the dice, and rounds begun in the same second roll the same
// dice, so a few players deep in debt start a second apart and play on until
// one of them runs out of cash.
TEST(GamblingEnd, OutOfCashFileGone) {
  constexpr int Players = 4;
  constexpr int RoundsEach = 5;
  std::vector<std::unique_ptr<ScratchDir>> dirs;
  std::vector<std::unique_ptr<Session>> players;
  for (int i = 0; i < Players; ++i) {
    if (i > 0) std::this_thread::sleep_for(900ms);
    dirs.push_back(std::make_unique<ScratchDir>());
    writeCash(dirs.back()->path(), -1'000'000);
    players.push_back(std::make_unique<Session>(
        SessionOptions{.console = Console::Pipes, .workDir = dirs.back()->path()}));
    players.back()->send("4\n1\n");
  }
  Session* outOfCash = nullptr;
  for (int round = 0; round < RoundsEach && outOfCash == nullptr; ++round) {
    for (auto& player : players) {
      ASSERT_TRUE(player->waitFor("You roll the dice.\n", 10s));
      ASSERT_TRUE(player->waitFor("Exit Program", 10s));
      if (player->output().find("You've run out of cash.\n") != std::string::npos) {
        outOfCash = player.get();
        break;
      }
      player->send("1\n");
    }
  }
  ASSERT_NE(outOfCash, nullptr) << "no player lost in " << RoundsEach << " rounds each";
  ASSERT_TRUE(outOfCash->waitFor("======================================\n"));
  const auto closed = Clock::now();
  outOfCash->closeInput();
  const ExitInfo end = outOfCash->waitExit(3s);
  ASSERT_TRUE(end.exited);
  EXPECT_EQ(end.status, 0);
  EXPECT_LT(msBetween(closed, Clock::now()), 500);
  EXPECT_TRUE(outOfCash->output().ends_with(OutOfCashMenuEnd + "\n"));
  EXPECT_FALSE(fs::exists(outOfCash->workDir() / "Info.txt"));
}

// A save's temporary file: beside the file, with the saving program's id.
const std::regex TemporaryName(R"(Info\.txt\.[0-9]+\.[0-9a-f]{16}\.tmp)");

// What one kill found.
struct KillFigures {
  int kills = 0;
  int midSave = 0;     // a temporary file was left: the kill fell inside a save
  int shownKept = 0;   // the round's outcome was on the screen, and in the file
  int keptUnseen = 0;  // the round was kept, the kill came before it showed
  int oldCash = 0;     // the file still held the cash from before the round
  int absent = 0;
};

// The cash a round can leave from the cash it began with, by what the screen
// shows of it: once the computer's dice are shown the file must hold the round's
// outcome, and with the stake shown too, exactly; before that, the outcome may
// be kept already. Empty where the player ran out of cash (the file is gone).
struct RoundSeen {
  bool diceShown = false;        // the computer's dice are on the screen
  std::optional<int> yours;      // the sums of the dice shown
  std::optional<int> computers;  // (the result: lost, won or a draw)
  std::optional<Cash> stake;     // as the line after the dice says it
};

std::optional<int> sumShown(const std::string& output, const std::string& who) {
  const std::regex dice(who + " got: ([1-6]) ([1-6]) ([1-6])\n");
  std::smatch found;
  if (!std::regex_search(output, found, dice)) return std::nullopt;
  return std::stoi(found[1]) + std::stoi(found[2]) + std::stoi(found[3]);
}

RoundSeen roundSeen(const std::string& output) {
  RoundSeen seen;
  seen.yours = sumShown(output, "You've");
  seen.computers = sumShown(output, "Computer");
  seen.diceShown = seen.computers.has_value();
  static const std::regex stake("took away ([0-9]+) cash");
  std::smatch found;
  if (std::regex_search(output, found, stake)) seen.stake = std::stoll(found[1]);
  return seen;
}

// Whether the file (or its absence) is what a round from `from` may leave,
// given what was seen of it; the reason where not.
std::optional<std::string> notTheRound(Cash from, const RoundSeen& seen,
                                       const std::optional<Cash>& after) {
  const auto legal = [&](int direction) {  // -1 lost, 1 won, 0 a draw
    if (direction == 0) return after == from;
    if (seen.stake) {
      const Cash left = from + direction * *seen.stake;
      return left < 0 ? !after.has_value() : after == left;
    }
    if (!after) return direction < 0 && from < 2000;
    const Cash change = (*after - from) * direction;
    return *after >= 0 && change >= 1000 && change <= 2000;
  };
  if (!seen.diceShown) {
    // Not yet shown: the old cash, or the round kept just before the kill.
    if (after == from || legal(-1) || legal(1)) return std::nullopt;
    return "a cash no round from " + std::to_string(from) + " leaves";
  }
  const int direction = *seen.yours < *seen.computers ? -1 : *seen.yours > *seen.computers ? 1 : 0;
  if (legal(direction)) return std::nullopt;
  return std::string("not the round shown (") +
         (direction < 0   ? "lost"
          : direction > 0 ? "won"
                          : "a draw") +
         " from " + std::to_string(from) + ")";
}

// One player's folder, played and killed again and again. After every kill the
// file is either gone (only where the player had none or ran out) or complete,
// holding the cash from before the round or the round's: the round's for
// certain once the computer's dice were on the screen, as a round that is shown
// is kept.
void playAndKill(int kills, std::uint32_t seed, bool startPoor, KillFigures& figures) {
  std::mt19937 random(seed);
  const ScratchDir dir;
  const fs::path file = dir.path() / "Info.txt";
  std::optional<Cash> before;
  if (startPoor) {
    writeCash(dir.path(), 1500);
    before = 1500;
  }
  // Players begun in different seconds roll different dice.
  std::this_thread::sleep_for(std::chrono::milliseconds(random() % 1000));
  for (int kill = 0; kill < kills; ++kill) {
    Session program({.console = Console::Pipes, .workDir = dir.path()});
    const auto started = Clock::now();
    program.send("4\n1\n");
    if (random() % 4 == 0) {
      // Anywhere from start-up to the menu after the round.
      std::this_thread::sleep_until(started + std::chrono::microseconds(random() % 3'600'000));
    } else {
      // Around the save, which follows the line before the computer's dice at once.
      ASSERT_TRUE(program.waitFor("Computer roll the dice.\n", 10s)) << program.output();
      const auto aim = program.lastMatchAt();
      std::this_thread::sleep_until(aim + std::chrono::microseconds(random() % 3000) - 1ms);
    }
    ::kill(program.pid(), SIGKILL);
    const ExitInfo end = program.waitExit(5s);
    ASSERT_EQ(end.signal, SIGKILL) << program.output();

    // Temporary files stay where a kill left them: the next save removes them.
    bool leftTemporary = false;
    const std::string ownTemporary = "Info.txt." + std::to_string(program.pid()) + ".";
    for (const auto& entry : fs::directory_iterator(dir.path())) {
      const std::string name = entry.path().filename();
      if (name == "Info.txt") continue;
      ASSERT_TRUE(std::regex_match(name, TemporaryName)) << name;
      leftTemporary = leftTemporary || name.starts_with(ownTemporary);
    }

    const bool rolled = program.output().find("You roll the dice.\n") != std::string::npos;
    const RoundSeen seen = roundSeen(program.output());
    const auto bytes = fileBytes(file);
    std::optional<Cash> after;
    if (bytes) {
      after = cashInCompleteFile(*bytes);
      ASSERT_TRUE(after.has_value()) << "damaged file after a kill: '" << *bytes << "'";
    }
    if (!rolled) {
      // Before the round began: as it was, or a new player's file just made.
      ASSERT_TRUE(after == before || (!before && after == StartingCash)) << program.output();
    } else {
      // The round began from the file's cash, or a new player's 10000.
      const Cash from = before.value_or(StartingCash);
      const auto wrong = notTheRound(from, seen, after);
      ASSERT_FALSE(wrong.has_value())
          << "the file holds "
          << (after ? "cash " + std::to_string(*after) : std::string("nothing")) << ": " << *wrong
          << "\n"
          << program.output();
    }
    ++figures.kills;
    if (!after) {
      ++figures.absent;
    } else if (seen.diceShown) {
      ++figures.shownKept;
    } else if (rolled && after != before.value_or(StartingCash)) {
      ++figures.keptUnseen;
    } else {
      ++figures.oldCash;
    }
    figures.midSave += leftTemporary ? 1 : 0;
    before = after;
  }

  // A run that saves clears away what every kill before it left.
  Session program({.console = Console::Pipes, .workDir = dir.path()});
  program.send("4\n1\n1\n1\n");  // a new player after running out saves in the second round
  program.closeInput();
  ASSERT_TRUE(program.waitExit(15s).exited) << program.output();
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    EXPECT_EQ(entry.path().filename(), "Info.txt");
  }
}

// 200 kills in the usual run; PASTIMES_CRASH_KILLS asks for another number (the
// full-size run, ctest -L full-size, asks for 1000), shared among the players.
TEST(GamblingCrash, KillsLeaveFileWhole) {
  constexpr int Players = 40;
  const char* asked = std::getenv("PASTIMES_CRASH_KILLS");
  const int kills = asked != nullptr ? std::stoi(asked) : 200;
  ASSERT_GT(kills, 0);
  const int KillsEach = (kills + Players - 1) / Players;
  // A fixed seed, so a failure can be replayed (PASTIMES_CRASH_SEED tries another).
  const char* chosen = std::getenv("PASTIMES_CRASH_SEED");
  const std::uint32_t seed =
      chosen != nullptr ? static_cast<std::uint32_t>(std::stoul(chosen)) : 20261222U;
  SCOPED_TRACE("PASTIMES_CRASH_SEED=" + std::to_string(seed));
  std::vector<KillFigures> figures(Players);
  std::vector<std::thread> players;
  players.reserve(Players);
  for (int i = 0; i < Players; ++i) {
    players.emplace_back(playAndKill, KillsEach, seed + static_cast<std::uint32_t>(i), i % 2 == 1,
                         std::ref(figures[i]));
  }
  for (auto& player : players) player.join();

  KillFigures total;
  for (const KillFigures& f : figures) {
    total.kills += f.kills;
    total.midSave += f.midSave;
    total.shownKept += f.shownKept;
    total.keptUnseen += f.keptUnseen;
    total.oldCash += f.oldCash;
    total.absent += f.absent;
  }
  std::cout << "kills " << total.kills << ": inside a save " << total.midSave
            << ", the round shown and kept " << total.shownKept << ", kept before shown "
            << total.keptUnseen << ", old cash " << total.oldCash << ", no file " << total.absent
            << " (seed " << seed << ")\n";
  EXPECT_EQ(total.kills, Players * KillsEach);
  // Aimed at the save, some kills must have landed inside one, or nothing was tested.
  EXPECT_GT(total.midSave, 0);
}

}  // namespace
}  // namespace pastimes::e2e
