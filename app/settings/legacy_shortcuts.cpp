#include "settings/legacy_shortcuts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringConverter>
#include <optional>
#include <vector>

#include "base/command_ids.h"
#include "base/exceptions.h"
#include "base/legacy_encoding.h"
#include "platform/string_list.h"

namespace Kestrin {
namespace {

const std::vector<LegacyCommandName> kLegacyCommandNames = {
    {u"AttachmentDelete", u"View.DeleteDefaultAttachment"},
    {u"AttachmentEdit", u"View.EditAttachment"},
    {u"AttachmentSave", u"View.SaveAttachment"},
    {u"AttachmentView", u"View.OpenAttachmentInplace"},
    {u"AttachmentViewExternal", u"View.OpenAttachmentThirdParty"},
    {u"ColumnFormat", u"View.AttributeProperties"},
    {u"ColumnNew", u"View.NewAttribute"},
    {u"ColumnRemove", u"View.DeleteAttribute"},
    {u"ColumnSortAscending", u"View.SortAscending"},
    {u"ColumnSortDescending", u"View.SortDescending"},
    {u"EditApplyAttributeToChildren", u"Misc.ApplyAttributeToChildren"},
    {u"EditAutoPaste", u"Application.ToggleAutoPaste"},
    {u"EditCopy", u"Common.Copy"},
    {u"EditCopyLink", u"View.CopyNoteLink"},
    {u"EditCopyLinkParagraph", u"Link.CopyParagraphLink"},
    {u"EditCopyLinkTopic", u"View.CopyNotebookLink"},
    {u"EditCopyValue", u"Misc.CopyValue"},
    {u"EditCurrentFilter", u"EditCurrentPerspective"},
    {u"EditCut", u"Common.Cut"},
    {u"EditDelete", u"Common.Delete"},
    {u"EditField", u"Misc.EditValue"},
    {u"EditGlobalPaste", u"Application.QuickPaste"},
    {u"EditMoveDown", u"View.MoveDown"},
    {u"EditMoveLeft", u"View.MoveLeft"},
    {u"EditMoveRight", u"View.MoveRight"},
    {u"EditMoveUp", u"View.MoveUp"},
    {u"EditPaste", u"Common.Paste"},
    {u"EditPasteDestination", u"Misc.PasteText"},
    {u"EditPasteSpecial", u"Misc.PasteSpecial"},
    {u"EditRedo", u"Common.Redo"},
    {u"EditRemoveBookmark", u"Link.RemoveBookmark"},
    {u"EditRenameToClipboard", u"View.RenameNoteToClipboard"},
    {u"EditRenameToDate", u"View.RenameNoteToDate"},
    {u"EditRenameToDateTime", u"View.RenameNoteToDateTime"},
    {u"EditRenameToSelectedText", u"View.RenameNoteToSelection"},
    {u"EditRenameToTime", u"View.RenameNoteToTime"},
    {u"EditSelectAll", u"Common.SelectAll"},
    {u"EditUndo", u"Common.Undo"},
    {u"FavoritesAdd", u"View.AddFavorite"},
    {u"FavoritesAddTopic", u"View.AddFavoriteNotebook"},
    {u"FavoritesOrganize", u"View.OrganizeFavorites"},
    {u"FileClose", u"Window.Close"},
    {u"FileCloseAll", u"Window.CloseAll"},
    {u"FileExit", u"Application.Exit"},
    {u"FileExport", u"View.Export"},
    {u"FileImport", u"Application.Import"},
    {u"FileNewFromTemplate", u"Application.NewNotebook"},
    {u"FileOpen", u"Application.OpenNotebook"},
    {u"FilePageSetup", u"Application.PageSetup"},
    {u"FilePrint", u"View.Print"},
    {u"FilePrintItem", u"View.PrintNote"},
    {u"FilePrintPreview", u"View.PrintPreview"},
    {u"FileProperties", u"View.NotebookProperties"},
    {u"FileRename", u"View.RenameNotebook"},
    {u"FileSaveItem", u"Misc.ExportNote"},
    {u"FileSaveTemplate", u"Misc.SaveNoteTemplate"},
    {u"FormatAlignCenter", u"Formatting.ToggleCenterAlignment"},
    {u"FormatAlignLeft", u"Formatting.ToggleLeftAlignment"},
    {u"FormatAlignRight", u"Formatting.ToggleRightAlignment"},
    {u"FormatBackground", u"Formatting.ApplyBackColor"},
    {u"FormatBulletStyle", u"Formatting.ToggleBullets"},
    {u"FormatColor", u"Formatting.ApplyFrontColor"},
    {u"FormatFont", u"Formatting.FormatFont"},
    {u"FormatFontEffectBold", u"Formatting.ToggleBold"},
    {u"FormatFontEffectItalic", u"Formatting.ToggleItalic"},
    {u"FormatFontEffectStrikethrough", u"Formatting.ToggleStrikeout"},
    {u"FormatFontEffectSubscript", u"Formatting.ToggleSubscript"},
    {u"FormatFontEffectSuperscript", u"Formatting.ToggleSuperscript"},
    {u"FormatFontEffectUnderline", u"Formatting.ToggleUnderline"},
    {u"FormatFontName", u"Formatting.ApplyFontName"},
    {u"FormatFontSize", u"Formatting.ApplyFontSize"},
    {u"FormatIndent", u"Formatting.IncreaseIndent"},
    {u"FormatJustify", u"Formatting.ToggleJustifyAlignment"},
    {u"FormatOutdent", u"Formatting.DecreaseIndent"},
    {u"FormatParagraph", u"Formatting.FormatParagraph"},
    {u"FormatRemoveFormating", u"Formatting.Clear"},
    {u"FormatResetPicture", u"Formatting.ResetPicture"},
    {u"FormatSavePicture", u"Formatting.SavePicture"},
    {u"FormatStyle", u"Formatting.ApplyStyle"},
    {u"FormatStyles", u"View.Styles"},
    {u"GoBack", u"Window.GoBack"},
    {u"GoBackTopic", u"Window.GoBackNotebook"},
    {u"GoDocument", u"View.GoNote"},
    {u"GoDown", u"View.GoDown"},
    {u"GoDownVisible", u"View.GoDownVisible"},
    {u"GoFirst", u"View.GoFirst"},
    {u"GoFirstSibling", u"View.GoFirstSibling"},
    {u"GoForward", u"Window.GoForward"},
    {u"GoForwardTopic", u"GoForwardNotebook"},
    {u"GoLast", u"View.GoLast"},
    {u"GoLastDocumentToggle", u"Window.ToggleLastNotes"},
    {u"GoLastSibling", u"View.GoLastSibling"},
    {u"GoLastTopicsToggle", u"Window.ToggleLastNotebooks"},
    {u"GoLeft", u"View.GoLeft"},
    {u"GoRight", u"View.GoRight"},
    {u"GoUp", u"View.GoUp"},
    {u"GoUpVisible", u"View.GoUpVisible"},
    {u"HelpAbout", u"Application.About"},
    {u"HelpGeneral", u"Application.Help"},
    {u"HelpWelcome", u"Application.Welcome"},
    {u"HyperlinkCopy", u"Link.CopyLink"},
    {u"HyperlinkOpen", u"Link.OpenLink"},
    {u"HyperlinkRemove", u"Link.RemoveLink"},
    {u"InsertBreak", u"Misc.TogglePageBreak"},
    {u"InsertComment", u"Note.EditComment"},
    {u"InsertCommentDelete", u"Note.DeleteComment"},
    {u"InsertDate", u"Insert.Date"},
    {u"InsertDateTime", u"Insert.DateTimeDialog"},
    {u"InsertDefaultDateTime", u"Insert.DateTime"},
    {u"InsertDocument", u"View.InsertNote"},
    {u"InsertDocumentBefore", u"View.InsertNoteBefore"},
    {u"InsertFile", u"Insert.File"},
    {u"InsertHorizontalLine", u"Insert.HorizontalLine"},
    {u"InsertHyperlink", u"Link.InsertLink"},
    {u"InsertHyperlinkEdit", u"Link.EditLink"},
    {u"InsertPicture", u"Insert.Picture"},
    {u"InsertReminder", u"View.InsertReminder"},
    {u"InsertSubdocument", u"View.InsertSubnote"},
    {u"InsertSubdocumentFirst", u"View.InsertSubnoteFirst"},
    {u"InsertSymbol", u"Insert.Symbol"},
    {u"InsertTime", u"Insert.Time"},
    {u"SearchNextResult", u"Window.NextSearchResult"},
    {u"SearchPreviousResult", u"Window.PreviousSearchResult"},
    {u"SearchReloadResult", u"Window.ReloadSearchResult"},
    {u"ShowStatesMenu", u"Note.StateIconMenu"},
    {u"ShowTaskPane", u"Window.ToggleAttributesPane"},
    {u"StateCustomize", u"Application.CustomizeStates"},
    {u"StateMore", u"View.StateIconDialog"},
    {u"TabelAlignCellMiddle", u"Table.AlignCellsMiddle"},
    {u"TableAlignCellBottom", u"Table.AlignCellsBottom"},
    {u"TableAlignCellTop", u"Table.AlignCellsTop"},
    {u"TableAutoFitWindow", u"Table.ToggleAutoFit"},
    {u"TableCellsColor", u"Table.ApplyCellColor"},
    {u"TableDeleteColumns", u"Table.DeleteTableColumns"},
    {u"TableDeleteRows", u"Table.DeleteTableRows"},
    {u"TableDeleteTable", u"Table.DeleteTable"},
    {u"TableInsert", u"Insert.Table"},
    {u"TableInsertColumnsLeft", u"Table.InsertColumnsLeft"},
    {u"TableInsertColumnsRight", u"Table.InsertColumnsRight"},
    {u"TableInsertRowsAbove", u"Table.InsertRowsAbove"},
    {u"TableInsertRowsBelow", u"Table.InsertRowsBelow"},
    {u"TableMerge", u"Table.MergeCells"},
    {u"TableProperties", u"Table.Properties"},
    {u"TableSelectColumn", u"Table.SelectTableColumn"},
    {u"TableSelectRow", u"Table.SelectTableRow"},
    {u"TableSelectTable", u"Table.SelectTable"},
    {u"TableSplitCells", u"Table.SplitCells"},
    {u"ToolsCustomize", u"Application.CustomizeToolbars"},
    {u"ToolsFind", u"View.Find"},
    {u"ToolsFindNext", u"View.FindNext"},
    {u"ToolsFindPrevious", u"View.FindPrevious"},
    {u"ToolsForms", u"View.Forms"},
    {u"ToolsHoist", u"View.ToggleHoist"},
    {u"ToolsKeyboardShortcuts", u"Application.CustomizeKeyboard"},
    {u"ToolsManageDictionaries", u"Application.Dictionaries"},
    {u"ToolsOptions", u"Application.Options"},
    {u"ToolsPlugins", u"Application.Addons"},
    {u"ToolsRebuildIndex", u"View.ReindexNotebook"},
    {u"ToolsReplace", u"View.Replace"},
    {u"ToolsSort", u"View.Sort"},
    {u"ToolsSpelling", u"Misc.CheckSpelling"},
    {u"ToolsWordCount", u"View.WordCount"},
    {u"ViewAlwaysOnTop", u"Window.ToggleOnTop"},
    {u"ViewCollapse", u"View.Collapse"},
    {u"ViewCollapseAll", u"View.CollapseAll"},
    {u"ViewCollapseSubItems", u"View.CollapseChildren"},
    {u"ViewColumns", u"View.Columns"},
    {u"ViewExpand", u"View.Expand"},
    {u"ViewExpandAll", u"View.ExpandAll"},
    {u"ViewExpandSubItems", u"View.ExpandChildren"},
    {u"ViewMaximizeEditor", u"View.MaximizeNoteEditor"},
    {u"ViewMaximizeTree", u"View.MaximizeNoteList"},
    {u"ViewMobileStyle", u"View.ToggleTreeOrientation"},
    {u"ViewNextPane", u"Window.GoNextPane"},
    {u"ViewNextTopic", u"Window.NextView"},
    {u"ViewPreviousPane", u"Window.GoPreviousPane"},
    {u"ViewPreviousTopic", u"Window.PreviousView"},
    {u"ViewReminderWindow", u"Application.Reminders"},
    {u"ViewRestoreTreeAndEditor", u"View.RestoreNotePanes"},
    {u"ViewSortTabs", u"Window.SortViews"},
    {u"ViewTagEditor", u"Window.ToggleNoteTagsEditor"},
    {u"ViewTags", u"Window.ToggleTagsPane"},
    {u"ViewTextEditor", u"View.ActivateNoteEditor"},
    {u"ViewToggleEditorPanes", u"View.ToggleNotePanes"},
    {u"ViewTopicColor", u"View.NotebookColorColor"},
    {u"ViewWordWrapTree", u"View.ToggleTreeWordWrap"},};

struct Encoding {
  QByteArray bom;
  std::optional<QStringConverter::Encoding> encoding;  // none: the ANSI code page
};

Encoding DetectEncoding(const QByteArray& bytes) {
  if (bytes.startsWith("\xEF\xBB\xBF")) return {QByteArray("\xEF\xBB\xBF"), QStringConverter::Utf8};
  if (bytes.startsWith("\xFF\xFE")) return {QByteArray("\xFF\xFE"), QStringConverter::Utf16LE};
  if (bytes.startsWith("\xFE\xFF")) return {QByteArray("\xFE\xFF"), QStringConverter::Utf16BE};
  return {};
}

QString Decode(const QByteArray& bytes, const Encoding& encoding) {
  if (!encoding.encoding) return DecodeLegacyText(bytes);
  QStringDecoder decoder(*encoding.encoding, QStringConverter::Flag::Default);
  return decoder(bytes.mid(encoding.bom.size()));
}

QByteArray Encode(const QString& text, const Encoding& encoding) {
  if (!encoding.encoding) return EncodeLegacyText(text);
  QStringEncoder encoder(*encoding.encoding, QStringConverter::Flag::Default);
  return encoding.bom + QByteArray(encoder(text));
}

// The identifier "Family.Name" of the known command called name, ignoring case; empty for none.
QString FindFamilyOf(const QString& name, const QStringList& commandIdentifiers) {
  for (const QString& identifier : commandIdentifiers) {
    const qsizetype dot = identifier.indexOf(QLatin1Char('.'));
    if (dot >= 0 && identifier.mid(dot + 1).compare(name, Qt::CaseInsensitive) == 0) return identifier;
  }
  return QString();
}

}  // namespace

const std::vector<LegacyCommandName>& GetLegacyCommandNames() { return kLegacyCommandNames; }

const QStringList& GetCommandIdentifierTexts() {
  static const QStringList texts = [] {
    QStringList list;
    for (const std::string& id : GetCommandIdentifiers()) list << QString::fromStdString(id);
    return list;
  }();
  return texts;
}

void ConvertLegacyShortcutNames(QStringList& lines, const QStringList& commandIdentifiers) {
  for (QString& line : lines) {
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    const QString name = equals < 0 ? line : line.left(equals);
    for (const LegacyCommandName& row : kLegacyCommandNames) {
      if (name != QStringView(row.olderName)) continue;
      QString identifier = QString::fromUtf16(row.identifier);
      // Two rows name their command without its family; the command table knows it.
      if (!identifier.contains(QLatin1Char('.'))) {
        const QString qualified = FindFamilyOf(identifier, commandIdentifiers);
        if (!qualified.isEmpty()) identifier = qualified;
      }
      line = identifier + (equals < 0 ? QString() : line.mid(equals));
      break;
    }
  }
}

void ConvertLegacyShortcutsFile(const QString& olderFile, const QString& currentFile,
                                const QStringList& commandIdentifiers) {
  QFile source(olderFile);
  if (!source.open(QIODevice::ReadOnly)) throw FileNotFoundException();
  const QByteArray bytes = source.readAll();
  const Encoding encoding = DetectEncoding(bytes);
  QStringList lines = TextToStringList(Decode(bytes, encoding));
  ConvertLegacyShortcutNames(lines, commandIdentifiers);
  QString text;
  for (const QString& line : lines) text += line + QStringLiteral("\r\n");
  QDir().mkpath(QFileInfo(currentFile).absolutePath());
  QFile target(currentFile);
  if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw FileNotFoundException();
  const QByteArray out = Encode(text, encoding);
  if (target.write(out) != out.size()) throw InvalidOperationException();
}

}  // namespace Kestrin
