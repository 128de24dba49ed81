// The save file's calls as the built program makes them, seen and steered from
// outside by the calls library (save_calls.h): a save reaches the drive before
// it replaces the old file, and its folder after; a round is on the drive
// before the computer's dice show; and two programs saving in one folder at the
// same moment, one stopped at each step of its save while the other saves and
// sweeps, both keep their saves.
#include "e2e/save_calls.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "e2e/save_file.h"
#include "e2e/session.h"

namespace pastimes::e2e {
namespace {

namespace fs = std::filesystem;

const std::string AfterRoundMenuEnd =
    "3 - Back to main selection page.\n4 - Exit Program.\n=================================\n";
const std::string OutOfCashMenuEnd = "3 - Exit Program\n======================================\n";

// A round's dice and stake, as the program draws them from a clock at the
// epoch (a file already there, so no decoys come first).
struct Round {
  int yours = 0;
  int computers = 0;
  Cash stake = 0;
};

Round roundAt(std::int64_t epoch) {
  std::mt19937 draws(static_cast<std::uint32_t>(epoch));
  const auto die = [&draws] { return static_cast<int>(draws() % 6) + 1; };
  Round round;
  for (int i = 0; i < 3; ++i) round.yours += die();
  for (int i = 0; i < 3; ++i) round.computers += die();
  round.stake = static_cast<Cash>(draws() % 1001) + 1000;
  return round;
}

std::int64_t epochWhere(const std::function<bool(const Round&)>& wanted) {
  for (std::int64_t epoch = 1'275'728'587;; ++epoch) {
    if (wanted(roundAt(epoch))) return epoch;
  }
}

// The calls, for a failure's message.
std::string listed(const std::vector<std::string>& calls) {
  std::string text;
  for (const std::string& call : calls) text += "  " + call + "\n";
  return text;
}

// The program on pipes in the folder, its calls watched.
SessionOptions watchedIn(const fs::path& folder, const CallWatch& watch) {
  return {.console = Console::Pipes, .workDir = folder, .beforeStart = watch.environment()};
}

// Plays a round from the file's cash, and ends at the menu under it.
void playOneRound(Session& program, const std::string& menuEnd) {
  program.send("4\n1\n");
  ASSERT_TRUE(program.waitFor(menuEnd, 15s)) << program.output();
  program.closeInput();
  const ExitInfo end = program.waitExit(10s);
  ASSERT_TRUE(end.exited) << program.output();
  EXPECT_EQ(end.status, 0);
  EXPECT_EQ(program.errors(), "");
}

// A save: the temporary file is locked before it is written, flushed to the
// drive after its last write and before the rename puts it in the file's place,
// and held (so locked) until then; the folder is flushed after the rename, and
// all of it before the computer's dice are shown.
TEST(SaveCalls, FlushedBeforeRename) {
  if (const auto why = noCallWatch()) GTEST_SKIP() << *why;
  const ScratchDir folder;
  writeCash(folder.path(), 5000);
  const std::int64_t epoch = epochWhere([](const Round& r) { return r.yours > r.computers; });
  const CallWatch watch({.epoch = epoch});
  Session program(
      {.console = Console::Pipes, .workDir = folder.path(), .beforeStart = watch.environment()});
  ASSERT_NO_FATAL_FAILURE(playOneRound(program, AfterRoundMenuEnd));
  EXPECT_EQ(printedCashes(program.output()), std::vector<Cash>{5000 + roundAt(epoch).stake});

  const std::vector<std::string> calls = watch.calls();
  const std::size_t made = indexOf(calls, "open Info.txt.");
  ASSERT_LT(made, calls.size()) << "no temporary file made\n" << listed(calls);
  const std::string temporary = calls[made].substr(std::string("open ").size());
  const std::size_t locked = indexOf(calls, "lock write " + temporary + " ok", made);
  const std::size_t firstWrite = indexOf(calls, "write " + temporary, made);
  const std::size_t lastWrite = lastIndexOf(calls, "write " + temporary);
  const std::size_t flushed = indexOf(calls, "flush " + temporary, lastWrite);
  const std::size_t renamed = indexOf(calls, "rename " + temporary + " Info.txt ok", made);
  const std::size_t folderFlushed = indexOf(calls, "flush .", renamed);
  const std::size_t closed = indexOf(calls, "close " + temporary, made);
  const std::size_t shown = indexOf(calls, "output Computer got: ");
  SCOPED_TRACE(listed(calls));
  EXPECT_LT(locked, firstWrite) << "locked before it is written";
  EXPECT_LT(firstWrite, calls.size()) << "written";
  EXPECT_LT(lastWrite, flushed) << "flushed after its last write";
  EXPECT_LT(flushed, renamed) << "flushed before the rename";
  EXPECT_LT(renamed, folderFlushed) << "the folder flushed after the rename";
  EXPECT_LT(renamed, closed) << "held, and so locked, until it is in place";
  EXPECT_LT(folderFlushed, shown) << "on the drive before the computer's dice show";
  EXPECT_LT(shown, calls.size());
  EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"Info.txt"});
}

