// Every sub-process of the browser engine (renderer, GPU, utility) runs from this executable;
// the engine reads the process type and its switches from the command line it was given.
#include <QCoreApplication>

// Exported by the engine's library for exactly this use; it has no public header.
namespace QtWebEngineCore {
int processMain(int argc, const char** argv);
}

int main(int argc, char** argv) {
  // The engine's entry asks the application object for the program's folder and name; without
  // one every sub-process warns on each question.
  QCoreApplication application(argc, argv);
  // The status goes back unchanged: the engine tells a failed sub-process from a finished one
  // by it.
  return QtWebEngineCore::processMain(argc, const_cast<const char**>(argv));
}
