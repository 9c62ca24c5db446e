// The View commands that create notes: a note from a template beside or below the selected
// note, an empty reminder on the selected notes, clones of the notes copied to the clipboard
// from this notebook, and the quick paste of the clipboard.
#pragma once

#include <QStringList>
#include <functional>
#include <utility>

#include "interop/expiring_value.h"
#include "views/internal_view_command.h"

namespace Kestrin {
namespace ViewCommandImplementations {

// The four template inserts, blocked while the editor fills the window. A TemplateIdCommandArgs
// names the template; without one the section's default template is taken.
class InsertFromTemplateCommand : public InternalViewCommand {
 public:
  InsertFromTemplateCommand(View* view, ViewFrameCore* frame, NodeInsertPosition position)
      : InternalViewCommand(view, frame), position_(position) {}
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
  // The display title of the default template, with "&" in it doubled.
  QString GetTemplateCaptionTitle(bool displayTitle);
  virtual bool IsSubnote() const { return false; }

 private:
  NodeInsertPosition position_;
};

class InsertNoteCommand final : public InsertFromTemplateCommand {
 public:
  InsertNoteCommand(View* view, ViewFrameCore* frame);
  QString GetCaption(CommandArgs* args) override;
};

class InsertNoteBeforeCommand final : public InsertFromTemplateCommand {
 public:
  InsertNoteBeforeCommand(View* view, ViewFrameCore* frame);
  QString GetCaption(CommandArgs* args) override;
};

class InsertSubnoteCommand final : public InsertFromTemplateCommand {
 public:
  InsertSubnoteCommand(View* view, ViewFrameCore* frame);
  QString GetCaption(CommandArgs* args) override;

 protected:
  bool IsSubnote() const override { return true; }
};

class InsertSubnoteFirstCommand final : public InsertFromTemplateCommand {
 public:
  InsertSubnoteFirstCommand(View* view, ViewFrameCore* frame);
  QString GetCaption(CommandArgs* args) override;

 protected:
  bool IsSubnote() const override { return true; }
};

// One note per chosen file, all in one step: the first file that cannot be read stops the run
// and keeps none of its notes.
class InsertNoteFromFileCommand final : public InternalViewCommand {
 public:
  // The file dialog: the paths chosen, empty when cancelled.
  using FileChooser = std::function<QStringList(QWidget* owner, const QString& caption,
                                                const QString& folder, const QString& filter)>;
  // chooser: the program's multi-select file dialog when empty.
  InsertNoteFromFileCommand(View* view, ViewFrameCore* frame, FileChooser chooser = {})
      : InternalViewCommand(view, frame), chooser_(std::move(chooser)) {}
  bool IsEnabled(CommandArgs* args) override;
  bool NeedsTransaction() override { return false; }

 protected:
  void DoExecute(CommandArgs* args) override;

 private:
  QStringList ChooseFiles(QWidget* owner, const QString& caption, const QString& folder,
                          const QString& filter) const;

  FileChooser chooser_;
};

class InsertReminderCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;
  QString GetCaption(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

// The quick paste: the clipboard into the note list or the note editor, by the option
// "AutoPasteDestination" (0 the one that has the focus, 1 the list, 2 the editor).
class QuickPasteInternalCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;
  bool NeedsTransaction() override { return false; }

 protected:
  void DoExecute(CommandArgs* args) override;
};

// How long the enabled answer of "View.PasteClone" is kept: menus ask very often and the test
// reads the clipboard.
inline constexpr int kPasteCloneCacheMs = 300;

class PasteCloneCommand final : public InternalViewCommand {
 public:
  using Clock = ExpiringValue<bool>::Clock;
  PasteCloneCommand(View* view, ViewFrameCore* frame);
  bool IsEnabled(CommandArgs* args) override;
  bool NeedsTransaction() override { return false; }
  // The clock the cache reads; the steady clock unless a test gives its own.
  void SetClock(std::function<Clock::time_point()> clock) { clock_ = std::move(clock); }

 protected:
  void DoExecute(CommandArgs* args) override;

 private:
  bool ComputeEnabled();

  ExpiringValue<bool> enabledCache_;
  std::function<Clock::time_point()> clock_;
};

}  // namespace ViewCommandImplementations
}  // namespace Kestrin
