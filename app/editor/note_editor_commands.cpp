/*
 * Implements the note editor's commands as one table of ids and factories, from which each editor
 * gets its own set. Registration builds a command per entry, hands it the helper parts and moves
 * it into the bucket. Tests and bodies are plain functions that reach the page through the adaptor
 * and the notebook through the view frame. Some code snippet calls only ask the page, which hands
 * the code back as the argument of another call. The last insert folder, the last link page and
 * the issued bookmark names are shared by all editors.
 */
#include "editor/note_editor_commands.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMimeData>
#include <QRandomGenerator>
#include <memory>
#include <set>
#include <stdexcept>

#include "api/color.h"
#include "api/entity_manager.h"
#include "api/formatting.h"
#include "api/paragraph_formatting.h"
#include "api/text_style.h"
#include "api/text_style_repository.h"
#include "api/text_style_service.h"
#include "base/code_snippet_languages.h"
#include "base/command_ids.h"
#include "base/exceptions.h"
#include "base/file_names.h"
#include "base/format_text.h"
#include "base/formatting.h"
#include "base/misc_routines.h"
#include "base/ui_texts.h"
#include "base/url_utils.h"
#include "commands/application_options.h"
#include "commands/application_windows.h"
#include "commands/character_formatting_dialog.h"
#include "commands/command_routing.h"
#include "commands/dialog_functions.h"
#include "commands/file_dialogs.h"
#include "commands/notebook_open.h"
#include "commands/progress_indicators.h"
#include "editor/chromium_rich_editor_adaptor.h"
#include "editor/code_snippet_dialog.h"
#include "editor/hyperlink_dialog.h"
#include "editor/insert_table_dialog.h"
#include "interop/core_formatting.h"
#include "interop/core_strings.h"
#include "panes/note_navigation.h"
#include "panes/tree_list_utilities.h"
#include "platform/date_time.h"
#include "sessions/app_link_utils.h"
#include "sessions/auto_app_link.h"
#include "sessions/core_session.h"
#include "sessions/note_facade.h"
#include "sessions/note_file_attach.h"
#include "sessions/note_file_import.h"
#include "sessions/note_import_reports.h"
#include "sessions/note_importers.h"
#include "sessions/resource_utils.h"
#include "sessions/scoped_transaction.h"
#include "sessions/view.h"
#include "settings/options.h"
#include "startup/app.h"
#include "widgets/control_utils.h"

namespace Kestrin {

namespace {

// Shared by all editors while the program runs. It starts empty, InsertFile fills it from the
// options, and after that it follows the folder of each file the person picks.
QString lastInsertFileFolder;
// The page of the last link dialog closed with OK. It is used when a new link is made; an existing
// link is loaded by its kind instead.
int lastLinkPage = 0;

// One command of the set: its tests and its body as functions over the base's helpers.
class NoteCommand : public InternalTextEditorCommand {
 public:
  using Test = std::function<bool(NoteCommand&, CommandArgs*)>;
  using Body = std::function<void(NoteCommand&, CommandArgs*)>;
  using Caption = std::function<QString(NoteCommand&)>;

  // The enabled test and the body are required, since both are called unchecked. The checked,
  // visible and caption functions may stay empty and are added by the chained setters.
  NoteCommand(TextEditor* editor, ViewFrameCore* frame, Test enabled, Body body)
      : InternalTextEditorCommand(editor, frame),
        enabled_(std::move(enabled)),
        body_(std::move(body)) {}

  NoteCommand& Checked(Test checked) {
    checked_ = std::move(checked);
    return *this;
  }
  NoteCommand& Visible(Test visible) {
    visible_ = std::move(visible);
    return *this;
  }
  // Shown only where it applies.
  NoteCommand& VisibleWhenEnabled() {
    visibleWhenEnabled_ = true;
    return *this;
  }
  NoteCommand& WithCaption(Caption caption) {
    caption_ = std::move(caption);
    return *this;
  }

  bool IsEnabled(CommandArgs* args) override { return enabled_(*this, args); }
  bool IsVisible(CommandArgs* args) override {
    if (visibleWhenEnabled_) return IsEnabled(args);
    return visible_ ? visible_(*this, args) : true;
  }
  bool IsChecked(CommandArgs* args) override { return checked_ ? checked_(*this, args) : false; }
  QString GetCaption(CommandArgs*) override { return caption_ ? caption_(*this) : QString(); }

  using InternalTextEditorCommand::Adaptor;
  using InternalTextEditorCommand::Frame;
  using InternalTextEditorCommand::GetTextEditor;
  using InternalTextEditorCommand::IsEditable;
  using InternalTextEditorCommand::IsInTable;
  using InternalTextEditorCommand::IsOnLink;
  using InternalTextEditorCommand::IsTableEditing;

  SymbolPicker* Symbols() const { return parts_.symbols; }
  EditorFileImporter* Files() const { return parts_.files; }
  EditorClipboardImporter* Pastes() const { return parts_.pastes; }
  // The parts are plain pointers the command does not own, so they must live as long as it does.
  // They arrive after construction, which works because tests and bodies look them up when they
  // run, not when they are made.
  void UseParts(const NoteEditorCommandParts& parts) { parts_ = parts; }

  bool At(CaretContext context) { return Adaptor().IsCaretAt(context); }
  QString NotebookFileName() {
    CoreSession* session = Frame().GetCoreSession();
    return session != nullptr ? session->GetFileName() : QString();
  }
  NoteImportServices* Imports() {
    CoreSession* session = Frame().GetCoreSession();
    return session != nullptr ? session->GetNoteImportServices() : nullptr;
  }
  // Dereferences the entity manager, so one must exist. CopyParagraphLink, which can run without a
  // manager, tests for it before it asks for the title.
  NoteFacade CurrentNote() {
    return NoteFacade::FromNoteId(*Frame().GetEntityManager(), Frame().GetShownNoteId());
  }

 protected:
  void DoExecute(CommandArgs* args) override { body_(*this, args); }

