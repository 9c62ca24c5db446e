/*
 * Ordinary text controls get their edit commands here by identifier: the constructor pairs each
 * working identifier with a test and a body that call the adaptor, then adds inert commands for
 * the rich-text ones. Execute and GetState look the identifier up in the same bucket, so a
 * command's state and its action come from one object. Whether a command is enabled is worked out
 * from the control at each request. The list of identifiers grows beside the bucket and keeps the
 * order of registration.
 */
#include "commands/plain_text_editor.h"

#include <QDateTime>
#include <QLocale>
#include <functional>

#include "base/command_ids.h"
#include "base/formatting.h"
#include "base/ui_texts.h"
#include "platform/date_time.h"
#include "settings/options.h"

namespace Kestrin {

namespace {

// One class serves all the working commands, which differ only in the two functions and the
// caption they are built with. The command arguments are ignored throughout.
class PlainCommand : public Command {
 public:
  using Test = std::function<bool(PlainEditorAdaptor&)>;
  using Body = std::function<void(PlainEditorAdaptor&)>;

  PlainCommand(PlainEditorAdaptor* adaptor, Test enabled, Body body, QString caption = QString())
      : adaptor_(adaptor),
        enabled_(std::move(enabled)),
        body_(std::move(body)),
        caption_(std::move(caption)) {}

  // Nothing is cached, so the answer follows the control's selection, content and read-only state
  // without any notification.
  bool IsEnabled(CommandArgs*) override { return enabled_(*adaptor_); }
  bool IsVisible(CommandArgs*) override { return true; }
  bool IsChecked(CommandArgs*) override { return false; }
  QString GetCaption(CommandArgs*) override { return caption_; }
  QString GetHint(CommandArgs*) override { return QString(); }
  bool DrawImage(CommandArgs*, QImage*) override { return false; }
  int GetImageIndex(CommandArgs*) override { return -1; }

 protected:
  // The body runs without asking enabled_ here, so a body must not take this call as proof that
  // its test has passed.
  void DoExecute(CommandArgs*) override { body_(*adaptor_); }

