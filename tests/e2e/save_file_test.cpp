// The save file where it cannot be kept, through the built program on pipes: a
// link planted at a temporary file's old name, a file the player cannot read, a
// file size limit of zero, a folder the player cannot write. The rounds play as
// usual from the cash the file holds, or from 10000 where none can be read,
// nothing of the player's is damaged, and standard error says once why the cash
// is not kept.
#include "e2e/save_file.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/session.h"
#include "e2e/terminal.h"
#include "support/system.h"

namespace pastimes::e2e {
namespace {

namespace fs = std::filesystem;

// Gambling, a round, the cash check, then the exit with its countdown.
constexpr std::string_view RoundThenCashCheck = "4\n1\n2\n4\n";

// The user who plays. Root reads and writes every file whatever its
// permissions, so where the tests run as root the program runs as nobody.
struct Player {
  uid_t uid;
  gid_t gid;
};

Player player() {
  if (::geteuid() == 0) return {65534, 65534};
  return {::geteuid(), ::getegid()};
}

// Makes the folder the player's, as a player's own folder is.
void giveToPlayer(const fs::path& folder) {
  const Player who = player();
  ASSERT_EQ(::chown(folder.c_str(), who.uid, who.gid), 0) << folder;
}

// Whether every user may pass through each folder on the way to the path.
bool everyoneReaches(const fs::path& path) {
  for (fs::path folder = fs::absolute(path).parent_path();; folder = folder.parent_path()) {
    if ((fs::status(folder).permissions() & fs::perms::others_exec) == fs::perms::none) {
      return false;
    }
    if (folder == folder.root_path()) return true;
  }
}

// The program the player starts. Root's own build may lie where nobody else can
// reach it (root's home folder is 0700, and so is a folder made by mktemp -d),
// so as root the player gets a copy of it, in a scratch folder of its own.
Program playerProgram() {
  if (::geteuid() != 0) return builtProgram();
  static const ScratchDir folder;  // removed, with the copy, as the tests end
  static const fs::path copy = [] {
    fs::path program = folder.path() / "pastimes";
    fs::copy_file(PASTIMES_BINARY, program);
    const auto everyone = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                          fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(folder.path(), everyone);
    fs::permissions(program, everyone);
    return program;
  }();
  return {.command = {copy.string()}};
}

// Runs the program as the player, on pipes, in the folder; then whatever else
// the case needs.
SessionOptions asPlayer(const fs::path& folder, BeforeStart then = {}) {
  const Program program = playerProgram();
  EXPECT_TRUE(everyoneReaches(program.command[0]) && everyoneReaches(folder / "Info.txt"))
      << "user " << player().uid << " cannot reach " << program.command[0] << " or " << folder
      << ": the temporary folder must let every user through";
  return {
      .console = Console::Pipes,
      .workDir = folder,
      .arguments = {},
      .beforeStart =
          [then = std::move(then)] {
            if (then) then();
            if (::geteuid() != 0) return;
            const Player who = player();
            if (::setgroups(0, nullptr) != 0 || ::setgid(who.gid) != 0 || ::setuid(who.uid) != 0) {
              ::_exit(125);
            }
          },
      .program = program,
  };
}

// Plays what was typed to the end of the closing countdown.
void play(Session& program, std::string_view typed) {
  program.send(typed);
  program.closeInput();
  const ExitInfo end = program.waitExit(20s);
  ASSERT_FALSE(end.timedOut) << program.output();
  EXPECT_EQ(end.signal, 0) << "ended by a signal\n" << program.output();
  ASSERT_TRUE(end.exited);
  ASSERT_NE(end.status, 127) << "the program could not be started";
  EXPECT_EQ(end.status, 0) << program.output();
}

// Each round began from the same cash, as nothing was kept, and the cash check
// that followed showed it again.
void expectRoundsFrom(Cash cash, const std::string& output, std::size_t rounds) {
  std::size_t rolls = 0;
  for (auto at = output.find("You roll the dice.\n"); at != std::string::npos;
       at = output.find("You roll the dice.\n", at + 1)) {
    ++rolls;
  }
  EXPECT_EQ(rolls, rounds) << output;
  const std::vector<Cash> printed = printedCashes(output);
  ASSERT_EQ(printed.size(), rounds + 1) << output;
  for (std::size_t round = 0; round < rounds; ++round) {
    const Cash change = printed[round] - cash;
    const Cash stake = change < 0 ? -change : change;
    EXPECT_TRUE(change == 0 || (stake >= 1000 && stake <= 2000)) << printed[round];
  }
  EXPECT_EQ(printed.back(), cash);
}

// What is in the folder, but the names given.
std::vector<std::string> namesIn(const fs::path& folder, const std::vector<std::string>& but) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename();
    if (std::find(but.begin(), but.end(), name) == but.end()) names.push_back(name);
  }
  return names;
}

std::string noticeFor(std::string_view problem) {
  return "pastimes: cannot keep your cash in Info.txt: " + std::string(problem) + "\n";
}

