#include "base/command.h"

#include "base/after_commit.h"
#include "base/held_input_wait.h"
#include "base/modal_level.h"
#include "base/recent_commands.h"

namespace Kestrin {
namespace {

constexpr int kNoCommandRunning = -1;
constexpr int kNoImage = -1;

// The modal level at which the running command's body started; touched by the UI thread only.
int runningLevel = kNoCommandRunning;

// Restores the level on every way out of a body, also when it throws.
class RunningCommand {
 public:
  RunningCommand() : saved_(runningLevel) { runningLevel = GetModalLevel(); }
  ~RunningCommand() { runningLevel = saved_; }
  RunningCommand(const RunningCommand&) = delete;
  RunningCommand& operator=(const RunningCommand&) = delete;

 private:
  int saved_;
};

}  // namespace

Command::~Command() = default;

void Command::Execute(const std::string& id, CommandArgs* args) {
  // Long work lets the event loop turn now and then; nothing started meanwhile (a menu entry, a
  // screen reader's press, a timer) may run inside it.
  if (IsLongWorkTurnRunning()) return;
  if (!IsEnabled(args)) return;
  if (!IsCommandRunningAtModalLevel()) RecordRecentCommand(id);
  AfterCommit afterCommit;
  {
    RunningCommand running;
    DoExecute(args);
  }
  afterCommit.Run();
}

CommandState::CommandState(bool known, bool enabled, bool visible, bool checked, QString caption,
                           QString hint, QImage image, int imageIndex)
    : known_(known),
      enabled_(enabled),
      visible_(visible),
      checked_(checked),
      caption_(std::move(caption)),
      hint_(std::move(hint)),
      image_(std::move(image)),
      imageIndex_(imageIndex) {}

CommandState MakeCommandState(Command& command, CommandArgs* args) {
  QImage image;
  command.DrawImage(args, &image);
  const int imageIndex = command.GetImageIndex(args);
  QString hint = command.GetHint(args);
  QString caption = command.GetCaption(args);
  const bool checked = command.IsChecked(args);
  const bool visible = command.IsVisible(args);
  const bool enabled = !IsLongWorkTurnRunning() && command.IsEnabled(args);
  return CommandState(true, enabled, visible, checked, std::move(caption), std::move(hint),
                      std::move(image), imageIndex);
}

CommandState DefaultCommandState() {
  return CommandState(false, false, true, false, QString(), QString(), QImage(), kNoImage);
}

bool IsCommandRunningAtModalLevel() {
  return runningLevel != kNoCommandRunning && runningLevel >= GetModalLevel();
}

}  // namespace Kestrin
