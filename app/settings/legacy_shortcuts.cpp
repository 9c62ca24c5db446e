/*
 * Carries a shortcuts file of an older version over by rewriting its command names and saving the
 * result under a new path. ConvertLegacyShortcutsFile reads all bytes, has DetectEncoding choose
 * the encoding by the byte-order mark, decodes to lines, passes them to ConvertLegacyShortcutNames
 * and encodes the joined text with the same Encoding value, so input and output agree on mark and
 * character set. The renaming itself needs no file and works on any list of lines. It looks names
 * up in a fixed table and uses a list of known command identifiers, which callers can supply, to
 * complete targets that lack a family.
 */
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

// The targets are the command constants; the few that name no command of today, or a command
// without its family, keep the text the older names were converted to before.
const std::vector<LegacyCommandName> kLegacyCommandNames = {
    {u"AttachmentDelete", CommandIds::View::DeleteDefaultAttachment},
    {u"AttachmentEdit", CommandIds::View::EditAttachment},
    {u"AttachmentSave", CommandIds::View::SaveAttachment},
    {u"AttachmentView", CommandIds::View::OpenAttachmentInplace},
    {u"AttachmentViewExternal", CommandIds::View::OpenAttachmentThirdParty},
    {u"ColumnFormat", CommandIds::View::AttributeProperties},
    {u"ColumnNew", CommandIds::View::NewAttribute},
    {u"ColumnRemove", CommandIds::View::DeleteAttribute},
    {u"ColumnSortAscending", CommandIds::View::SortAscending},
    {u"ColumnSortDescending", CommandIds::View::SortDescending},
    {u"EditApplyAttributeToChildren", CommandIds::Misc::ApplyAttributeToChildren},
    {u"EditAutoPaste", CommandIds::Application::ToggleAutoPaste},
    {u"EditCopy", CommandIds::Common::Copy},
    {u"EditCopyLink", CommandIds::View::CopyNoteLink},
    {u"EditCopyLinkParagraph", CommandIds::Link::CopyParagraphLink},
    {u"EditCopyLinkTopic", CommandIds::View::CopyNotebookLink},
    {u"EditCopyValue", CommandIds::Misc::CopyValue},
    {u"EditCurrentFilter", "EditCurrentPerspective"},
    {u"EditCut", CommandIds::Common::Cut},
    {u"EditDelete", CommandIds::Common::Delete},
    {u"EditField", CommandIds::Misc::EditValue},
    {u"EditGlobalPaste", CommandIds::Application::QuickPaste},
    {u"EditMoveDown", CommandIds::View::MoveDown},
    {u"EditMoveLeft", CommandIds::View::MoveLeft},
    {u"EditMoveRight", CommandIds::View::MoveRight},
    {u"EditMoveUp", CommandIds::View::MoveUp},
    {u"EditPaste", CommandIds::Common::Paste},
    {u"EditPasteDestination", CommandIds::Misc::PasteText},
    {u"EditPasteSpecial", CommandIds::Misc::PasteSpecial},
    {u"EditRedo", CommandIds::Common::Redo},
    {u"EditRemoveBookmark", CommandIds::Link::RemoveBookmark},
    {u"EditRenameToClipboard", CommandIds::View::RenameNoteToClipboard},
    {u"EditRenameToDate", CommandIds::View::RenameNoteToDate},
    {u"EditRenameToDateTime", CommandIds::View::RenameNoteToDateTime},
    {u"EditRenameToSelectedText", CommandIds::View::RenameNoteToSelection},
    {u"EditRenameToTime", CommandIds::View::RenameNoteToTime},
    {u"EditSelectAll", CommandIds::Common::SelectAll},
    {u"EditUndo", CommandIds::Common::Undo},
    {u"FavoritesAdd", CommandIds::View::AddFavorite},
    {u"FavoritesAddTopic", CommandIds::View::AddFavoriteNotebook},
    {u"FavoritesOrganize", CommandIds::View::OrganizeFavorites},
    {u"FileClose", "Window.Close"},
    {u"FileCloseAll", "Window.CloseAll"},
    {u"FileExit", CommandIds::Application::Exit},
    {u"FileExport", CommandIds::View::Export},
    {u"FileImport", CommandIds::Application::Import},
    {u"FileNewFromTemplate", CommandIds::Application::NewNotebook},
    {u"FileOpen", CommandIds::Application::OpenNotebook},
    {u"FilePageSetup", CommandIds::Application::PageSetup},
    {u"FilePrint", CommandIds::View::Print},
    {u"FilePrintItem", CommandIds::View::PrintNote},
    {u"FilePrintPreview", CommandIds::View::PrintPreview},
    {u"FileProperties", CommandIds::View::NotebookProperties},
    {u"FileRename", CommandIds::View::RenameNotebook},
    {u"FileSaveItem", CommandIds::Misc::ExportNote},
    {u"FileSaveTemplate", "Misc.SaveNoteTemplate"},
    {u"FormatAlignCenter", CommandIds::Formatting::ToggleCenterAlignment},
    {u"FormatAlignLeft", CommandIds::Formatting::ToggleLeftAlignment},
    {u"FormatAlignRight", CommandIds::Formatting::ToggleRightAlignment},
    {u"FormatBackground", CommandIds::Formatting::ApplyBackColor},
    {u"FormatBulletStyle", CommandIds::Formatting::ToggleBullets},
    {u"FormatColor", CommandIds::Formatting::ApplyFrontColor},
    {u"FormatFont", CommandIds::Formatting::FormatFont},
    {u"FormatFontEffectBold", CommandIds::Formatting::ToggleBold},
    {u"FormatFontEffectItalic", CommandIds::Formatting::ToggleItalic},
    {u"FormatFontEffectStrikethrough", CommandIds::Formatting::ToggleStrikeout},
    {u"FormatFontEffectSubscript", CommandIds::Formatting::ToggleSubscript},
    {u"FormatFontEffectSuperscript", CommandIds::Formatting::ToggleSuperscript},
    {u"FormatFontEffectUnderline", CommandIds::Formatting::ToggleUnderline},
    {u"FormatFontName", CommandIds::Formatting::ApplyFontName},
    {u"FormatFontSize", CommandIds::Formatting::ApplyFontSize},
    {u"FormatIndent", CommandIds::Formatting::IncreaseIndent},
    {u"FormatJustify", CommandIds::Formatting::ToggleJustifyAlignment},
    {u"FormatOutdent", CommandIds::Formatting::DecreaseIndent},
    {u"FormatParagraph", CommandIds::Formatting::FormatParagraph},
    {u"FormatRemoveFormating", CommandIds::Formatting::Clear},
    {u"FormatResetPicture", CommandIds::Formatting::ResetPicture},
    {u"FormatSavePicture", CommandIds::Formatting::SavePicture},
    {u"FormatStyle", CommandIds::Formatting::ApplyStyle},
    {u"FormatStyles", CommandIds::View::Styles},
    {u"GoBack", CommandIds::Window::GoBack},
    {u"GoBackTopic", "Window.GoBackNotebook"},
    {u"GoDocument", "View.GoNote"},
    {u"GoDown", CommandIds::View::GoDown},
    {u"GoDownVisible", CommandIds::View::GoDownVisible},
    {u"GoFirst", CommandIds::View::GoFirst},
    {u"GoFirstSibling", CommandIds::View::GoFirstSibling},
    {u"GoForward", CommandIds::Window::GoForward},
    {u"GoForwardTopic", "GoForwardNotebook"},
    {u"GoLast", CommandIds::View::GoLast},
    {u"GoLastDocumentToggle", CommandIds::Window::ToggleLastNotes},
    {u"GoLastSibling", CommandIds::View::GoLastSibling},
    {u"GoLastTopicsToggle", "Window.ToggleLastNotebooks"},
    {u"GoLeft", CommandIds::View::GoLeft},
    {u"GoRight", CommandIds::View::GoRight},
    {u"GoUp", CommandIds::View::GoUp},
    {u"GoUpVisible", CommandIds::View::GoUpVisible},
    {u"HelpAbout", CommandIds::Application::About},
    {u"HelpGeneral", CommandIds::Application::Help},
    {u"HelpWelcome", CommandIds::Application::Welcome},
    {u"HyperlinkCopy", CommandIds::Link::CopyLink},
    {u"HyperlinkOpen", CommandIds::Link::OpenLink},
    {u"HyperlinkRemove", CommandIds::Link::RemoveLink},
    {u"InsertBreak", CommandIds::Misc::TogglePageBreak},
    {u"InsertComment", CommandIds::Note::EditComment},
    {u"InsertCommentDelete", CommandIds::Note::DeleteComment},
    {u"InsertDate", CommandIds::Insert::Date},
    {u"InsertDateTime", CommandIds::Insert::DateTimeDialog},
    {u"InsertDefaultDateTime", CommandIds::Insert::DateTime},
    {u"InsertDocument", CommandIds::View::InsertNote},
    {u"InsertDocumentBefore", CommandIds::View::InsertNoteBefore},
    {u"InsertFile", CommandIds::Insert::File},
    {u"InsertHorizontalLine", CommandIds::Insert::HorizontalLine},
    {u"InsertHyperlink", CommandIds::Link::InsertLink},
    {u"InsertHyperlinkEdit", CommandIds::Link::EditLink},
    {u"InsertPicture", CommandIds::Insert::Picture},
    {u"InsertReminder", CommandIds::View::InsertReminder},
    {u"InsertSubdocument", CommandIds::View::InsertSubnote},
    {u"InsertSubdocumentFirst", CommandIds::View::InsertSubnoteFirst},
    {u"InsertSymbol", CommandIds::Insert::Symbol},
    {u"InsertTime", CommandIds::Insert::Time},
    {u"SearchNextResult", CommandIds::Window::NextSearchResult},
    {u"SearchPreviousResult", CommandIds::Window::PreviousSearchResult},
    {u"SearchReloadResult", CommandIds::Window::ReloadSearchResult},
    {u"ShowStatesMenu", CommandIds::Note::StateIconMenu},
    {u"ShowTaskPane", CommandIds::Window::ToggleAttributesPane},
    {u"StateCustomize", CommandIds::Application::CustomizeStates},
    {u"StateMore", CommandIds::View::StateIconDialog},
    {u"TabelAlignCellMiddle", CommandIds::Table::AlignCellsMiddle},
    {u"TableAlignCellBottom", CommandIds::Table::AlignCellsBottom},
    {u"TableAlignCellTop", CommandIds::Table::AlignCellsTop},
    {u"TableAutoFitWindow", CommandIds::Table::ToggleAutoFit},
    {u"TableCellsColor", CommandIds::Table::ApplyCellColor},
    {u"TableDeleteColumns", CommandIds::Table::DeleteTableColumns},
    {u"TableDeleteRows", CommandIds::Table::DeleteTableRows},
    {u"TableDeleteTable", CommandIds::Table::DeleteTable},
    {u"TableInsert", CommandIds::Insert::Table},
    {u"TableInsertColumnsLeft", CommandIds::Table::InsertColumnsLeft},
    {u"TableInsertColumnsRight", CommandIds::Table::InsertColumnsRight},
    {u"TableInsertRowsAbove", CommandIds::Table::InsertRowsAbove},
    {u"TableInsertRowsBelow", CommandIds::Table::InsertRowsBelow},
    {u"TableMerge", CommandIds::Table::MergeCells},
    {u"TableProperties", CommandIds::Table::Properties},
    {u"TableSelectColumn", CommandIds::Table::SelectTableColumn},
    {u"TableSelectRow", CommandIds::Table::SelectTableRow},
    {u"TableSelectTable", CommandIds::Table::SelectTable},
    {u"TableSplitCells", CommandIds::Table::SplitCells},
    {u"ToolsCustomize", CommandIds::Application::CustomizeToolbars},
    {u"ToolsFind", CommandIds::View::Find},
    {u"ToolsFindNext", CommandIds::View::FindNext},
    {u"ToolsFindPrevious", CommandIds::View::FindPrevious},
    {u"ToolsForms", CommandIds::View::Forms},
    {u"ToolsHoist", CommandIds::View::ToggleHoist},
    {u"ToolsKeyboardShortcuts", CommandIds::Application::CustomizeKeyboard},
    {u"ToolsManageDictionaries", CommandIds::Application::Dictionaries},
    {u"ToolsOptions", CommandIds::Application::Options},
    {u"ToolsPlugins", CommandIds::Application::Addons},
    {u"ToolsRebuildIndex", CommandIds::View::ReindexNotebook},
    {u"ToolsReplace", CommandIds::View::Replace},
    {u"ToolsSort", CommandIds::View::Sort},
    {u"ToolsSpelling", CommandIds::Misc::CheckSpelling},
    {u"ToolsWordCount", CommandIds::View::WordCount},
    {u"ViewAlwaysOnTop", CommandIds::Window::ToggleOnTop},
    {u"ViewCollapse", CommandIds::View::Collapse},
    {u"ViewCollapseAll", CommandIds::View::CollapseAll},
    {u"ViewCollapseSubItems", CommandIds::View::CollapseChildren},
    {u"ViewColumns", CommandIds::View::Columns},
    {u"ViewExpand", CommandIds::View::Expand},
    {u"ViewExpandAll", CommandIds::View::ExpandAll},
    {u"ViewExpandSubItems", CommandIds::View::ExpandChildren},
    {u"ViewMaximizeEditor", CommandIds::View::MaximizeNoteEditor},
    {u"ViewMaximizeTree", CommandIds::View::MaximizeNoteList},
    {u"ViewMobileStyle", CommandIds::View::ToggleTreeOrientation},
    {u"ViewNextPane", CommandIds::Window::GoNextPane},
    {u"ViewNextTopic", CommandIds::Window::NextView},
    {u"ViewPreviousPane", CommandIds::Window::GoPreviousPane},
    {u"ViewPreviousTopic", CommandIds::Window::PreviousView},
    {u"ViewReminderWindow", CommandIds::Application::Reminders},
    {u"ViewRestoreTreeAndEditor", CommandIds::View::RestoreNotePanes},
    {u"ViewSortTabs", CommandIds::Window::SortViews},
    {u"ViewTagEditor", CommandIds::Window::ToggleNoteTagsEditor},
    {u"ViewTags", CommandIds::Window::ToggleTagsPane},
    {u"ViewTextEditor", CommandIds::View::ActivateNoteEditor},
    {u"ViewToggleEditorPanes", CommandIds::View::ToggleNotePanes},
    {u"ViewTopicColor", "View.NotebookColorColor"},
    {u"ViewWordWrapTree", CommandIds::View::ToggleTreeWordWrap},
};

