#include "platform/sound.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>

namespace Kestrin {
namespace {

SoundSink sink = nullptr;

}  // namespace

void SetSoundSink(SoundSink value) { sink = value; }

void PlaySoundFileAsync(const QString& filePath) {
  if (sink != nullptr) return sink(filePath);
  for (const char* player : {"paplay", "pw-play", "aplay"}) {
    const QString program = QStandardPaths::findExecutable(QString::fromLatin1(player));
    if (!program.isEmpty()) {
      QProcess::startDetached(program, {filePath});
      return;
    }
  }
}

void PlayAlertSound() {
  if (sink != nullptr) return sink(QString());
  QApplication::beep();
}

}  // namespace Kestrin