 private:
  Test enabled_;
  Body body_;
  Test checked_;
  Test visible_;
  Caption caption_;
  bool visibleWhenEnabled_ = false;
  NoteEditorCommandParts parts_;
};

using C = NoteCommand;

bool Always(C&, CommandArgs*) { return true; }
bool Editable(C& c, CommandArgs*) { return c.IsEditable(); }
bool TableEditing(C& c, CommandArgs*) { return c.IsTableEditing(); }
bool InTable(C& c, CommandArgs*) { return c.IsInTable(); }

// Asks the adaptor for this one property. The answer counts only when the property is still
// present afterwards, so a selection for which the adaptor reports none is taken as not having the
// style.
bool FontStyleActive(C& c, FontStyle style) {
  FontFormatting formatting;
  formatting.AddProperty(FontStyleToProperty(style));
  c.Adaptor().GetFontFormatting(formatting);
  return formatting.HasProperty(FontStyleToProperty(style)) && formatting.HasStyle(style);
}

// Reads the state first and writes its opposite. A style the adaptor does not report counts as
// off, so the toggle then turns it on. No other property is put in the object, so the font's name,
// size and colours are not part of the change.
void ToggleFontStyle(C& c, FontStyle style) {
  const bool on = FontStyleActive(c, style);
  FontFormatting formatting;
  formatting.AddProperty(FontStyleToProperty(style));
  formatting.SetStyle(style, !on);
  c.Adaptor().ApplyFontFormatting(formatting);
}

bool HasAlignment(C& c, int alignment) {
  ParagraphFormatting formatting;
  formatting.AddProperty(ParagraphProperty::Alignment);
  c.Adaptor().GetParagraphFormatting(formatting);
  return formatting.HasProperty(ParagraphProperty::Alignment) &&
         formatting.GetAlignment() == alignment;
}

void SetAlignment(C& c, int alignment) {
  ParagraphFormatting formatting;
  formatting.SetAlignment(alignment);
  c.Adaptor().ApplyParagraphFormatting(formatting);
}

// Called from the indent commands' bodies, so a changed option takes effect at the next step
// without registering the commands again. The constant serves when no options object exists.
int DefaultIndent() {
  Options* options = GetOptions();
  return options != nullptr ? options->defaultIndent : 47;
}

QString ShortDate() { return QLocale().toString(QDate::currentDate(), QLocale::ShortFormat); }
QString ShortTime() { return QLocale().toString(QTime::currentTime(), QLocale::ShortFormat); }

int DefaultDateTimeKind() {
  Options* options = GetOptions();
  return options != nullptr ? options->defaultDateTimeFormat : 0;
}

// Gives an empty string both for args of another kind and for an empty value, so callers treat the
// two alike, as having no argument.
QString StringArg(CommandArgs* args) {
  StringCommandArgs* value = AsStringCommandArgs(args);
  return value != nullptr ? value->GetValue() : QString();
}

// Applies only what the person changed. The present formatting is read for every property, shown
// in the dialog, and compared with what comes back. If the size goes from 10 to 12 and nothing
// else is touched, all the rest is common to both and drops out, so just the size is applied.
void FormatFont(C& c) {
  FontFormatting shown;
  shown.AddAllProperties();
  c.Adaptor().GetFontFormatting(shown);
  KestrinCore::DestroyingPtr<KestrinCore::CharacterFormatting> start(CreateCharacterFormatting());
  ToCharacterFormatting(shown, *start);
  // A colour the editor knows as none is the automatic one: the dialog shows it as such (not as
  // mixed) and, left so, it equals the start and is not written.
  if (shown.HasProperty(FontProperty::Color) && shown.GetColor().IsNone())
    start->SetColor(*GetDefaultColor());
  if (shown.HasProperty(FontProperty::BackgroundColor) && shown.GetBackgroundColor().IsNone())
    start->SetBackgroundColor(*GetDefaultColor());
  std::unique_ptr<CharacterFormattingDialog> dialog = CreateCharacterFormattingDialog();
  dialog->SetFormatting(*start);
  if (!dialog->Execute()) return;
  KestrinCore::DestroyingPtr<KestrinCore::CharacterFormatting> changed(
      dialog->GetFormatting().Clone());
  RemoveCommonCharacterFormatting(changed.get(), start.get());
  FontFormatting result;
  ToFontFormatting(*changed, result);
  // OK without a change leaves no property, and then the page is not touched.
  if (result.HasAnyProperty()) c.Adaptor().ApplyFontFormatting(result);
}

// Pastes and then commits, and what happens to the page depends on where it fails. A refusal
// during the paste leaves the page alone, a refusal at the commit takes the paste back and tells
// the person, and any other failure at the commit takes it back and passes the exception on. Other
// exceptions from the paste itself leave this function unhandled.
void PasteWithUndo(C& c) {
  NoteFacade note = c.CurrentNote();
  std::unique_ptr<CancelableProgressIndicator> progress = NewDefaultCancelableProgressIndicator();
  // The transaction is opened before the paste so that what the paste stores in the notebook
  // belongs to it and is committed as one undoable step.
  ScopedTransaction transaction(c.Frame().GetCoreSession());
  try {
    c.Adaptor().PasteFromClipboard(note, c.NotebookFileName(), progress.get());
  } catch (const CommitException& refused) {
    // A picture the notebook refused as it was stored never reached the page: there is nothing
    // to give back, and an undo would take the person's own typing. Told beside the note as
    // below: a modal box would take the keys typed after the paste, the first of them closing it.
    ShowErrorAside(refused.Message());
    return;
  }
  try {
    transaction.CommitWithUndo(CommandIds::Common::Paste, QString());
  } catch (const CommitException& refused) {
    // The pictures the paste named are not stored (a full disk): the page gives the paste back,
    // so that it is stored whole or not at all, before the error is told. Told beside the note:
    // the keys typed after the paste go on into it, in order, and the message stays until the
    // person closes it. The keys typed meanwhile wait for the page to have given the paste back,
    // so that its undo takes the paste and not them.
    c.Adaptor().UndoAndWait();
    ShowErrorAside(refused.Message());
  } catch (...) {
    c.Adaptor().Undo();
    throw;
  }
}

// One transaction covers every format, and the single commit at the end names the step Paste,
// whichever branch ran. The dialog comes first, so a cancel opens no transaction.
void PasteSpecial(C& c) {
  PasteFormat format = PasteFormat::kNone;
  bool asIcon = false;
  if (!ShowPasteSpecialDialog(format, asIcon)) return;
  ScopedTransaction transaction(c.Frame().GetCoreSession());
  EditorClipboardImporter* importer = c.Pastes();
  NoteFacade note = c.CurrentNote();
  if ((format == PasteFormat::kHtml || format == PasteFormat::kRtf) && importer != nullptr) {
    const int skipped = format == PasteFormat::kHtml
                            ? importer->PasteHtml(c.Adaptor(), note, c.NotebookFileName())
                            : importer->PasteRtf(c.Adaptor(), note, c.NotebookFileName());
    if (skipped > 0) ReportLargeImagesSkipped(*c.Frame().GetEntityManager(), skipped);
  } else if (format == PasteFormat::kText) {
    c.Adaptor().PasteText(0);
  } else if (format == PasteFormat::kPlainText) {
    c.Adaptor().PasteText(1);
  } else if ((format == PasteFormat::kBitmap || format == PasteFormat::kDib) &&
             importer != nullptr) {
    if (importer->PastePicture(c.Adaptor(), note) > 0)
      ReportLargeImagesSkipped(*c.Frame().GetEntityManager(), 1);
  } else {
    // Reached for the remaining formats, and also for HTML, RTF and pictures when no importer was
    // supplied. The ordinary Paste command is run by its id with empty args.
    CommandArgs empty;
    ExecuteCommand(CommandIds::Common::Paste, &empty);
  }
  transaction.CommitWithUndo(CommandIds::Common::Paste, QString());
}

// Lets InsertFileLinks write into the page without knowing the adaptor. It keeps a reference, so
// it must not outlive the adaptor; PasteFiles makes it as a local for one call.
class AdaptorLinkTarget : public LinkInsertionTarget {
 public:
  explicit AdaptorLinkTarget(RichEditorAdaptor& adaptor) : adaptor_(adaptor) {}
  void InsertLink(const QString& caption, const QString& target) override {
    adaptor_.InsertLink(caption, target);
  }
  void InsertHtml(const QByteArray& html) override {
    adaptor_.InsertHtml(html, QString(), QString(), nullptr);
  }