// Result of DetectEncoding, shared by Decode and Encode so that the output matches the input. The
// two fields go together: bom is empty exactly when encoding is none, and both functions test
// encoding alone to pick their path.
struct Encoding {
  // The bytes of the mark itself: their count tells Decode how much to skip (3 for UTF-8, 2 for
  // UTF-16), and Encode puts the same bytes back in front.
  QByteArray bom;
  std::optional<QStringConverter::Encoding> encoding;  // none: the ANSI code page
};

// The three marks differ in their first byte (EF, FF, FE), so the order of the tests does not
// matter. Example: FF FE 45 00 3D 00 58 00 starts with FF FE and is little-endian UTF-16 for
// "E=X". An empty file or an incomplete mark matches none of them and reaches the last return.
Encoding DetectEncoding(const QByteArray& bytes) {
  if (bytes.startsWith("\xEF\xBB\xBF")) return {QByteArray("\xEF\xBB\xBF"), QStringConverter::Utf8};
  if (bytes.startsWith("\xFF\xFE")) return {QByteArray("\xFF\xFE"), QStringConverter::Utf16LE};
  if (bytes.startsWith("\xFE\xFF")) return {QByteArray("\xFE\xFF"), QStringConverter::Utf16BE};
  // Empty bom, no encoding. The content is not inspected, so text without a mark is handled as
  // ANSI whatever it holds.
  return {};
}

