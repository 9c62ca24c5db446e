#include "commands/plain_text_editor.h"

#include <QDateTime>
#include <QLocale>
#include <functional>

#include "base/formatting.h"
#include "base/ui_texts.h"
#include "platform/date_time.h"
#include "settings/options.h"

namespace Kestrin {

namespace {

class PlainCommand : public Command {
 public:
  using Test = std::function<bool(PlainEditorAdaptor&)>;
  using Body = std::function<void(PlainEditorAdaptor&)>;

  PlainCommand(PlainEditorAdaptor* adaptor, Test enabled, Body body, QString caption = QString())
      : adaptor_(adaptor),
        enabled_(std::move(enabled)),
        body_(std::move(body)),
        caption_(std::move(caption)) {}

  bool IsEnabled(CommandArgs*) override { return enabled_(*adaptor_); }
  bool IsVisible(CommandArgs*) override { return true; }
  bool IsChecked(CommandArgs*) override { return false; }
  QString GetCaption(CommandArgs*) override { return caption_; }
  QString GetHint(CommandArgs*) override { return QString(); }
  bool DrawImage(CommandArgs*, QImage*) override { return false; }
  int GetImageIndex(CommandArgs*) override { return -1; }

 protected:
  void DoExecute(CommandArgs*) override { body_(*adaptor_); }

 private:
  PlainEditorAdaptor* adaptor_;
  Test enabled_;
  Body body_;
  QString caption_;
};

// A read-only box takes no inserted text.
bool Editable(PlainEditorAdaptor& a) { return a.IsEditable(); }

const char* const kPlaceholders[] = {
    "Table.AlignCellsBottom",
    "Table.AlignCellsMiddle",
    "Table.AlignCellsTop",
    "Formatting.ApplyBackColor",
    "Table.ApplyCellColor",
    "Formatting.ApplyFontName",
    "Formatting.ApplyFontSize",
    "Formatting.ApplyFrontColor",
    "Formatting.ApplyStyle",
    "Misc.CheckSpelling",
    "Formatting.Clear",
    "Link.CopyLink",
    "Link.CopyParagraphLink",
    "Formatting.DecreaseIndent",
    "Table.DeleteTable",
    "Table.DeleteTableColumns",
    "Table.DeleteTableRows",
    "Link.EditLink",
    "Misc.ExportNote",
    "Formatting.FormatFont",
    "Formatting.FormatParagraph",
    "Formatting.IncreaseIndent",
    "Insert.Checkbox",
    "Table.InsertColumnsLeft",
    "Table.InsertColumnsRight",
    "Insert.DateTimeDialog",
    "Insert.File",
    "Insert.HorizontalLine",
    "Link.InsertLink",
    "Insert.Picture",
    "Table.InsertRowsAbove",
    "Table.InsertRowsBelow",
    "Insert.Symbol",
    "Insert.Table",
    "Table.MergeCells",
    "Link.OpenLink",
    "Misc.PasteSpecial",
    "Link.RemoveBookmark",
    "Link.RemoveLink",
    "Formatting.ResetPicture",
    "Table.SelectTable",
    "Table.SelectTableColumn",
    "Table.SelectTableRow",
    "Table.SplitCells",
    "Table.Properties",
    "Table.ToggleAutoFit",
    "Formatting.ToggleBold",
    "Formatting.ToggleBullets",
    "Formatting.ToggleCenterAlignment",
    "Formatting.ToggleItalic",
    "Formatting.ToggleJustifyAlignment",
    "Formatting.ToggleLeftAlignment",
    "Formatting.ToggleNumberingStyle",
    "Misc.TogglePageBreak",
    "Formatting.ToggleRightAlignment",
    "Formatting.ToggleStrikeout",
    "Formatting.ToggleSubscript",
    "Formatting.ToggleSuperscript",
    "Formatting.ToggleUnderline",
};

}  // namespace

PlainTextEditor::PlainTextEditor(PlainEditorAdaptor* adaptor, View* view)
    : adaptor_(adaptor), view_(view) {
  auto add = [this](const char* id, PlainCommand::Test enabled, PlainCommand::Body body,
                    QString caption = QString()) {
    bucket_.Add(id, std::make_unique<PlainCommand>(adaptor_, std::move(enabled), std::move(body),
                                                   std::move(caption)));
    ids_.push_back(id);
  };
  auto paste = [](PlainEditorAdaptor& a) { a.Paste(); };
  auto canPaste = [](PlainEditorAdaptor& a) { return a.CanPaste(); };
  add(
      "Common.Copy", [](PlainEditorAdaptor& a) { return a.CanCopy(); },
      [](PlainEditorAdaptor& a) { a.Copy(); });
  add(
      "Common.Cut", [](PlainEditorAdaptor& a) { return a.CanCut(); },
      [](PlainEditorAdaptor& a) { a.Cut(); });
  add(
      "Common.Delete", [](PlainEditorAdaptor& a) { return a.CanDelete(); },
      [](PlainEditorAdaptor& a) { a.DeleteSelection(); });
  add("Insert.Date", Editable, [](PlainEditorAdaptor& a) {
    a.InsertText(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
  });
  add("Insert.DateTime", Editable, [](PlainEditorAdaptor& a) {
    Options* options = GetOptions();
    a.InsertText(FormatDateTimeByKind(options != nullptr ? options->defaultDateTimeFormat : 0,
                                      DateTime::Now()));
  });
  add("Insert.Time", Editable, [](PlainEditorAdaptor& a) {
    a.InsertText(QLocale().toString(QTime::currentTime(), QLocale::ShortFormat));
  });
  add("Common.Paste", canPaste, paste);
  add("Misc.PasteText", canPaste, paste);
  add(
      "Common.Redo", [](PlainEditorAdaptor& a) { return a.CanRedo(); },
      [](PlainEditorAdaptor& a) { a.Redo(); }, LoadResString(Reconst::RedoCaption));
  add(
      "Common.SelectAll", [](PlainEditorAdaptor& a) { return a.HasContent(); },
      [](PlainEditorAdaptor& a) { a.SelectAll(); });
  add(
      "Common.Undo", [](PlainEditorAdaptor& a) { return a.CanUndo(); },
      [](PlainEditorAdaptor& a) { a.Undo(); }, LoadResString(Reconst::UndoCaption));
  for (const char* id : kPlaceholders) {
    bucket_.Add(id, std::make_unique<MissingCommand>());
    ids_.push_back(id);
  }
}

PlainTextEditor::~PlainTextEditor() = default;

bool PlainTextEditor::Execute(const std::string& id, CommandArgs* args) {
  Command* command = bucket_.Find(id);
  if (command == nullptr) return false;
  command->Execute(id, args);
  return true;
}

CommandState PlainTextEditor::GetState(const std::string& id, CommandArgs* args) {
  Command* command = bucket_.Find(id);
  return command != nullptr ? MakeCommandState(*command, args) : DefaultCommandState();
}

}  // namespace Kestrin
