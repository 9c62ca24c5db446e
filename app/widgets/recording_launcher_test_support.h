// A desktop launcher for tests: it opens nothing and records the addresses, the files offered
// to "open with" and the questions it was handed; questions get `answer`.
#pragma once

#include <QStringList>
#include <QUrl>

#include "platform/desktop_launcher.h"

namespace Kestrin {

class RecordingLauncher : public DesktopLauncher {
 public:
  bool OpenUrl(const QUrl& url) override {
    opened.append(url.toString());
    return true;
  }
  bool OpenWith(const QString& filePath) override {
    chosen.append(filePath);
    return true;
  }
  bool Confirm(const QString& question) override {
    questions.append(question);
    return answer;
  }
  QStringList opened, chosen, questions;
  bool answer = false;
};

}  // namespace Kestrin