 private:
  RichEditorAdaptor& adaptor_;
};

// Picks a file, checks the memory for it and then inserts it either through the importer or as
// text. The folder is remembered as soon as a file is picked, so a file refused for memory still
// sets where the next dialog starts.
void InsertFile(C& c) {
  Options* options = GetOptions();
  if (lastInsertFileFolder.isEmpty() && options != nullptr)
    lastInsertFileFolder = options->GetResolvedFileLocation(3);
  const QString path =
      SelectFileToInsert(LoadResString(Reconst::InsertFileDialogCaption),
                         LoadResString(Reconst::InsertTextFileFilter), lastInsertFileFolder);
  if (path.isEmpty()) return;
  lastInsertFileFolder = QFileInfo(path).absolutePath();
  NoteFacade note = c.CurrentNote();
  if (!HasMemoryForFile(c.Imports(), note, path, true)) {
    ReportFilesSkippedLowMemory({path});
    return;
  }
  const std::optional<DocumentFileKind> kind = ClassifyInsertedFile(path);
  EditorFileImporter* fileImporter = c.Files();
  // Both conditions lead to plain insertion: a file of no known document kind, and any file at all
  // when there is no importer. Past this test the kind has a value, which the dereference below
  // needs.
  if (!kind || fileImporter == nullptr) {
    c.Adaptor().InsertTextFile(path);
    return;
  }
  const int skipped =
      fileImporter->InsertDocumentFile(c.Adaptor(), note, c.NotebookFileName(), path, *kind);
  if (skipped > 0) ReportLargeImagesSkipped(*c.Frame().GetEntityManager(), skipped);
}

// Without an importer the editor inserts the file itself. With one, the result decides the report:
// too big and failed are told to the person, and any other result ends without a message.
void InsertPicture(C& c) {
  const QString path = SelectPictureFilesToInsert();
  if (path.isEmpty()) return;
  EditorFileImporter* fileImporter = c.Files();
  if (fileImporter == nullptr) {
    c.Adaptor().InsertPictureFromFile(path);
    return;
  }
  const NoteFacade note = c.CurrentNote();
  const PictureImportResult result = fileImporter->InsertPictureFile(c.Adaptor(), note, path);
  if (result == PictureImportResult::kTooBig) {
    ReportFileTooBig(*c.Frame().GetEntityManager(), AttachStatus::kTooBigWithContent);
  } else if (result == PictureImportResult::kFailed) {
    // An unreadable picture would otherwise insert nothing without a word.
    ReportFilesSkipped({path});
  }
}

// The page holds the snippet's code, so the work can take two calls. With the caret in a snippet
// and no argument, the page is asked to edit it; with a selection and no argument, the page is
// asked to start from that selection. Either way this call ends there, and the page hands the code
// back as the argument. With neither, the dialog opens for a new snippet straight away.
void InsertCodeSnippet(C& c, CommandArgs* args) {
  const QString argument = StringArg(args);
  if (argument.isEmpty() && c.At(CaretContext::CodeSnippet)) {
    c.Adaptor().EditCodeSnippet();
    return;
  }
  if (argument.isEmpty() && c.Adaptor().HasSelection()) {
    c.Adaptor().InitInsertCodeSnippetFromSelection();
    return;
  }
  Options* options = GetOptions();
  const QString last = options != nullptr ? options->lastCodeSnippetLanguage : QString();
  // The page also hands back a selection to make a new snippet of: only a snippet at the caret
  // is edited.
  const bool editing = !argument.isEmpty() && c.At(CaretContext::CodeSnippet);
  TCodeSnippetDialog dialog;
  if (options != nullptr) dialog.SetTabWidth(options->GetEditorTabWidth());
  if (!editing) {
    dialog.SetLanguage(last.isEmpty() ? QStringLiteral("none") : last);
    dialog.SetCode(argument.isEmpty() ? c.Adaptor().GetSelectedText() : argument);
  } else {
    dialog.setWindowTitle(LoadResString(Reconst::EditCodeSnippetDialogCaption));
    // The language falls back in steps: the snippet's own, then the last one used, then "none". A
    // snippet without a language opens as "cpp" when the last one used was "cpp".
    QString language = c.Adaptor().GetCodeSnippetLanguage();
    if (language.isEmpty()) language = last;
    dialog.SetLanguage(language.isEmpty() ? QStringLiteral("none") : language);
    dialog.SetCode(argument);
  }
  if (dialog.exec() != QDialog::Accepted) return;
  const QString language = dialog.GetLanguage();
  // Only a new snippet changes the remembered language; editing an old one in another language
  // does not alter what the next new snippet starts with.
  if (!editing && options != nullptr) options->lastCodeSnippetLanguage = language;
  c.Adaptor().InsertOrUpdateCodeSnippet(language, dialog.GetCode());
}

// Works in two steps like InsertCodeSnippet: without an argument the page is asked to export the
// snippet at the caret, and with the code as argument the file is chosen and written.
void ExportCodeSnippet(C& c, CommandArgs* args) {
  const QString code = StringArg(args);
  if (code.isEmpty() && c.At(CaretContext::CodeSnippet)) {
    c.Adaptor().ExportCodeSnippet();
    return;
  }
  const QString language = c.Adaptor().GetCodeSnippetLanguage();
  const QString name = CodeSnippetLanguageName(language);
  const QString masks = CodeSnippetLanguageMasks(language);
  const QString filter = name.isEmpty() || masks.isEmpty() ? QStringLiteral("All Files (*.*)|*.*")
                                                           : FormatFileFilter(name, masks);
  const QString path = SelectCodeSnippetFileToSave(filter, CodeSnippetLanguageExtension(language));
  if (path.isEmpty()) return;
  QFile file(path);
  // Opening for writing empties an existing file. The code is stored as UTF-8, and write gives -1
  // on failure; a failed open skips the write and ends in the same error, which names the path.
  if (!file.open(QIODevice::WriteOnly) || file.write(code.toUtf8()) < 0)
    throw std::runtime_error(
        FormatText(LoadResString(ResStringRec{&kProgramModule, 64700}), {path}).toStdString());
}

// A local static, created at the first use and kept until the program ends, shared by all notes
// and editors. It knows the names made by CopyParagraphLink in this run.
std::set<QString>& IssuedBookmarks() {
  static std::set<QString> names;
  return names;
}

// Uses the bookmark at the caret if there is one, so copying the same paragraph twice gives the
// same bookmark. Otherwise a new name is made, recorded and put into the page before the link that
// points to it is built.
void CopyParagraphLink(C& c) {
  QString bookmark = c.Adaptor().GetCurrentBookmark();
  if (bookmark.isEmpty()) {
    bookmark =
        MakeBookmarkName([](const QString& name) { return IssuedBookmarks().count(name) != 0; });
    IssuedBookmarks().insert(bookmark);
    c.Adaptor().InsertBookmark(bookmark);
  }
  const QString link =
      CreateAppLinkText(c.NotebookFileName(), c.Frame().GetShownNoteId(), bookmark, QString());
  KestrinCore::EntityManager* manager = c.Frame().GetEntityManager();
  CopyLinkToClipboard(link, manager != nullptr ? c.CurrentNote().GetTitle() : QString());
}

// A link to a note of a view in this window opens the note page on that note; false when the
// link names a paragraph or the note has no row there, and the address is shown as text.
bool ShowLinkedNote(C& c, THyperlinkDialog& dialog, const QString& link) {
  const AutoAppLink parsed(link);
  if (!parsed->HasNoteId() || parsed->HasParagraphId()) return false;
  View* view = FindAppLinkView(c.Frame().GetView(), link);
  ViewFrameCore* frame = view != nullptr ? view->GetFrameCore() : nullptr;
  TreeList* list = frame != nullptr ? frame->GetTreeList(frame->GetActiveListKind()) : nullptr;
  // Up to here the dialog is unchanged. Below, its page and section are already switched, so when
  // the last test returns false the caller still fills in the link as text.
  if (list == nullptr) return false;
  dialog.SetPage(THyperlinkDialog::kNotePage);
  dialog.SelectSection(view->GetId());
  // The node is found in the view's own list and carried over to the dialog's tree by its absolute
  // index: a node at index 5 in the list is looked up as index 5 in the tree. This needs both to
  // hold the same rows in the same order, which is why the section is selected first.
  TreeListNode* node = FindNodeForNote(*list, parsed->GetNoteId());
  TreeList* tree = dialog.GetLinkTree();
  TreeListNode* shown = node != nullptr ? tree->GetAbsoluteItem(node->GetAbsoluteIndex()) : nullptr;
  if (shown == nullptr) return false;
  tree->SetFocusedNode(shown);
  return true;
}

// Fills the dialog for a new link or from the link at the caret, and writes the result back with
// one call for both cases. Args that carry no string mean the caption cannot be given: it is
// locked in the dialog and an empty one is passed on.
void InsertLinkInternal(C& c, CommandArgs* args) {
  StringCommandArgs* text = AsStringCommandArgs(args);
  THyperlinkDialog dialog;
  dialog.SetNotebookFileName(c.NotebookFileName());
  FillWindowViewsComboBox(*dialog.GetSectionEdit());
  if (Options* options = GetOptions()) {
    dialog.SetRecentLinks(options->recentLinks);
    dialog.SetRecentAddresses(options->recentAddresses);
  }
  if (text == nullptr) dialog.LockCaption();
  const QString link = c.Adaptor().GetCurrentLink();
  if (link.isEmpty()) {
    dialog.SetPage(lastLinkPage);
    if (text != nullptr) dialog.SetCaption(text->GetValue());
  } else {
    if (text != nullptr) dialog.SetCaption(c.Adaptor().GetCurrentLinkCaption());
    // Mail links come first, then links to a note in this window, and everything else is shown as
    // text. The short circuit matters: ShowLinkedNote runs only for a valid app link, and its
    // false result sends the link on to SetLinkText. File URLs are turned into paths for display.
    if (link.startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive))
      dialog.SetMailLink(link);
    else if (!IsValidAppLink(link) || !ShowLinkedNote(c, dialog, link))
      dialog.SetLinkText(IsFileUrl(link) ? FileUrlToPath(link) : link);
  }
  if (dialog.exec() != QDialog::Accepted) return;
  lastLinkPage = dialog.GetPage();
  const QString caption = text != nullptr ? dialog.GetCaption().trimmed() : QString();
  c.Adaptor().InsertOrUpdateLink(caption, dialog.GetLink());
}

void CopyLink(C& c) {
  QString link = c.Adaptor().GetCurrentLink();
  if (IsValidAppLink(link)) link = ResolveAppLinkText(link, c.NotebookFileName());
  QApplication::clipboard()->setText(link);
}

// The note's line spacing when its "Normal" style sets none.
constexpr float kDefaultLineSpacing = 1.3f;

// Turns a style's name into its identifier. A missing manager, repository or style each give an
// empty string, which the ApplyStyle command takes as nothing to apply.
QString FindTextStyleId(KestrinCore::EntityManager* manager, const QString& name) {
  KestrinCore::TextStyleRepository* styles =
      manager != nullptr ? manager->GetTextStyleRepository() : nullptr;
  if (styles == nullptr) return QString();
  const KestrinCore::TextStyle* style = styles->FindByName(*ToCoreString(name));
  return style != nullptr ? ToUnicodeString(style->GetIdentifier()) : QString();
}

// The line spacing, in lines, that the notebook's "Normal" style gives a paragraph.
float DefaultLineSpacing(KestrinCore::EntityManager* manager) {
  KestrinCore::TextStyleRepository* styles =
      manager != nullptr ? manager->GetTextStyleRepository() : nullptr;
  KestrinCore::TextStyleService* service =
      manager != nullptr ? manager->GetTextStyleService() : nullptr;
  if (styles == nullptr || service == nullptr) return kDefaultLineSpacing;
  const KestrinCore::TextStyle* normal =
      styles->FindByIdentifier(*ToCoreString(QStringLiteral("normal")));
  if (normal == nullptr) return kDefaultLineSpacing;
  // The service hands over an object that is freed on return; only the number leaves the function.
  // A missing object or a null line height falls back to 1.3 lines.
  const KestrinCore::DestroyingPtr<KestrinCore::ParagraphFormatting> formatting(
      service->CascadedParagraphFormattingFrom(*normal));
  if (!formatting || formatting->GetLineHeight().IsNull()) return kDefaultLineSpacing;
  return formatting->GetLineHeight().GetValue();
}

// A picture the notebook holds is written from its stored bytes; any other one the editor
// writes itself.
void SavePicture(C& c) {
  const QString ext = c.Adaptor().GetPictureFileExt();
  if (ext.isEmpty()) return;
  const QString path = SelectPictureFileToSave(ext, QString());
  if (path.isEmpty()) return;
  KestrinCore::EntityManager* manager = c.Frame().GetEntityManager();
  // The lookup uses the picture's file name as the page gives it. Null, for no manager or no such
  // resource, sends the work to the editor below.
  KestrinCore::Resource* stored =
      manager != nullptr ? FindResourceByUrl(*manager, c.Adaptor().GetPictureFileName()) : nullptr;
  if (stored != nullptr)
    SaveResourceToFile(*stored, path);
  else
    c.Adaptor().SaveCurrentPictureTo(path);
}

// A command id with the factory for its command. The table is shared, so it keeps factories and
// not commands: each editor needs objects bound to its own frame.
struct Entry {
  std::string id;
  std::function<std::unique_ptr<C>(TextEditor*, ViewFrameCore*)> make;
};

std::unique_ptr<C> Make(TextEditor* e, ViewFrameCore* f, C::Test enabled, C::Body body) {
  return std::make_unique<C>(e, f, std::move(enabled), std::move(body));
}

template <typename Configure>
std::unique_ptr<C> MakeWith(TextEditor* e, ViewFrameCore* f, C::Test enabled, C::Body body,
                            Configure configure) {
  auto command = Make(e, f, std::move(enabled), std::move(body));
  configure(*command);
  return command;
}

// CALL is pasted behind the adaptor inside the body, so its arguments are worked out each time the
// command runs. InsertText(ShortTime()) therefore inserts the time of the run and not of the
// registration.
#define SIMPLE(ID, TEST, CALL)                                               \
  {                                                                          \
    ID, [](TextEditor* e, ViewFrameCore* f) {                                \
      return Make(e, f, TEST, [](C& c, CommandArgs*) { c.Adaptor().CALL; }); \
    }                                                                        \
  }
// The toggle and the checked state both use FontStyleActive, so a button shown as pressed is one
// whose next run turns the style off.
#define STYLE(ID, STYLE_VALUE)                                                             \
  {                                                                                        \
    ID, [](TextEditor* e, ViewFrameCore* f) {                                              \
      return MakeWith(                                                                     \
          e, f, Editable, [](C& c, CommandArgs*) { ToggleFontStyle(c, STYLE_VALUE); },     \
          [](C& c) {                                                                       \
            c.Checked([](C& x, CommandArgs*) { return FontStyleActive(x, STYLE_VALUE); }); \
          });                                                                              \
    }                                                                                      \
  }
// VALUE is the command's alignment and OFF the one set when it is already active. For the centre
// command, with 2 and 1, a paragraph with alignment 1 gets 2, and running the command again finds
// 2 and sets 1.
#define ALIGN(ID, VALUE, OFF)                                                                  \
  {                                                                                            \
    ID, [](TextEditor* e, ViewFrameCore* f) {                                                  \
      return MakeWith(                                                                         \
          e, f, Editable,                                                                      \
          [](C& c, CommandArgs*) { SetAlignment(c, HasAlignment(c, VALUE) ? OFF : VALUE); },   \
          [](C& c) { c.Checked([](C& x, CommandArgs*) { return HasAlignment(x, VALUE); }); }); \
    }                                                                                          \
  }
#define CELLS(ID, VALUE)                                                                          \
  {                                                                                               \
    ID, [](TextEditor* e, ViewFrameCore* f) {                                                     \
      return MakeWith(                                                                            \
          e, f, TableEditing,                                                                     \
          [](C& c, CommandArgs*) { c.Adaptor().SetCellsVerticalAlignment(VALUE); },               \
          [](C& c) {                                                                              \
            c.Checked(                                                                            \
                [](C& x, CommandArgs*) { return x.Adaptor().HasCellsVerticalAlignment(VALUE); }); \
          });                                                                                     \
    }                                                                                             \
  }
// The preprocessor splits macro arguments at commas outside parentheses, and braces give no cover.
// A body passed here or to CONFIGURED must therefore keep such commas out: int a = 1, b = 2;
// directly in the braces would break the expansion.
#define CUSTOM(ID, TEST, BODY)                                                 \
  {                                                                            \
    ID, [](TextEditor* e, ViewFrameCore* f) { return Make(e, f, TEST, BODY); } \
  }
#define CONFIGURED(ID, TEST, BODY, CONFIGURE)                                                 \
  {                                                                                           \
    ID, [](TextEditor* e, ViewFrameCore* f) { return MakeWith(e, f, TEST, BODY, CONFIGURE); } \
  }

// The commands in the order they register, by name; the table is cut into runs of the alphabet
// only to keep each function short.
void AddCommandsAToC(std::vector<Entry>& entries) {
  // The insert copies from an initializer list, so an entry has to be copyable; the factories are,
  // as their lambdas capture nothing. What a test or body needs reaches it through the command and
  // the args.
  entries.insert(
      entries.end(),
      {
          CUSTOM(CommandIds::Misc::AddToDictionary, Always,
                 [](C& c, CommandArgs*) {
                   const QString word = c.Frame().GetMisspelledWord();
                   if (!word.isEmpty()) c.Adaptor().AddWordToDictionary(word);
                 }),
          CELLS(CommandIds::Table::AlignCellsBottom, kCellAlignBottom),
          CELLS(CommandIds::Table::AlignCellsMiddle, kCellAlignMiddle),
          CELLS(CommandIds::Table::AlignCellsTop, kCellAlignTop),
          CONFIGURED(
              CommandIds::Formatting::ApplyBackColor, Editable,
              [](C& c, CommandArgs* args) {
                if (ColorCommandArgs* color = AsColorCommandArgs(args)) {
                  FontFormatting formatting;
                  formatting.SetBackgroundColor(color->GetValue());
                  c.Adaptor().ApplyFontFormatting(formatting);
                }
              },
              [](C& c) {
                // Checked is asked with a colour, so one command can answer for many: it is
                // checked for the colour the page reports as current and unchecked for the others,
                // and also when no colour is given.
                c.Checked([](C& x, CommandArgs* args) {
                  ColorCommandArgs* color = AsColorCommandArgs(args);
                  return color != nullptr &&
                         x.Adaptor().IsCurrentBackgroundColor(color->GetValue());
                });
              }),
          CUSTOM(CommandIds::Table::ApplyCellColor, TableEditing,
                 [](C& c, CommandArgs* args) {
                   if (ColorCommandArgs* color = AsColorCommandArgs(args))
                     c.Adaptor().SetCellsColor(color->GetValue());
                 }),
          CUSTOM(CommandIds::Formatting::ApplyFontName, Editable,
                 [](C& c, CommandArgs* args) {
                   const QString name = StringArg(args);
                   if (name.isEmpty()) return;
                   FontFormatting formatting;
                   formatting.SetName(name);
                   c.Adaptor().ApplyFontFormatting(formatting);
                 }),
          CUSTOM(CommandIds::Formatting::ApplyFontSize, Editable,
                 [](C& c, CommandArgs* args) {
                   IntegerCommandArgs* size = AsIntegerCommandArgs(args);
                   if (size == nullptr || size->GetValue() <= 0) return;
                   FontFormatting formatting;
                   formatting.SetSize(size->GetValue());
                   c.Adaptor().ApplyFontFormatting(formatting);
                 }),
          CONFIGURED(
              CommandIds::Formatting::ApplyFrontColor, Editable,
              [](C& c, CommandArgs* args) {
                if (ColorCommandArgs* color = AsColorCommandArgs(args)) {
                  FontFormatting formatting;
                  formatting.SetColor(color->GetValue());
                  c.Adaptor().ApplyFontFormatting(formatting);
                }
              },
              [](C& c) {
                c.Checked([](C& x, CommandArgs* args) {
                  ColorCommandArgs* color = AsColorCommandArgs(args);
                  // The none colour is refused before the page is asked, so no entry for it shows
                  // as checked. The background command has no such test and asks the page about
                  // none as well.
                  return color != nullptr && !color->GetValue().IsNone() &&
                         x.Adaptor().IsCurrentColor(color->GetValue());
                });
              }),
          CUSTOM(CommandIds::Formatting::ApplyStyle, Editable,
                 [](C& c, CommandArgs* args) {
                   const QString name = StringArg(args);
                   if (name.isEmpty()) return;
                   // The argument is the style's name, but the formatter is given the identifier.
                   // An unknown name gives an empty id and the command ends without a change, as
                   // it does when the editor has no style formatter.
                   const QString id = FindTextStyleId(c.Frame().GetEntityManager(), name);
                   if (!id.isEmpty() && c.GetTextEditor()->GetStyleFormatter() != nullptr)
                     c.GetTextEditor()->GetStyleFormatter()->ApplyStyle(id);
                 }),
          SIMPLE(CommandIds::Formatting::Clear, Editable, ClearFormatting()),
          CONFIGURED(
              CommandIds::Misc::ConvertCodeSnippetToText,
              [](C& c, CommandArgs*) { return c.IsEditable() && c.At(CaretContext::CodeSnippet); },
              [](C& c, CommandArgs*) { c.Adaptor().ConvertCodeSnippetToText(); },
              [](C& c) { c.VisibleWhenEnabled(); }),
          SIMPLE(
              CommandIds::Common::Copy,
              [](C& c, CommandArgs*) { return c.Adaptor().HasSelection(); }, Copy()),
          CONFIGURED(
              CommandIds::Link::CopyLink, [](C& c, CommandArgs*) { return c.IsOnLink(); },
              [](C& c, CommandArgs*) { CopyLink(c); }, [](C& c) { c.VisibleWhenEnabled(); }),
          CUSTOM(CommandIds::Link::CopyParagraphLink, Editable,
                 [](C& c, CommandArgs*) { CopyParagraphLink(c); }),
          SIMPLE(
              CommandIds::Common::Cut, [](C& c, CommandArgs*) { return c.Adaptor().CanCut(); },
              Cut()),
      });
}

void AddCommandsDToI(std::vector<Entry>& entries) {
  entries.insert(
      entries.end(),
      {
          SIMPLE(
              CommandIds::Formatting::DecreaseIndent,
              [](C& c, CommandArgs*) { return c.IsEditable() && !c.IsInTable(); },
              DecreaseIndent(DefaultIndent())),
          SIMPLE(
              CommandIds::Common::Delete,
              [](C& c, CommandArgs*) { return c.Adaptor().CanDelete(); }, DeleteSelection()),
          SIMPLE(CommandIds::Table::DeleteTable, TableEditing, DeleteTable()),
          SIMPLE(CommandIds::Table::DeleteTableColumns, TableEditing, DeleteTableColumns()),
          SIMPLE(CommandIds::Table::DeleteTableRows, TableEditing, DeleteTableRows()),
          CONFIGURED(
              CommandIds::Misc::ExportCodeSnippet,
              [](C& c, CommandArgs*) {
                // The order counts: a list must exist before its selection is examined. The
                // selection must be a single focused one and the caret must be in a snippet. As
                // the command is visible when enabled, failing any of these hides it.
                TreeList* list = c.Frame().GetTreeList(c.Frame().GetActiveListKind());
                return list != nullptr && IsSingleFocusedSelection(*list) &&
                       c.At(CaretContext::CodeSnippet);
              },
              [](C& c, CommandArgs* args) { ExportCodeSnippet(c, args); },
              [](C& c) { c.VisibleWhenEnabled(); }),
          CUSTOM(CommandIds::Formatting::FormatFont, Editable,
                 [](C& c, CommandArgs*) { FormatFont(c); }),
          CUSTOM(CommandIds::Formatting::FormatParagraph, Editable,
                 [](C& c, CommandArgs*) {
                   // The same object goes into the dialog with the present values and comes back
                   // with the new ones; it is applied only when the dialog returns true.
                   ParagraphFormatting formatting;
                   c.Adaptor().GetParagraphFormatting(formatting);
                   if (ShowParagraphDialog(formatting,
                                           DefaultLineSpacing(c.Frame().GetEntityManager())))
                     c.Adaptor().ApplyParagraphFormatting(formatting);
                 }),
          SIMPLE(
              CommandIds::Formatting::IncreaseIndent,
              [](C& c, CommandArgs*) { return c.IsEditable() && !c.IsInTable(); },
              IncreaseIndent(DefaultIndent())),
          SIMPLE(CommandIds::Insert::Checkbox, Editable, InsertCheckbox()),
          CONFIGURED(
              CommandIds::Insert::CodeSnippet, Editable,
              [](C& c, CommandArgs* args) { InsertCodeSnippet(c, args); },
              [](C& c) {
                // The caption is worked out at each request, so it follows the caret. In a note
                // that cannot be edited it keeps the insert wording even with the caret in a
                // snippet.
                c.WithCaption([](C& x) {
                  return LoadResString(x.IsEditable() && x.At(CaretContext::CodeSnippet)
                                           ? Reconst::EditCodeSnippetCommandCaption
                                           : Reconst::InsertCodeSnippetCommandCaption);
                });
              }),
          SIMPLE(CommandIds::Table::InsertColumnsLeft, TableEditing, InsertColumnsLeft()),
          SIMPLE(CommandIds::Table::InsertColumnsRight, TableEditing, InsertColumnsRight()),
          SIMPLE(CommandIds::Insert::Date, Editable, InsertText(ShortDate())),
          SIMPLE(CommandIds::Insert::DateTime, Editable,
                 InsertText(FormatDateTimeByKind(DefaultDateTimeKind(), DateTime::Now()))),
          CUSTOM(CommandIds::Insert::DateTimeDialog, Editable,
                 [](C& c, CommandArgs*) {
                   QString text;
                   if (ShowDateAndTimeDialog(text)) c.Adaptor().InsertText(text);
                 }),
          CUSTOM(CommandIds::Insert::File, Editable, [](C& c, CommandArgs*) { InsertFile(c); }),
          SIMPLE(CommandIds::Insert::HorizontalLine, Editable, InsertHorizontalLine()),
          CONFIGURED(
              CommandIds::Link::InsertLink, Editable,
              [](C& c, CommandArgs*) { c.Adaptor().InitLinkInsert(); },
              [](C& c) {
                c.WithCaption([](C& x) {
                  return LoadResString(x.IsEditable() && x.IsOnLink()
                                           ? Reconst::EditLinkCommandCaption
                                           : Reconst::InsertLinkCommandCaption);
                });
              }),
          CUSTOM(CommandIds::Link::InsertLinkInternal, Editable,
                 [](C& c, CommandArgs* args) { InsertLinkInternal(c, args); }),
          CUSTOM(CommandIds::Insert::Picture, Editable,
                 [](C& c, CommandArgs*) { InsertPicture(c); }),
          SIMPLE(CommandIds::Table::InsertRowsAbove, TableEditing, InsertRowsAbove()),
          SIMPLE(CommandIds::Table::InsertRowsBelow, TableEditing, InsertRowsBelow()),
          CUSTOM(
              CommandIds::Insert::Symbol,
              [](C& c, CommandArgs*) { return c.IsEditable() && c.Symbols() != nullptr; },
              [](C& c, CommandArgs*) {
                // The enabled test has made sure of a picker, so it is used without a check here.
                // An empty symbol means the person chose none.
                const QString symbol = c.Symbols()->PickSymbol(QApplication::activeWindow());
                if (!symbol.isEmpty()) c.Adaptor().InsertText(symbol);
              }),
          CUSTOM(CommandIds::Insert::Table, Editable,
                 [](C& c, CommandArgs*) {
                   // The dialog is a local, so its values can still be read after exec returns.
                   // The width is passed on with auto fit as well; the flag tells the editor which
                   // rule holds. InsertTable takes the rows before the columns.
                   TInsertTableDialog dialog;
                   if (dialog.exec() != QDialog::Accepted) return;
                   const int width = dialog.GetColumnWidth();
                   const bool autoFit = dialog.IsAutoFitToWindow();
                   const int columns = dialog.GetColumns();
                   const int rows = dialog.GetRows();
                   c.Adaptor().InsertTable(rows, columns, autoFit, width);
                 }),
          SIMPLE(CommandIds::Insert::Time, Editable, InsertText(ShortTime())),
      });
}

void AddCommandsMToR(std::vector<Entry>& entries) {
  entries.insert(
      entries.end(),
      {
          SIMPLE(
              CommandIds::Table::MergeCells,
              [](C& c, CommandArgs*) { return c.IsTableEditing() && c.Adaptor().CanMergeCells(); },
              MergeCells()),
          CONFIGURED(
              CommandIds::Link::OpenLink, [](C& c, CommandArgs*) { return c.IsOnLink(); },
              [](C& c, CommandArgs*) {
                // The link is read before pending edits are committed and before anything is
                // opened, so the target is the one the caret was on when the command ran.
                const QString link = c.Adaptor().GetCurrentLink();
                c.Frame().CommitPendingEdits();
                OpenLinkTarget(c.Frame(), link, c.Frame().GetLauncher());
              },
              [](C& c) { c.VisibleWhenEnabled(); }),
          CUSTOM(
              CommandIds::Common::Paste, [](C& c, CommandArgs*) { return c.Adaptor().CanPaste(); },
              [](C& c, CommandArgs*) { PasteWithUndo(c); }),
          CUSTOM(
              CommandIds::Misc::PasteFiles,
              [](C&, CommandArgs* args) {
                StringsCommandArgs* files = AsStringsCommandArgs(args);
                return files != nullptr && !files->GetValues().isEmpty();
              },
              [](C& c, CommandArgs* args) {
                StringsCommandArgs* files = AsStringsCommandArgs(args);
                if (files == nullptr) return;
                AdaptorLinkTarget target(c.Adaptor());
                Options* options = GetOptions();
                InsertFileLinks(target, files->GetValues(),
                                options != nullptr && options->relativeLinks,
                                QFileInfo(c.NotebookFileName()).absolutePath());
              }),
          CUSTOM(
              CommandIds::Misc::PasteSpecial,
              [](C& c, CommandArgs*) { return c.Adaptor().CanPaste(); },
              [](C& c, CommandArgs*) { PasteSpecial(c); }),
          SIMPLE(
              CommandIds::Misc::PasteText,
              [](C& c, CommandArgs*) { return c.Adaptor().CanPaste(); }, PasteText(1)),
          CONFIGURED(
              CommandIds::Common::Redo, [](C& c, CommandArgs*) { return c.Adaptor().CanRedo(); },
              [](C& c, CommandArgs*) { c.Adaptor().Redo(); },
              [](C& c) { c.WithCaption([](C& x) { return x.Adaptor().GetRedoCaption(); }); }),
          CONFIGURED(
              CommandIds::Link::RemoveBookmark,
              [](C& c, CommandArgs*) { return c.IsEditable() && c.At(CaretContext::Bookmark); },
              [](C& c, CommandArgs*) { c.Adaptor().RemoveCurrentBookmark(); },
              [](C& c) { c.VisibleWhenEnabled(); }),
          CONFIGURED(
              CommandIds::Link::RemoveLink,
              [](C& c, CommandArgs*) { return c.IsEditable() && c.IsOnLink(); },
              [](C& c, CommandArgs*) { c.Adaptor().RemoveCurrentLink(); },
              [](C& c) { c.VisibleWhenEnabled(); }),
          CUSTOM(CommandIds::Misc::ReplaceMisspelling, Always,
                 [](C& c, CommandArgs* args) {
                   if (StringCommandArgs* word = AsStringCommandArgs(args))
                     c.Adaptor().ReplaceMisspelling(word->GetValue());
                 }),
          CONFIGURED(
              CommandIds::Formatting::ResetPicture,
              [](C& c, CommandArgs* args) {
                // Enabled builds on visible here: a resized picture enables the command, and one
                // that is not resized shows it disabled. The entry must not also use
                // VisibleWhenEnabled, because IsVisible would then call IsEnabled and the two
                // would call each other without end.
                return c.IsVisible(args) && c.Adaptor().IsPictureResized();
              },
              [](C& c, CommandArgs*) { c.Adaptor().ResetCurrentPicture(); },
              [](C& c) {
                c.Visible([](C& x, CommandArgs*) {
                  return x.IsEditable() && x.At(CaretContext::Picture);
                });
              }),
      });
}

void AddCommandsSToU(std::vector<Entry>& entries) {
  entries.insert(
      entries.end(),
      {
          CONFIGURED(
              CommandIds::Formatting::SavePicture,
              [](C& c, CommandArgs*) { return c.IsEditable() && c.At(CaretContext::Picture); },
              [](C& c, CommandArgs*) { SavePicture(c); }, [](C& c) { c.VisibleWhenEnabled(); }),
          SIMPLE(
              CommandIds::Common::SelectAll,
              [](C& c, CommandArgs*) { return c.Adaptor().CanSelectAll(); }, SelectAll()),
          SIMPLE(CommandIds::Table::SelectTable, InTable, SelectTable()),
          SIMPLE(CommandIds::Table::SelectTableColumn, InTable, SelectTableColumn()),
          SIMPLE(CommandIds::Table::SelectTableRow, InTable, SelectTableRow()),
          SIMPLE(CommandIds::Table::SplitCells, TableEditing, SplitCells()),
          SIMPLE(CommandIds::Table::Properties, TableEditing, ShowTableProperties()),
          CONFIGURED(
              CommandIds::Table::ToggleAutoFit, TableEditing,
              [](C& c, CommandArgs*) { c.Adaptor().ToggleTableAutoFit(); },
              [](C& c) {
                c.Checked([](C& x, CommandArgs*) { return x.Adaptor().IsTableAutoFit(); });
              }),
          STYLE(CommandIds::Formatting::ToggleBold, FontStyle::Bold),
          CONFIGURED(
              CommandIds::Formatting::ToggleBullets, Editable,
              [](C& c, CommandArgs*) {
                // Each of the two list commands removes the list only if it is of its own kind. In
                // a numbered list the bullets command calls ToggleUnorderedList instead.
                if (c.At(CaretContext::UnorderedList))
                  c.Adaptor().RemoveList();
                else
                  c.Adaptor().ToggleUnorderedList();
              },
              [](C& c) {
                c.Checked([](C& x, CommandArgs*) { return x.At(CaretContext::UnorderedList); });
              }),
          ALIGN(CommandIds::Formatting::ToggleCenterAlignment, 2, 1),
          STYLE(CommandIds::Formatting::ToggleItalic, FontStyle::Italic),
          ALIGN(CommandIds::Formatting::ToggleJustifyAlignment, 4, 1),
          // Switching left alignment off justifies the paragraph.
          ALIGN(CommandIds::Formatting::ToggleLeftAlignment, 1, 4),
          CONFIGURED(
              CommandIds::Formatting::ToggleNumberingStyle, Editable,
              [](C& c, CommandArgs*) {
                if (c.At(CaretContext::OrderedList))
                  c.Adaptor().RemoveList();
                else
                  c.Adaptor().ToggleOrderedList();
              },
              [](C& c) {
                c.Checked([](C& x, CommandArgs*) { return x.At(CaretContext::OrderedList); });
              }),
          CONFIGURED(
              CommandIds::Misc::TogglePageBreak, Editable,
              [](C& c, CommandArgs*) { c.Adaptor().TogglePageBreak(); },
              [](C& c) {
                c.WithCaption([](C& x) {
                  return LoadResString(x.At(CaretContext::PageBreak)
                                           ? Reconst::RemovePageBreakCommandCaption
                                           : Reconst::PageBreakCommandCaption);
                });
              }),
          ALIGN(CommandIds::Formatting::ToggleRightAlignment, 3, 1),
          STYLE(CommandIds::Formatting::ToggleStrikeout, FontStyle::Strikeout),
          STYLE(CommandIds::Formatting::ToggleSubscript, FontStyle::Subscript),
          STYLE(CommandIds::Formatting::ToggleSuperscript, FontStyle::Superscript),
          STYLE(CommandIds::Formatting::ToggleUnderline, FontStyle::Underline),
          CONFIGURED(
              CommandIds::Common::Undo, [](C& c, CommandArgs*) { return c.Adaptor().CanUndo(); },
              [](C& c, CommandArgs*) { c.Adaptor().Undo(); },
              [](C& c) { c.WithCaption([](C& x) { return x.Adaptor().GetUndoCaption(); }); }),
      });
}

// Built at the first call and shared by all editors. Initialisation of a local static happens
// once, even with several threads. The order of the four calls, and of the entries within them, is
// the order of registration and of the ids returned to the caller.
const std::vector<Entry>& Entries() {
  static const std::vector<Entry> entries = [] {
    std::vector<Entry> all;
    AddCommandsAToC(all);
    AddCommandsDToI(all);
    AddCommandsMToR(all);
    AddCommandsSToU(all);
    return all;
  }();
  return entries;
}

}  // namespace

