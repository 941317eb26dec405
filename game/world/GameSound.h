#pragma once
// Plays "Sound" assets of the project by name on the sound service, and silences it.

// Nothing without a sound service or without the asset (the asset lookup logs that).
void PlayGameSound(const char* name);
// One of two variants with equal chance (rand): the format's "%1%" becomes 1 or 2.
void PlayGameSoundVariant(const char* format);
// Silences every sound playing; nothing without a sound service.
void StopAllGameSounds();
