// 听书匣. The windows are not built yet: for now the program says what this
// build holds and exits.

#include <cstdio>

int main() {
  std::puts(reinterpret_cast<const char*>(
      u8"听书匣 0.1: this build holds the core commands (texts, numbers, files, settings,\n"
      u8"date-time) and their tests. The reading window comes with the window runtime."));
  return 0;
}