// echo precious > victim; printf '4\n1\n4\n' | sh -c 'ln victim Info.txt.$$.tmp; exec pastimes'
// A link at the old temporary name is never written through: the name earlier
// versions wrote their temporary file under was guessable from the process id,
// so a link may be planted there.
TEST(SaveFile, OldTempLinkNotWritten) {
  const ScratchDir folder;
  writeBytes(folder.path() / "victim", "precious\n");
  Session program({.console = Console::Pipes, .workDir = folder.path(), .beforeStart = [] {
                     const std::string name = "Info.txt." + std::to_string(::getpid()) + ".tmp";
                     if (::link("victim", name.c_str()) != 0) ::_exit(124);
                   }});
  const std::string planted = "Info.txt." + std::to_string(program.pid()) + ".tmp";
  ASSERT_NO_FATAL_FAILURE(play(program, "4\n1\n4\n"));

  EXPECT_EQ(fileBytes(folder.path() / "victim"), "precious\n");
  if (const auto left = fileBytes(folder.path() / planted)) {
    EXPECT_EQ(*left, "precious\n");
  }
  const auto saved = fileBytes(folder.path() / "Info.txt");
  ASSERT_TRUE(saved.has_value());
  const std::vector<Cash> printed = printedCashes(program.output());
  ASSERT_EQ(printed.size(), 1U) << program.output();
  EXPECT_EQ(cashInCompleteFile(*saved), printed.back()) << *saved;
  EXPECT_EQ(namesIn(folder.path(), {"victim", "Info.txt", planted}), std::vector<std::string>{});
  EXPECT_EQ(program.errors(), "");
}

// printf '0 0 0 0 2 0 0 2 0 0 0 0 0 0 0 4 0 0 4 0 0 ' > Info.txt; chmod 000 Info.txt
// A file the player cannot read is kept as it is: it may hold a cash the player
// could get back; it is not replaced, though the folder would let it be.
TEST(SaveFile, UnreadableFileKept) {
  const ScratchDir folder;
  ASSERT_NO_FATAL_FAILURE(giveToPlayer(folder.path()));
  const fs::path file = folder.path() / "Info.txt";
  const std::string saved = "0 0 0 0 2 0 0 2 0 0 0 0 0 0 0 4 0 0 4 0 0 ";
  ASSERT_EQ(cashInCompleteFile(saved), 2442);
  writeBytes(file, saved);
  fs::permissions(file, fs::perms::none);

  Session program(asPlayer(folder.path()));
  ASSERT_NO_FATAL_FAILURE(play(program, RoundThenCashCheck));

  EXPECT_EQ(fs::status(file).permissions(), fs::perms::none);
  fs::permissions(file, fs::perms::owner_read);
  EXPECT_EQ(fileBytes(file), saved);
  expectRoundsFrom(StartingCash, program.output(), 1);
  EXPECT_EQ(namesIn(folder.path(), {"Info.txt"}), std::vector<std::string>{});
  EXPECT_EQ(program.errors(), noticeFor("Permission denied"));
}

// ulimit -f 0: a file size limit of zero fails the save and nothing else. The
// save fails as any failed write does, instead of the program dying by SIGXFSZ,
// and leaves nothing behind.
TEST(SaveFile, ZeroSizeLimitFailsSave) {
  const ScratchDir folder;
  Session program({.console = Console::Pipes, .workDir = folder.path(), .beforeStart = [] {
                     const rlimit none{.rlim_cur = 0, .rlim_max = 0};
                     if (::setrlimit(RLIMIT_FSIZE, &none) != 0) ::_exit(124);
                   }});
  ASSERT_NO_FATAL_FAILURE(play(program, RoundThenCashCheck));

  expectRoundsFrom(StartingCash, program.output(), 1);
  EXPECT_EQ(namesIn(folder.path(), {}), std::vector<std::string>{});
  EXPECT_EQ(program.errors(), noticeFor("File too large"));
}

// A folder the player cannot write gives one notice a run: every round plays
// from 10000 and the cash check shows 10000, as before; the notice comes once a
// run, not once a round.
TEST(SaveFile, ReadOnlyFolderOneNotice) {
  const ScratchDir folder;
  ASSERT_NO_FATAL_FAILURE(giveToPlayer(folder.path()));
  fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                     fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec);

  Session program(asPlayer(folder.path()));
  ASSERT_NO_FATAL_FAILURE(play(program, "4\n1\n1\n1\n2\n4\n"));

  expectRoundsFrom(StartingCash, program.output(), 3);
  EXPECT_EQ(namesIn(folder.path(), {}), std::vector<std::string>{});
  EXPECT_EQ(program.errors(), noticeFor("Permission denied"));
}