// Reads the adaptor from the frame at once, so the frame must not be null and must already have
// its adaptor. Both have to live as long as the command.
InternalTextEditorCommand::InternalTextEditorCommand(TextEditor* editor, ViewFrameCore* frame)
    : TextEditorCommand(editor), adaptor_(frame->GetNoteEditorAdaptor()), frame_(frame) {}

std::unique_ptr<SymbolPicker> MakeProgramSymbolPicker() {
  class ProgramSymbolPicker final : public SymbolPicker {
   public:
    QString PickSymbol(QWidget* owner) override {
      SymbolChoice choice;
      // The namespace is needed: inside the class, the member PickSymbol hides the free function
      // of the same name. A cancel gives an empty string, for which the symbol command inserts
      // nothing.
      if (!Kestrin::PickSymbol(owner, choice)) return {};
      return QString(QChar(choice.charCode));
    }
  };
  return std::make_unique<ProgramSymbolPicker>();
}

// Decides by the first test that matches. No match gives nullopt, which InsertFile takes as a
// plain text file.
std::optional<DocumentFileKind> ClassifyInsertedFile(const QString& path) {
  // Lower case first, so PAGE.HTM counts as HTML. QFileInfo takes the part after the last dot:
  // notes.old.html gives html.
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("htm") || suffix == QLatin1String("html"))
    return DocumentFileKind::Html;
  if (IsDocxFileName(path)) return DocumentFileKind::Docx;
  if (IsRtfFile(path)) return DocumentFileKind::Rtf;
  if (IsMarkdownFileName(path)) return DocumentFileKind::Markdown;
  return std::nullopt;
}

