// The signals of a console program on POSIX: the handlers only record them, and
// the blocking calls act on the record, where anything may be done safely.
#pragma once

#include <csignal>

namespace pastimes::platform::posix {

// Starts answering every signal that ends or stops a console program, unless
// the program was started with it ignored: every signal number the system has,
// but the few that let a program pass by default. The handlers only record the
// signal, but those of the program's own faults (SIGSEGV and the like), which
// put the terminal's own modes back at once and then let the fault end the
// program.
void answerSignals();

// Acts on the signals recorded since the last call: an ending signal puts the
// terminal's own modes back and ends the program by that signal (where the
// system's default lets it pass, the program goes on in its own modes again);
// a stop (Ctrl-Z, or the terminal refusing a program in the background) puts
// them back, stops by that signal, and takes the program's modes again once
// continued. Every blocking call runs this before it blocks and whenever a
// signal interrupts it. True when the program has been continued since the
// last call.
bool actOnSignals();

// Whether a signal has been recorded and not yet acted on.
bool signalRecorded();

// The signals that are answered: blocked between a look at the record and a
// wait, so that one coming in between still cuts the wait short.
sigset_t answeredSignals();

}  // namespace pastimes::platform::posix
