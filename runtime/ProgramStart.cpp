// The start of the program: toolkit, application object, program folder.

#include <unistd.h>

#include <QApplication>
#include <cstdlib>

#include "commands/FileCommands.h"
#include "platform/FileSystem.h"
#include "runtime/Application.h"
#include "runtime/core/RuntimeApi.h"

namespace tsx {

void RunProgram(int argc, char** argv, bool (*start)()) {
  // Qt keeps a reference to argc: it must outlive the application.
  static int arg_count = argc;
  static QApplication toolkit(arg_count, argv);
  QApplication::setApplicationName(QStringLiteral("tingshuxia"));
  QApplication::setApplicationDisplayName(QString::fromUtf8(u8"听书匣"));
  QApplication::setQuitOnLastWindowClosed(false);  // the runtime decides when the loop ends

  Application& app = Application::Instance();
  // Relative names are resolved against the program's own folder.
  if (::chdir(NativePath(ProgramFolder()).c_str()) != 0) {
    // The folder we run from is gone: keep the current directory.
  }
  if (!start()) std::_Exit(0);
  app.EndProgram(0);
}

}  // namespace tsx
