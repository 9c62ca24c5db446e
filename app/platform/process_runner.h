// Starts other programs from an argument vector, never through a shell, so no argument (an
// attachment's name, say) can become a command. Each program runs in a process group of its
// own, which is ended as a whole.
#pragma once

#include <QString>
#include <QStringList>

namespace Kestrin {

// Runs the program with the arguments in the program's folder, without a terminal, and waits
// up to the time-out. True only when it finished in time. Whatever the program started and left
// running in its group is ended afterwards; on a time-out the whole group is killed.
bool RunProgramHidden(const QString& program, const QStringList& arguments, int timeoutMs);
// Runs the program and waits for it without a time limit; nothing happens when it cannot start.
void RunProgramAndWait(const QString& program, const QStringList& arguments);

}  // namespace Kestrin
