#pragma once
// A window's background music: its `BackMusic` image played through the
// runtime's sound service under its `MusicPlayMode`.

#include "runtime/core/Text.h"

namespace tsx {

// The choices of `MusicPlayMode`.
enum class MusicPlayMode { kRepeat = 0, kOnce = 1, kNotPlayed = 2 };

// Starts `music` under `play_mode`; an empty or unplayable image plays
// nothing.
void StartBackgroundMusic(BytesView music, int play_mode);

// Stops the music a window started with `music`: a WAV music stops every WAV
// sound that plays, a MIDI music stops the MIDI player.
void StopBackgroundMusic(BytesView music);

}  // namespace tsx
