// The View commands that act on the selected note or notes: the renames from the clipboard, the
// date and time and the editor's selection; the icon, background and lock; detaching a clone;
// the local copy of a note's web or file content; a new linked note from the editor's
// selection; the note's link, its word count and its heading outline.
#pragma once

#include "views/internal_view_command.h"

namespace Kestrin {
namespace ViewCommandImplementations {

// The renames end in RenameSelectedNote with the text of their source.
class RenameNoteCommand : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
  virtual QString GetText() = 0;
};

class RenameNoteToClipboardCommand final : public RenameNoteCommand {
 public:
  using RenameNoteCommand::RenameNoteCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  QString GetText() override;
};

// The date-time kind of each rename: 3 the short date, 6 the short time, and the kind the
// option "DefaultDateTimeFormat" holds.
class RenameNoteToDateTimeKindCommand : public RenameNoteCommand {
 public:
  using RenameNoteCommand::RenameNoteCommand;

 protected:
  QString GetText() override;
  virtual int GetKind() = 0;
};

class RenameNoteToDateCommand final : public RenameNoteToDateTimeKindCommand {
 public:
  using RenameNoteToDateTimeKindCommand::RenameNoteToDateTimeKindCommand;

 protected:
  int GetKind() override;
};

class RenameNoteToTimeCommand final : public RenameNoteToDateTimeKindCommand {
 public:
  using RenameNoteToDateTimeKindCommand::RenameNoteToDateTimeKindCommand;

 protected:
  int GetKind() override;
};

class RenameNoteToDateTimeCommand final : public RenameNoteToDateTimeKindCommand {
 public:
  using RenameNoteToDateTimeKindCommand::RenameNoteToDateTimeKindCommand;

 protected:
  int GetKind() override;
};

class RenameNoteToSelectionCommand final : public RenameNoteCommand {
 public:
  using RenameNoteCommand::RenameNoteCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  QString GetText() override;
};

inline constexpr int kShortDateKind = 3;
inline constexpr int kShortTimeKind = 6;

class SetStateIconCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;
  bool IsVisible(CommandArgs* args) override;
  // The step is named after the Icon attribute, as the attributes pane names its edits.
  QString GetUndoCaption(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class SetNoteBackgroundColorCodeCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class ToggleLockedCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;
  bool IsChecked(CommandArgs* args) override;
  bool NeedsTransaction() override { return false; }

 protected:
  void DoExecute(CommandArgs* args) override;
};

class DetachCloneCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;
  bool IsVisible(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

// Keeps a local copy of the selected note's URL as its external content: a web page as one MHT
// document, a file of a local file URL as it is, any other web document as downloaded. Only web
// (http, https) and local file URLs are read. An unchanged download is not stored again.
class StoreContentAbstractCommand : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;

 protected:
  bool CanStore();
  void StoreLocalCopy();
};

inline constexpr const char* kStoredPageName = "Stored_content.mht";

class StoreContentCommand final : public StoreContentAbstractCommand {
 public:
  using StoreContentAbstractCommand::StoreContentAbstractCommand;
  bool IsEnabled(CommandArgs* args) override;
  bool IsChecked(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class SynchronizeContentCommand final : public StoreContentAbstractCommand {
 public:
  using StoreContentAbstractCommand::StoreContentAbstractCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class CreateAndLinkNoteCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class CopyNoteLinkCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class WordCountCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class RefreshHeadingsCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool NeedsTransaction() override { return false; }

 protected:
  void DoExecute(CommandArgs* args) override;
};

}  // namespace ViewCommandImplementations
}  // namespace Kestrin
