// Sounds through the desktop's player, started in the background; a missing player or file
// plays nothing.
#pragma once

#include <QString>

namespace Kestrin {

// Plays a sound file (a WAV file, as the reminders use) without waiting for it.
void PlaySoundFileAsync(const QString& filePath);
// The desktop's alert sound.
void PlayAlertSound();

}  // namespace Kestrin