// mkdir Info.txt; pastimes at a terminal, then 4 and 1: the notice is the last
// thing on the screen while the menu under the round waits, not wiped by the
// round's clear, which comes after the cash failed to load.
TEST(SaveFile, NoticeOnScreenAtMenu) {
  const ScratchDir folder;
  fs::create_directory(folder.path() / "Info.txt");
  Session program({.console = Console::Pty, .workDir = folder.path()});
  const std::string menuEnd = "4 - Exit Program.\r\n=================================\r\n";
  ASSERT_TRUE(program.waitFor(MainMenuPrompt));
  program.send("4\r");
  ASSERT_TRUE(program.waitFor(menuEnd));
  program.send("1\r");
  const std::string notice =
      atTerminal(noticeFor(test_system::wordsFor(test_system::Problem::IsAFolder)));
  ASSERT_TRUE(program.waitFor(menuEnd + notice)) << program.output();
  program.readFor(300ms);
  const std::string& shown = program.output();
  const std::string screen = shown.substr(shown.rfind(Clear));
  EXPECT_TRUE(screen.starts_with(Clear + "You roll the dice.\r\n")) << screen;
  EXPECT_TRUE(screen.ends_with(menuEnd + notice)) << screen;
  EXPECT_EQ(shown.find(notice), shown.rfind(notice)) << "told once";
}

// A folder the player cannot write, with a file the player can read: every
// round plays from the file's cash, which no round changes, and the cash check
// shows it too; the file is left as it is, and the notice comes once a run.
TEST(SaveFile, ReadOnlyFolderPlaysFileCash) {
  const ScratchDir folder;
  ASSERT_NO_FATAL_FAILURE(giveToPlayer(folder.path()));
  writeCash(folder.path(), 2442);
  const auto saved = fileBytes(folder.path() / "Info.txt");
  fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                     fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec);

  Session program(asPlayer(folder.path()));
  ASSERT_NO_FATAL_FAILURE(play(program, "4\n1\n1\n2\n4\n"));

  expectRoundsFrom(2442, program.output(), 2);
  EXPECT_EQ(fileBytes(folder.path() / "Info.txt"), saved);
  EXPECT_EQ(namesIn(folder.path(), {"Info.txt"}), std::vector<std::string>{});
  EXPECT_EQ(program.errors(), noticeFor("Permission denied"));
}

// A folder the player cannot write, played a line at a time.
class LineByLine : public testing::TestWithParam<Console> {};

// With each line typed only once the menu waits for it, at a terminal and on
// pipes, so that every round's page is read from input of its own: over three
// rounds and a cash check that cannot keep the cash, the notice comes once a
// run, not once a round (nor once a wait), and every round plays from 10000.
TEST_P(LineByLine, OneNotice) {
  const ScratchDir folder;
  ASSERT_NO_FATAL_FAILURE(giveToPlayer(folder.path()));
  fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                     fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
  SessionOptions options = asPlayer(folder.path());
  options.console = GetParam();
  Session program(std::move(options));
  const bool terminal = GetParam() == Console::Pty;
  const auto shown = [terminal](const std::string& text) {
    return terminal ? atTerminal(text) : text;
  };
  const std::string lineEnd = terminal ? "\r" : "\n";
  const std::string mainMenuEnd = "6 - Exit Program\n======================================\n";
  const std::string menuEnd = "4 - Exit Program.\n=================================\n";
  const std::string cashCheckEnd = "4 - Exit Program.\n=========================================\n";
  const std::vector<std::pair<std::string, std::string>> steps = {
      {mainMenuEnd, "4"}, {menuEnd, "1"}, {menuEnd, "1"}, {menuEnd, "1"}, {menuEnd, "2"}};
  for (const auto& [waitsFor, typed] : steps) {
    ASSERT_TRUE(program.waitFor(shown(waitsFor), 15s)) << program.output();
    program.readFor(50ms);  // the menu waits, and its notice, if one is due, is written
    program.send(typed + lineEnd);
  }
  ASSERT_TRUE(program.waitFor(shown(cashCheckEnd), 15s)) << program.output();
  program.readFor(50ms);
  program.closeInput();
  const ExitInfo end = program.waitExit(10s);
  ASSERT_TRUE(end.exited) << program.output();
  EXPECT_EQ(end.status, 0);

  std::string output = program.output();
  output.erase(std::remove(output.begin(), output.end(), '\r'), output.end());
  const std::string notice = noticeFor("Permission denied");
  // At a terminal, standard error is the terminal too.
  const std::string told = terminal ? output : program.errors();
  std::size_t times = 0;
  for (auto at = told.find(notice); at != std::string::npos; at = told.find(notice, at + 1)) {
    ++times;
  }
  EXPECT_EQ(times, 1U) << told;
  if (terminal) output.erase(output.find(notice), notice.size());
  expectRoundsFrom(StartingCash, output, 3);
  EXPECT_EQ(namesIn(folder.path(), {}), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(TypedAt, LineByLine, testing::Values(Console::Pty, Console::Pipes),
                         [](const auto& info) {
                           return std::string(info.param == Console::Pty ? "Pty" : "Pipes");
                         });

}  // namespace
}  // namespace pastimes::e2e