// Expects the Encoding that DetectEncoding returned for these same bytes, since the number of
// bytes skipped comes from it. Without an encoding there is no mark to skip and the whole input is
// legacy text.
QString Decode(const QByteArray& bytes, const Encoding& encoding) {
  if (!encoding.encoding) return DecodeLegacyText(bytes);
  QStringDecoder decoder(*encoding.encoding, QStringConverter::Flag::Default);
  // The mark is cut off first, so the first line begins with its command name; a U+FEFF left in
  // front of "EditCut" would keep that name from matching its row.
  return decoder(bytes.mid(encoding.bom.size()));
}

// Counterpart of Decode: given the same Encoding it restores the mark and character set that the
// text was read with.
QByteArray Encode(const QString& text, const Encoding& encoding) {
  if (!encoding.encoding) return EncodeLegacyText(text);
  QStringEncoder encoder(*encoding.encoding, QStringConverter::Flag::Default);
  // An encoder with the default flag writes no mark of its own, so adding bom here gives exactly
  // one. Naming Utf16LE or Utf16BE also fixes the byte order, independent of the machine.
  return encoding.bom + QByteArray(encoder(text));
}

// The identifier "Family.Name" of the known command called name, ignoring case; empty for none.
QString FindFamilyOf(const QString& name, const QStringList& commandIdentifiers) {
  // The first match in list order wins, so the order of commandIdentifiers decides if two families
  // share a command name. The entry is returned in its own spelling, which may differ in case from
  // name.
  for (const QString& identifier : commandIdentifiers) {
    // Everything behind the first dot must equal name: in "Window.GoForwardNotebook" dot is 6 and
    // "GoForwardNotebook" is compared. An entry without a dot has no family to offer and is passed
    // over.
    const qsizetype dot = identifier.indexOf(QLatin1Char('.'));
    if (dot >= 0 && identifier.mid(dot + 1).compare(name, Qt::CaseInsensitive) == 0)
      return identifier;
  }
  return QString();
}

}  // namespace

