// Commands for tests: one whose answers and body the test sets.
#pragma once

#include <functional>
#include <string>

#include "base/command.h"

namespace Kestrin {

// Each query is answered from a public field, so a change to the field shows at the next query.
// Counters start at zero and are never reset here.
class TestCommand : public Command {
 public:
  explicit TestCommand(std::function<void(CommandArgs*)> body = {}) : body_(std::move(body)) {}

  bool IsEnabled(CommandArgs*) override {
    ++enabledAsks;
    return enabled;
  }
  bool IsVisible(CommandArgs*) override { return visible; }
  bool IsChecked(CommandArgs*) override { return checked; }
  QString GetCaption(CommandArgs*) override { return caption; }
  QString GetHint(CommandArgs*) override { return hint; }
  // A null image means nothing is drawn: the target stays untouched and the result is false.
  bool DrawImage(CommandArgs*, QImage* target) override {
    if (image.isNull()) return false;
    *target = image;
    return true;
  }
  int GetImageIndex(CommandArgs*) override { return imageIndex; }

  bool enabled = true;
  bool visible = true;
  bool checked = false;
  QString caption;
  QString hint;
  QImage image;
  int imageIndex = -1;
  int runs = 0;
  int enabledAsks = 0;
  // Borrowed from the latest run, so read it only while those arguments live.
  CommandArgs* lastArgs = nullptr;

 protected:
  void DoExecute(CommandArgs* args) override {
    ++runs;
    lastArgs = args;
    // An empty std::function would throw when called.
    if (body_) body_(args);
  }

 private:
  std::function<void(CommandArgs*)> body_;
};

}  // namespace Kestrin
