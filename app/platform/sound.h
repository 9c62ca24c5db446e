// Sounds through the desktop's player, started in the background; a missing player or file
// plays nothing.
#pragma once

#include <QString>
#include <functional>

namespace Kestrin {

// Plays a sound file (a WAV file, as the reminders use) without waiting for it.
void PlaySoundFileAsync(const QString& filePath);
// The desktop's alert sound.
void PlayAlertSound();
// Where a sound goes: the file, or an empty text for the alert sound. Those who play sounds take
// one, so tests hear them in place of the desktop.
using SoundSink = std::function<void(const QString& filePath)>;
// The desktop's: the file through its player, the empty text as the alert sound.
void PlayOnDesktop(const QString& filePath);

}  // namespace Kestrin
