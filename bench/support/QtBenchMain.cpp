// The main of the benchmarks of real widgets: a QApplication on the offscreen
// platform (unless another is asked for) with the standard unit types.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>

#include "controls/StandardUnits.h"

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", /*overwrite=*/0);
  QApplication app(argc, argv);
  tsx::RegisterStandardUnitTypes();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