// Returns the table itself, not a copy. It is filled during static initialisation, so static
// initialisers in other source files must not rely on it being ready.
const std::vector<LegacyCommandName>& GetLegacyCommandNames() { return kLegacyCommandNames; }

// Both conversion functions use this as a default argument, which is evaluated at each call that
// omits the list. The local static therefore converts the identifiers once, on the first call, and
// later calls return the same list; C++ makes that initialisation thread-safe.
const QStringList& GetCommandIdentifierTexts() {
  static const QStringList texts = [] {
    QStringList list;
    for (const std::string& id : GetCommandIdentifiers()) list << QString::fromStdString(id);
    return list;
  }();
  return texts;
}

// Changes the lines in place; their number and order stay the same. Example: "EditCopy=Ctrl+C" has
// equals 8, so name is "EditCopy", the kept rest is "=Ctrl+C" and the line becomes
// "Common.Copy=Ctrl+C". A line that already has a "Family.Name" identifier passes unchanged,
// because no older name in the table contains a dot.
void ConvertLegacyShortcutNames(QStringList& lines, const QStringList& commandIdentifiers) {
  for (QString& line : lines) {
    // The first "=" is the separator, as a shortcut may contain the sign too: in
    // "EditPaste=Ctrl+=" it is found at 9 and the second one stays part of the value.
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    // Without "=" the whole line counts as the name, so a bare name is converted as well. Nothing
    // is trimmed: a space before "=" belongs to the name and prevents a match. An empty line gives
    // an empty name, which no row has.
    const QString name = equals < 0 ? line : line.left(equals);
    for (const LegacyCommandName& row : kLegacyCommandNames) {
      // Case matters here, unlike in FindFamilyOf, and the full name is compared, so the
      // "EditCopy" row does not catch "EditCopyLink".
      if (name != QStringView(row.olderName)) continue;
      // A target with a dot is used as it stands, without a check against commandIdentifiers; the
      // lookup below is for targets without one.
      QString identifier = QString::fromStdString(row.identifier);
      // Two rows name their command without its family; the command table knows it.
      if (!identifier.contains(QLatin1Char('.'))) {
        const QString qualified = FindFamilyOf(identifier, commandIdentifiers);
        // When no known command has that name, the table's text is kept; assigning the empty
        // result would leave a line with no name before its "=".
        if (!qualified.isEmpty()) identifier = qualified;
      }
      // The rest is taken from the "=" onward, so the separator comes along. A line without one
      // needs its own case: mid(-1) returns the entire string and would append the older name to
      // the new identifier.
      line = identifier + (equals < 0 ? QString() : line.mid(equals));
      // The line has just changed while equals still refers to its former text, so the search must
      // end here; a further match would cut the new line at the wrong place.
      break;
    }
  }
}

