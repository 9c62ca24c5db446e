// Sounds through the desktop's player, started in the background; a missing player or file
// plays nothing.
#pragma once

#include <QString>

namespace Kestrin {

// Plays a sound file (a WAV file, as the reminders use) without waiting for it.
void PlaySoundFileAsync(const QString& filePath);
// The desktop's alert sound.
void PlayAlertSound();
// Tests hear the sounds in place of the desktop: the file, or an empty text for the alert
// sound. Null restores the desktop.
using SoundSink = void (*)(const QString& filePath);
void SetSoundSink(SoundSink sink);

}  // namespace Kestrin