// Draws six letters and repeats until the name is free. The call bounded(25) gives 0 to 24, so the
// letters run from A to Y and there are 25^6 = 244140625 names. An empty function accepts the
// first draw. If the function answered true for every name, the loop would not end.
QString MakeBookmarkName(const std::function<bool(const QString&)>& taken) {
  QString name;
  do {
    // Cleared for each round; otherwise a second try would add to the first and give twelve
    // letters.
    name.clear();
    for (int i = 0; i < 6; ++i)
      name += QChar(u'A' + static_cast<char16_t>(QRandomGenerator::global()->bounded(25)));
  } while (taken && taken(name));
  return name;
}

// Gives the bucket a fresh set of commands bound to this editor and frame, and returns their ids
// in table order. Ownership of each command moves to the bucket, so the parts are set before that.
std::vector<std::string> RegisterNoteEditorCommands(CommandBucket& bucket, TextEditor* editor,
                                                    ViewFrameCore* frame,
                                                    const NoteEditorCommandParts& parts) {
  std::vector<std::string> ids;
  for (const Entry& entry : Entries()) {
    std::unique_ptr<C> command = entry.make(editor, frame);
    command->UseParts(parts);
    bucket.Add(entry.id, std::move(command));
    ids.push_back(entry.id);
  }
  return ids;
}

}  // namespace Kestrin
