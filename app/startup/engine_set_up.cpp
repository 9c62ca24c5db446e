#include "startup/engine_set_up.h"

#include <QDir>
#include <QFileInfo>

#include "base/logger.h"

namespace Kestrin {

bool NameEngineSubProcess(const QString& programFolder) {
  const QFileInfo host(QDir(programFolder).filePath(EngineSubProcessFileName.toString()));
  if (!host.isFile() || !host.isExecutable()) {
    Logger* logger = GetLogger();
    if (logger && logger->IsErrorEnabled())
      logger->Error(QStringLiteral("The browser engine's host is missing: ") + host.filePath(),
                    __FILE__, __LINE__);
    return false;
  }
  qputenv("QTWEBENGINEPROCESS_PATH", QFile::encodeName(host.absoluteFilePath()));
  return true;
}

}  // namespace Kestrin
