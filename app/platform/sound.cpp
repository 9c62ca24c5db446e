/*
 * Hands a sound file to the first of three command-line players found, so their order is the
 * preference, and returns without waiting; an empty path becomes the application's beep.
 */
#include "platform/sound.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>

namespace Kestrin {

void PlaySoundFileAsync(const QString& filePath) {
  for (const char* player : {"paplay", "pw-play", "aplay"}) {
    const QString program = QStandardPaths::findExecutable(QString::fromLatin1(player));
    if (!program.isEmpty()) {
      QProcess::startDetached(program, {filePath});
      return;
    }
  }
}

void PlayAlertSound() { QApplication::beep(); }

void PlayOnDesktop(const QString& filePath) {
  if (filePath.isEmpty()) return PlayAlertSound();
  PlaySoundFileAsync(filePath);
}

}  // namespace Kestrin
