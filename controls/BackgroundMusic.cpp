/*
 * Maps a window's music settings onto the sound service. Starting chooses looped or single play
 * from the play mode, and stopping chooses the WAV or MIDI stop by the kind of the image.
 */
#include "controls/BackgroundMusic.h"

#include "platform/audio/SoundImage.h"
#include "platform/audio/SoundService.h"

namespace tsx {

void StartBackgroundMusic(BytesView music, int play_mode) {
  // A play_mode outside the three choices matches no case, so nothing plays.
  switch (static_cast<MusicPlayMode>(play_mode)) {
    case MusicPlayMode::kRepeat:
      PlaySound(music, true);
      break;
    case MusicPlayMode::kOnce:
      PlaySound(music, false);
      break;
    case MusicPlayMode::kNotPlayed:
      break;
  }
}

void StopBackgroundMusic(BytesView music) {
  switch (KindOfSound(music)) {
    case SoundKind::kWav:
      StopWavSounds();
      break;
    case SoundKind::kMidi:
      StopMidi();
      break;
    case SoundKind::kNone:
      break;
  }
}

}  // namespace tsx
