// A command: the object behind one identifier of command_ids.h, owned by the bucket that holds
// it. Callers never run a command's body themselves: Execute checks that the command is enabled,
// records it in the recent-command history when the user started it, runs DoExecute and then the
// steps the body queued for after its commit (AfterCommit). A command that another command's body
// executes at the same modal level is not recorded; one run from a modal dialog that a running
// command opened is. While long work lets the event loop turn, every command answers disabled
// and Execute does nothing. Commands run and answer their state on the UI thread only.
#pragma once

#include <QImage>
#include <QString>
#include <string>

#include "base/command_args.h"

namespace Kestrin {

class Command {
 public:
  Command() = default;
  Command(const Command&) = delete;
  Command& operator=(const Command&) = delete;
  virtual ~Command();

  virtual bool IsEnabled(CommandArgs* args) = 0;
  // Exceptions of the body pass on to the caller; the running-command level is restored first.
  virtual void Execute(const std::string& id, CommandArgs* args);
  virtual bool IsVisible(CommandArgs* args) = 0;
  virtual bool IsChecked(CommandArgs* args) = 0;
  // Empty: the action keeps its own caption (and hint).
  virtual QString GetCaption(CommandArgs* args) = 0;
  virtual QString GetHint(CommandArgs* args) = 0;
  // Draws the command's picture into target; whether anything was drawn (callers ignore it).
  virtual bool DrawImage(CommandArgs* args, QImage* target) = 0;
  // An index into the main window's image list; -1 keeps the action's own picture.
  virtual int GetImageIndex(CommandArgs* args) = 0;

 protected:
  virtual void DoExecute(CommandArgs* args) = 0;
};

// How a command looks in menus, bars and actions. A state stays valid after its command is gone.
class CommandState {
 public:
  CommandState(bool known, bool enabled, bool visible, bool checked, QString caption, QString hint,
               QImage image, int imageIndex);

  // False only for an identifier that no container knows.
  bool IsKnown() const { return known_; }
  bool GetEnabled() const { return enabled_; }
  bool IsVisible() const { return visible_; }
  bool IsChecked() const { return checked_; }
  const QString& GetCaption() const { return caption_; }
  const QString& GetHint() const { return hint_; }
  // Null when the command drew nothing.
  const QImage& GetImage() const { return image_; }
  int GetImageIndex() const { return imageIndex_; }

 private:
  bool known_;
  bool enabled_;
  bool visible_;
  bool checked_;
  QString caption_;
  QString hint_;
  QImage image_;
  int imageIndex_;
};

// The command's answers for these arguments, each asked once; known is set.
CommandState MakeCommandState(Command& command, CommandArgs* args);
// The state of an unknown identifier: visible, disabled, not checked, no texts, no picture.
CommandState DefaultCommandState();

// True while a command's body runs and no modal window has opened above the level at which it
// started.
bool IsCommandRunningAtModalLevel();

}  // namespace Kestrin