// Running out of cash removes the file, and flushes the folder after the
// removal, before the computer's dice are shown: no way out of the program,
// and no power cut, brings back the cash of a player the screen has ruined.
TEST(SaveCalls, RemovalFlushedBeforeShown) {
  if (const auto why = noCallWatch()) GTEST_SKIP() << *why;
  const ScratchDir folder;
  writeCash(folder.path(), 500);
  const std::int64_t epoch = epochWhere([](const Round& r) { return r.yours < r.computers; });
  const CallWatch watch({.epoch = epoch});
  Session program(
      {.console = Console::Pipes, .workDir = folder.path(), .beforeStart = watch.environment()});
  ASSERT_NO_FATAL_FAILURE(playOneRound(program, OutOfCashMenuEnd));
  EXPECT_NE(program.output().find("You've run out of cash.\n"), std::string::npos);

  const std::vector<std::string> calls = watch.calls();
  const std::size_t removed = indexOf(calls, "unlink Info.txt ok");
  const std::size_t flushed = indexOf(calls, "flush .", removed);
  const std::size_t shown = indexOf(calls, "output Computer got: ");
  SCOPED_TRACE(listed(calls));
  EXPECT_LT(removed, flushed) << "the folder flushed after the removal";
  EXPECT_LT(flushed, shown) << "on the drive before the computer's dice show";
  EXPECT_LT(shown, calls.size());
  EXPECT_EQ(indexOf(calls, "unlink Info.txt", removed + 1), calls.size()) << "removed once";
  EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{});
}

// What the second program's sweep does with the first's temporary file.
enum class Sweep {
  Removes,  // not yet locked, so like a killed program's
  Spares,   // locked: its lock is refused
  Misses,   // already in place: there is none
};

struct HoldCase {
  std::string step;  // where the first program stops in its save
  Sweep sweep;
  bool firstSavesLast;
};

void PrintTo(const HoldCase& c, std::ostream* out) { *out << c.step; }

// Two programs in one folder, each saving and sweeping.
class SharedSave : public testing::TestWithParam<HoldCase> {};

// The first program stops at one step of its save (its temporary file made and
// not yet locked, which the sweep takes for a killed program's and removes;
// locked, and about to be renamed, which it spares; renamed and still held)
// while the second plays a round, whose save sweeps the folder. When the first
// goes on,
// both saves have ended as they should, with nothing said on standard error;
// nothing is left beside the file, and the file holds the cash of the save that
// came last. A writer that dropped its lock before its rename, or checked that
// its name was still its file other than under its lock, loses its save here:
// the sweep takes its file away.
TEST_P(SharedSave, BothKept) {
  if (const auto why = noCallWatch()) GTEST_SKIP() << *why;
  const ScratchDir folder;
  writeCash(folder.path(), 5000);
  // One wins and the other loses, so the file tells whose save it holds.
  const CallWatch firstWatch({.holdAt = GetParam().step, .epoch = epochWhere([](const Round& r) {
                                                           return r.yours > r.computers;
                                                         })});
  Session first(watchedIn(folder.path(), firstWatch));
  first.send("4\n1\n");
  ASSERT_TRUE(firstWatch.waitHeld(15s)) << first.output() << listed(firstWatch.calls());
  const std::vector<std::string> held = firstWatch.calls();
  const std::size_t made = indexOf(held, "open Info.txt.");
  ASSERT_LT(made, held.size()) << listed(held);
  const std::string temporary = held[made].substr(std::string("open ").size());

  const CallWatch secondWatch(
      {.epoch = epochWhere([](const Round& r) { return r.yours < r.computers; })});
  Session second(watchedIn(folder.path(), secondWatch));
  ASSERT_NO_FATAL_FAILURE(playOneRound(second, AfterRoundMenuEnd));
  const std::vector<std::string> swept = secondWatch.calls();
  EXPECT_LT(indexOf(swept, "rename Info.txt."), swept.size()) << "the second saved\n"
                                                              << listed(swept);
  // The sweep met the save in progress as the step has it.
  const bool tried = indexOf(swept, "lock read ./" + temporary) < swept.size();
  const bool removed = indexOf(swept, "unlink ./" + temporary + " ok") < swept.size();
  switch (GetParam().sweep) {
    case Sweep::Removes: EXPECT_TRUE(removed) << listed(swept); break;
    case Sweep::Spares: EXPECT_TRUE(tried && !removed) << listed(swept); break;
    case Sweep::Misses: EXPECT_FALSE(tried) << listed(swept); break;
  }

  firstWatch.goOn();
  ASSERT_TRUE(first.waitFor(AfterRoundMenuEnd, 15s)) << first.output();
  first.closeInput();
  const ExitInfo end = first.waitExit(10s);
  ASSERT_TRUE(end.exited) << first.output();
  EXPECT_EQ(end.status, 0);
  EXPECT_EQ(first.errors(), "") << listed(firstWatch.calls());

  EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"Info.txt"});
  const auto saved = fileBytes(folder.path() / "Info.txt");
  ASSERT_TRUE(saved.has_value());
  const Session& last = GetParam().firstSavesLast ? first : second;
  const std::vector<Cash> printed = printedCashes(last.output());
  ASSERT_EQ(printed.size(), 1U) << last.output();
  EXPECT_EQ(cashInCompleteFile(*saved), printed.back()) << *saved;
}

INSTANTIATE_TEST_SUITE_P(StoppedAt, SharedSave,
                         testing::Values(HoldCase{"lock", Sweep::Removes, true},
                                         HoldCase{"locked", Sweep::Spares, true},
                                         HoldCase{"rename", Sweep::Spares, true},
                                         HoldCase{"renamed", Sweep::Misses, false}),
                         [](const auto& info) { return info.param.step; });

}  // namespace
}  // namespace pastimes::e2e
