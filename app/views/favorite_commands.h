// The View commands over the favourites, the export and print of the view or one note, a note in
// a main window of its own, and the note's document or address in the preview or the desktop.
// Export and print run through the export layer's entry points; until they are installed those
// commands are disabled.
#pragma once

#include "views/internal_view_command.h"

namespace Kestrin {
namespace ViewCommandImplementations {

// The shared body of the two add-note commands.
class AddFavoriteNoteAbstractCommand : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;
  // Appends the link unless one of the same text (any letter case) is there, then writes the
  // settings; false when it was there.
  static bool AddFavoriteLink(const QString& link);

 protected:
  void DoExecute(CommandArgs* args) override;
};

class AddFavoriteCommand final : public AddFavoriteNoteAbstractCommand {
 public:
  using AddFavoriteNoteAbstractCommand::AddFavoriteNoteAbstractCommand;
  QString GetCaption(CommandArgs* args) override;
};

class AddFavoriteSimplifiedCommand final : public AddFavoriteNoteAbstractCommand {
 public:
  using AddFavoriteNoteAbstractCommand::AddFavoriteNoteAbstractCommand;
};

// The longest part of a note title a caption shows.
inline constexpr int kFavoriteCaptionTitleLength = 64;

class AddFavoriteNotebookCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;
  bool NeedsTransaction() override { return false; }

 protected:
  void DoExecute(CommandArgs* args) override;
};

class AddFavoriteSectionCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;
  bool IsVisible(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class DeleteFavoriteCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;
  bool NeedsTransaction() override { return false; }

 protected:
  void DoExecute(CommandArgs* args) override;
};

class OrganizeFavoritesCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;
  bool NeedsTransaction() override { return false; }

 protected:
  void DoExecute(CommandArgs* args) override;
};

class ExportCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class ExportNoteCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;
  bool IsVisible(CommandArgs* args) override;
  // The folder the next save dialog opens in; empty before the first export (tests).
  static QString& LastExportFolder();

 protected:
  void DoExecute(CommandArgs* args) override;
};

class PrintCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class PrintNoteCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class PrintPreviewCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class OpenInNewWindowCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class OpenUrlInplaceCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;
  // Changes nothing in the notebook: no undo step.
  bool NeedsTransaction() override { return false; }

 protected:
  void DoExecute(CommandArgs* args) override;
};

class OpenUrlThirdPartyCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;
  // Changes nothing in the notebook: no undo step.
  bool NeedsTransaction() override { return false; }

 protected:
  void DoExecute(CommandArgs* args) override;
};

}  // namespace ViewCommandImplementations
}  // namespace Kestrin
