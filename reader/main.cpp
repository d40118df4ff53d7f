// 听书匣. Until the reading window exists the program starts with a window
// that says what this build holds.

#include "controls/StandardUnits.h"
#include "reader/BuildInfoWindow.h"
#include "runtime/core/RuntimeApi.h"

namespace {

bool Start() {
  tsx::RegisterStandardUnitTypes();
  tsx::SetWindowTemplates(tsx::BuildInfoTemplates());
  tsx::LoadStartupWindow(tsx::kBuildInfoWindow);
  tsx::RunMessageLoop();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  tsx::RunProgram(argc, argv, &Start);
}
