#pragma once
// The speaking rate -10..10 as espeak-ng parameters. Each step changes the
// speed by a constant factor, 3^(rate/10), so 10 is three times and -10 a
// third of the normal speed. The figures were measured on Mandarin text with
// espeak-ng 1.51: below 80 words per minute espeak-ng slows down no further,
// so the slowest rates add pauses between words; above 450 it switches to its
// own speed-up, which reaches the fastest rate.

namespace tsx {

struct EspeakRate {
  int words_per_minute;
  int word_gap;  // pause between words, in units of 10 ms
};

inline EspeakRate EspeakRateFor(int rate) {
  static constexpr EspeakRate kTable[21] = {
      {80, 6},  {80, 3},  {80, 1},  {89, 0},  {99, 0},  {109, 0}, {120, 0},
      {132, 0}, {146, 0}, {160, 0}, {175, 0}, {193, 0}, {212, 0}, {230, 0},
      {251, 0}, {275, 0}, {299, 0}, {328, 0}, {361, 0}, {395, 0}, {505, 0},
  };
  if (rate < -10) rate = -10;
  if (rate > 10) rate = 10;
  return kTable[rate + 10];
}

}  // namespace tsx