// Reads and converts everything before the target is opened, so a source that cannot be opened
// leaves an existing target untouched.
void ConvertLegacyShortcutsFile(const QString& olderFile, const QString& currentFile,
                                const QStringList& commandIdentifiers) {
  QFile source(olderFile);
  // Any failure to open ends in this exception, missing permission as well as a missing file; the
  // same holds for the target below.
  if (!source.open(QIODevice::ReadOnly)) throw FileNotFoundException();
  const QByteArray bytes = source.readAll();
  // Determined once from the raw bytes and used for both directions, because the mark is gone
  // after decoding.
  const Encoding encoding = DetectEncoding(bytes);
  QStringList lines = TextToStringList(Decode(bytes, encoding));
  ConvertLegacyShortcutNames(lines, commandIdentifiers);
  QString text;
  // Each line gets its own end, the last one too: a file ending in "FileOpen=Ctrl+O" without a
  // line break is written with one, and single LF ends become CR LF.
  for (const QString& line : lines) text += line + QStringLiteral("\r\n");
  // Opening a file for writing does not create its folder, so missing parents are made first. The
  // result is not tested here; if the folder is still missing, the open below fails and throws.
  QDir().mkpath(QFileInfo(currentFile).absolutePath());
  QFile target(currentFile);
  if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw FileNotFoundException();
  const QByteArray out = Encode(text, encoding);
  // write returns the number of bytes accepted, or -1 on error, so comparing with the full size
  // catches both an error and a partial write.
  if (target.write(out) != out.size()) throw InvalidOperationException();
}

}  // namespace Kestrin
