// The program's sound procedures: the wave-device check, the looping
// background sound and the click of a button.
#pragma once

#include <QString>

namespace app {

// True when at least one wave output device exists.
bool HasWaveDevice();
// Stops the background sound (when sounds are on).
void StopBackgroundSound();
// Loops a wave file in the background (when sounds are on, and never from
// a network installation).
void PlayBackgroundSound(const QString& path);
// Plays the button click and returns when it has finished.
void PlayButtonSound();

} // namespace app
