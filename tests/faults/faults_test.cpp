// The program's own faults, made for real (not sent as signals) in a child that
// holds a pseudo-terminal as the console does: the console's handler puts the
// terminal's modes back, and the fault still ends the child by its signal, as
// the shell must see. The child meets each fault as a program does that no
// sanitizer watches: with the system's default action behind the handler.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <ostream>
#include <string>

#include "platform/terminal.h"
#include "support/pseudo_terminal.h"

namespace pastimes {
namespace {

struct FaultCase {
  std::string name;
  int signal;
  void (*fault)();
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

// A store to an address nothing is mapped at.
__attribute__((no_sanitize("undefined"))) void storeToUnmappedMemory() {
  volatile std::uintptr_t address = 16;
  *reinterpret_cast<volatile int*>(address) = 1;  // NOLINT(performance-no-int-to-ptr): the fault
}

// A call that never returns until the stack has overflowed: the handler can
// only run on a stack of its own.
__attribute__((no_sanitize("address", "undefined"))) int overflowTheStack(int depth) {
  volatile char frame[1024] = {};
  frame[0] = static_cast<char>(depth);
  if (depth < 0) return 0;  // never: the depth only grows
  return overflowTheStack(depth + 1) + frame[0];
}

// An integer division by zero, which the processor refuses.
__attribute__((no_sanitize("undefined"))) void divideByZero() {
  volatile int dividend = 1;
  volatile int zero = 0;
  volatile int quotient = dividend / zero;  // NOLINT(clang-analyzer-core.DivideZero): the fault
  static_cast<void>(quotient);
}

// A read of a file's page that lies past the file's end.
void readPastAMappedFilesEnd() {
  char name[] = "/tmp/pastimes-fault-XXXXXX";
  const int file = ::mkstemp(name);
  ::unlink(name);
  void* page = ::mmap(nullptr, 4096, PROT_READ, MAP_SHARED, file, 0);
  static_cast<void>(*static_cast<volatile char*>(page));
}

void executeAnIllegalInstruction() { __builtin_trap(); }

void abortTheProgram() { std::abort(); }

#if defined(__x86_64__) || defined(__i386__)
void stopAtABreakpoint() { asm volatile("int3"); }
#endif

const FaultCase Faults[] = {
    {"SegmentationFault", SIGSEGV, storeToUnmappedMemory},
    {"StackOverflow", SIGSEGV, [] { static_cast<void>(overflowTheStack(0)); }},
    {"DivisionByZero", SIGFPE, divideByZero},
    {"BusError", SIGBUS, readPastAMappedFilesEnd},
#if defined(__x86_64__) || defined(__i386__)
    {"IllegalInstruction", SIGILL, executeAnIllegalInstruction},
    {"Breakpoint", SIGTRAP, stopAtABreakpoint},
#endif
    {"Abort", SIGABRT, abortTheProgram},
};

// Runs in the child: the pseudo-terminal becomes its controlling terminal and
// standard input, the console takes it into non-canonical mode, then the fault.
[[noreturn]] void faultAtTheTerminal(const test_system::PseudoTerminal& terminal,
                                     const FaultCase& fault) {
  for (const int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP}) {
    static_cast<void>(std::signal(sig, SIG_DFL));
  }
  if (!terminal.becomeControllingTerminal()) std::_Exit(3);
  if (::dup2(terminal.slave(), STDIN_FILENO) < 0) std::_Exit(4);
  const platform::ConsoleSession console;
  termios held{};
  if (::tcgetattr(STDIN_FILENO, &held) != 0 || (held.c_lflag & ICANON) != 0) std::_Exit(5);
  fault.fault();
  std::_Exit(6);  // the fault did not end the child
}

// A fault of the program's own while the console holds the terminal.
class Fault : public testing::TestWithParam<FaultCase> {};

// A fault at the terminal puts the modes back and ends the program by its signal.
TEST_P(Fault, ModesBack) {
  // Forked, not run afresh: the child must fault at this very terminal.
  GTEST_FLAG_SET(death_test_style, "fast");
  const test_system::PseudoTerminal terminal;
  ASSERT_TRUE(terminal.valid());
  termios before{};
  ASSERT_EQ(::tcgetattr(terminal.master(), &before), 0);

  EXPECT_EXIT(faultAtTheTerminal(terminal, GetParam()), testing::KilledBySignal(GetParam().signal),
              "");

  termios after{};
  ASSERT_EQ(::tcgetattr(terminal.master(), &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_TRUE(std::equal(std::begin(after.c_cc), std::end(after.c_cc), before.c_cc));
}

INSTANTIATE_TEST_SUITE_P(Own, Fault, testing::ValuesIn(Faults),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace pastimes