 private:
  // Borrowed: the adaptor must outlive the command, since both functions dereference it without a
  // null check.
  PlainEditorAdaptor* adaptor_;
  Test enabled_;
  Body body_;
  QString caption_;
};

// A read-only box takes no inserted text.
bool Editable(PlainEditorAdaptor& a) { return a.IsEditable(); }

// The 59 rich-text identifiers that are known but do nothing here. The table holds addresses, so
// filling it reads none of the strings; they are first read when an editor is constructed. An
// identifier left out of both this table and the constructor's add calls is unknown to the editor,
// which makes Execute return false for it.
const std::string* const kPlaceholders[] = {
    &CommandIds::Table::AlignCellsBottom,
    &CommandIds::Table::AlignCellsMiddle,
    &CommandIds::Table::AlignCellsTop,
    &CommandIds::Formatting::ApplyBackColor,
    &CommandIds::Table::ApplyCellColor,
    &CommandIds::Formatting::ApplyFontName,
    &CommandIds::Formatting::ApplyFontSize,
    &CommandIds::Formatting::ApplyFrontColor,
    &CommandIds::Formatting::ApplyStyle,
    &CommandIds::Misc::CheckSpelling,
    &CommandIds::Formatting::Clear,
    &CommandIds::Link::CopyLink,
    &CommandIds::Link::CopyParagraphLink,
    &CommandIds::Formatting::DecreaseIndent,
    &CommandIds::Table::DeleteTable,
    &CommandIds::Table::DeleteTableColumns,
    &CommandIds::Table::DeleteTableRows,
    &CommandIds::Link::EditLink,
    &CommandIds::Misc::ExportNote,
    &CommandIds::Formatting::FormatFont,
    &CommandIds::Formatting::FormatParagraph,
    &CommandIds::Formatting::IncreaseIndent,
    &CommandIds::Insert::Checkbox,
    &CommandIds::Table::InsertColumnsLeft,
    &CommandIds::Table::InsertColumnsRight,
    &CommandIds::Insert::DateTimeDialog,
    &CommandIds::Insert::File,
    &CommandIds::Insert::HorizontalLine,
    &CommandIds::Link::InsertLink,
    &CommandIds::Insert::Picture,
    &CommandIds::Table::InsertRowsAbove,
    &CommandIds::Table::InsertRowsBelow,
    &CommandIds::Insert::Symbol,
    &CommandIds::Insert::Table,
    &CommandIds::Table::MergeCells,
    &CommandIds::Link::OpenLink,
    &CommandIds::Misc::PasteSpecial,
    &CommandIds::Link::RemoveBookmark,
    &CommandIds::Link::RemoveLink,
    &CommandIds::Formatting::ResetPicture,
    &CommandIds::Table::SelectTable,
    &CommandIds::Table::SelectTableColumn,
    &CommandIds::Table::SelectTableRow,
    &CommandIds::Table::SplitCells,
    &CommandIds::Table::Properties,
    &CommandIds::Table::ToggleAutoFit,
    &CommandIds::Formatting::ToggleBold,
    &CommandIds::Formatting::ToggleBullets,
    &CommandIds::Formatting::ToggleCenterAlignment,
    &CommandIds::Formatting::ToggleItalic,
    &CommandIds::Formatting::ToggleJustifyAlignment,
    &CommandIds::Formatting::ToggleLeftAlignment,
    &CommandIds::Formatting::ToggleNumberingStyle,
    &CommandIds::Misc::TogglePageBreak,
    &CommandIds::Formatting::ToggleRightAlignment,
    &CommandIds::Formatting::ToggleStrikeout,
    &CommandIds::Formatting::ToggleSubscript,
    &CommandIds::Formatting::ToggleSuperscript,
    &CommandIds::Formatting::ToggleUnderline,
};

}  // namespace

PlainTextEditor::PlainTextEditor(PlainEditorAdaptor* adaptor, View* view)
    : adaptor_(adaptor), view_(view) {
  // Registers in both places at once: the bucket serves lookups, ids_ keeps the order. A command
  // added to the bucket alone would work but be absent from GetRegisteredIds.
  auto add = [this](const std::string& id, PlainCommand::Test enabled, PlainCommand::Body body,
                    QString caption = QString()) {
    bucket_.Add(id, std::make_unique<PlainCommand>(adaptor_, std::move(enabled), std::move(body),
                                                   std::move(caption)));
    ids_.push_back(id);
  };
  auto paste = [](PlainEditorAdaptor& a) { a.Paste(); };
  auto canPaste = [](PlainEditorAdaptor& a) { return a.CanPaste(); };
  add(
      CommandIds::Common::Copy, [](PlainEditorAdaptor& a) { return a.CanCopy(); },
      [](PlainEditorAdaptor& a) { a.Copy(); });
  add(
      CommandIds::Common::Cut, [](PlainEditorAdaptor& a) { return a.CanCut(); },
      [](PlainEditorAdaptor& a) { a.Cut(); });
  add(
      CommandIds::Common::Delete, [](PlainEditorAdaptor& a) { return a.CanDelete(); },
      [](PlainEditorAdaptor& a) { a.DeleteSelection(); });
  // The date is read when the command runs, and written in the short format of the default locale.
  add(CommandIds::Insert::Date, Editable, [](PlainEditorAdaptor& a) {
    a.InsertText(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
  });
  add(CommandIds::Insert::DateTime, Editable, [](PlainEditorAdaptor& a) {
    // Options are fetched at each run, so a changed format applies from the next insertion;
    // without options, format kind 0 is used.
    Options* options = GetOptions();
    a.InsertText(FormatDateTimeByKind(options != nullptr ? options->defaultDateTimeFormat : 0,
                                      DateTime::Now()));
  });
  add(CommandIds::Insert::Time, Editable, [](PlainEditorAdaptor& a) {
    a.InsertText(QLocale().toString(QTime::currentTime(), QLocale::ShortFormat));
  });
  // Both paste identifiers share one test and one body, so here they behave alike.
  add(CommandIds::Common::Paste, canPaste, paste);
  add(CommandIds::Misc::PasteText, canPaste, paste);
  // Redo and Undo are the only commands given a caption; the text is loaded once, at construction,
  // and stays the same whatever the control's state. The others report an empty one.
  add(
      CommandIds::Common::Redo, [](PlainEditorAdaptor& a) { return a.CanRedo(); },
      [](PlainEditorAdaptor& a) { a.Redo(); }, LoadResString(Reconst::RedoCaption));
  // Depends on content, not on a selection: an empty control has this command disabled.
  add(
      CommandIds::Common::SelectAll, [](PlainEditorAdaptor& a) { return a.HasContent(); },
      [](PlainEditorAdaptor& a) { a.SelectAll(); });
  add(
      CommandIds::Common::Undo, [](PlainEditorAdaptor& a) { return a.CanUndo(); },
      [](PlainEditorAdaptor& a) { a.Undo(); }, LoadResString(Reconst::UndoCaption));
  // Placeholders come after the 11 working commands, so the first of them has index 11 in ids_;
  // callers that tell the two groups apart by position rely on this.
  for (const std::string* id : kPlaceholders) {
    bucket_.Add(*id, std::make_unique<MissingCommand>());
    ids_.push_back(*id);
  }
}

PlainTextEditor::~PlainTextEditor() = default;

// True means that the identifier is known, not that anything happened: a placeholder returns true
// as well. False leaves the caller free to try the identifier elsewhere.
bool PlainTextEditor::Execute(const std::string& id, CommandArgs* args) {
  Command* command = bucket_.Find(id);
  if (command == nullptr) return false;
  command->Execute(id, args);
  return true;
}

// An unknown identifier yields the default state, which differs from a placeholder's: the
// placeholder is known and visible, though disabled.
CommandState PlainTextEditor::GetState(const std::string& id, CommandArgs* args) {
  Command* command = bucket_.Find(id);
  return command != nullptr ? MakeCommandState(*command, args) : DefaultCommandState();
}

}  // namespace Kestrin
