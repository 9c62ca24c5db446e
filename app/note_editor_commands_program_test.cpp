// The note editor's commands through the program's real start: a real window's view frame with
// a real note in the editor page, its text editor's bucket running the commands against the
// page's own reports.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <memory>
#include <optional>

#include "api/core_values.h"
#include "api/formatting.h"
#include "api/outline.h"
#include "api/paragraph_formatting.h"
#include "api/resource.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/text_style_repository.h"
#include "api/text_style_service.h"
#include "base/editor_adaptor.h"
#include "commands/main_form_collection.h"
#include "commands/main_window_role.h"
#include "commands/notebook_open.h"
#include "commands/paragraph_dialog.h"
#include "commands/paste_special_dialog.h"
#include "editor/code_snippet_dialog.h"
#include "editor/hyperlink_dialog.h"
#include "editor/insert_table_dialog.h"
#include "forms/view_frame.h"
#include "interop/core_strings.h"
#include "mainwindow/main_window.h"
#include "mainwindow/shared_main.h"
#include "mainwindow/shared_main_test_support.h"
#include "platform/tree_list.h"
#include "program_registration.h"
#include "program_test_support.h"
#include "sessions/app_link_utils.h"
#include "sessions/note_facade.h"
#include "sessions/note_list.h"
#include "sessions/open_core_sessions.h"
#include "sessions/resource_utils.h"
#include "sessions/sessions_registration.h"
#include "settings/options.h"
#include "startup/browser_test_support.h"
#include "startup/program_entry.h"
#include "startup/test_program_home.h"
#include "widgets/task_dialog_form.h"

namespace Kestrin {
// A namespace of its own: the file compiles in a batch with the folder's other tests.
namespace note_editor_commands_program_test {

// Runs one scenario inside the started program and judges it afterwards: the steps write what they
// saw into an Outcome, and RunScenario compares it with the expected values once RunRealProgram
// has returned. The steps share one note in one editor page, so a step works on the content the
// earlier ones left; the snippet step, for instance, searches for the text that the file insertion
// put there. Commands go in through the text editor's Execute, and as the page answers later,
// their effects are polled for with WaitFor. A step that can't go on returns early and leaves its
// fields at their initial values.
struct Outcome {
  bool opened = false;
  int commands = 0;
  bool boldChecked = false;
  QString boldHtml;
  // Pairs of a command id and whether that command became checked in time, in the order of the
  // toggles. An id can appear twice, as left alignment does, and is printed when its check fails.
  std::vector<std::pair<std::string, bool>> checks;
  QString alignedHtml;
  bool bulletsChecked = false;
  bool bulletsRemoved = false;
  int tableCells = 0;
  // Starts as true because the expected value is false: a run that ends before the table step then
  // fails here instead of passing unnoticed. The same holds for mergeInTable and plainBoldEnabled.
  bool indentInTable = true;
  bool mergeInTable = true;
  bool selectInTable = false;
  // Empty until the paragraph dialog was answered, which tells a dialog that never opened from one
  // that showed some spacing.
  std::optional<float> defaultLineSpacing;
  bool pasted = false;
  bool pasteUndone = false;
  QString beforePaste;
  QString afterUndo;
  QString plainPasted;
  QString fileDialogTitle;
  QString insertedFileContent;
  QString secondFileDialogFolder;
  QString lowMemoryMessage;
  bool bigFileLeftOut = false;
  QString fileFolder;
  // Stays at -1 if the link dialog was never answered.
  int linkPage = -1;
  bool linkNoteFocused = false;
  bool plainSelectAllEnabled = false;
  QString plainSelected;
  bool plainBoldKnown = false;
  bool plainBoldEnabled = true;
  QString boxPasted;
  QString snippetTitle;
  QString snippetCode;
  QString snippetHtml;
  QString lastSnippetLanguage;
  // Two empty arrays would compare equal, so the check also demands that this one holds bytes
  // before savedPicture is worth comparing with it.
  QByteArray storedPicture;
  QByteArray savedPicture;
};

// Scripts that count elements wrap the number in String(), so that a count arrives here as plain
// text such as "0".
QString Eval(QWebEnginePage& page, const QString& script) {
  return RunScript(page, script).toString();
}

// Selects offsets 5 to 10 of the first paragraph's first text node; in "some words here" that is
// "words", as the end offset is exclusive. It counts on the paragraph being one plain text node,
// so it has to run before bold splits the text. The closing nodeChanged() makes the editor
// announce the selection that the script set.
void SelectWord(QWebEnginePage& page) {
  RunScript(
      page,
      QStringLiteral(
          "var ed = editor.editor_; var t = ed.getBody().querySelector('p').firstChild;"
          "var r = ed.dom.createRng(); r.setStart(t, 5); r.setEnd(t, 10); ed.selection.setRng(r);"
          "ed.focus(); ed.nodeChanged();"));
}

// Gives the serialised HTML, not the live DOM, so comparisons see the markup the editor would hand
// out, without its internal helper elements.
QString Content(QWebEnginePage& page) {
  return Eval(page, QStringLiteral("editor.editor_.getContent()"));
}

// Selects the contents of the last block and collapses the range to its end, so that the next
// insertion adds to the note and replaces nothing.
void PutCaretAtEnd(QWebEnginePage& page) {
  RunScript(page, QStringLiteral(
                      "var ed = editor.editor_; ed.selection.select(ed.getBody().lastChild, true);"
                      "ed.selection.collapse(false); ed.focus(); ed.nodeChanged();"));
}

// Answers the next modal dialog of the type once the command's dialog runs.
template <typename Dialog, typename Answer>
void AnswerDialog(Answer answer) {
  // Has to be armed before the Execute that opens the dialog: a modal dialog blocks that call, and
  // its own event loop is what fires this timer. It looks once, so no turn of the event loop may
  // come between arming and Execute, or the look is spent before the dialog is there.
  QTimer::singleShot(0, [answer] {
    if (auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget())) answer(*dialog);
  });
}

// Answers the modal dialog of the type once it shows, within the time; for dialogs that open
// after a round trip through the page.
template <typename Dialog, typename Answer>
void AnswerDialogWhenShown(Answer answer, int milliseconds) {
  // Lives on the heap because it goes on ticking after this function has returned; it ends itself
  // once the dialog is found or the time is up. That is also why the answer is captured by value.
  auto* poll = new QTimer;
  poll->setInterval(50);
  auto started = std::make_shared<QElapsedTimer>();
  started->start();
  QObject::connect(poll, &QTimer::timeout, [poll, answer, started, milliseconds] {
    auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr && started->elapsed() < milliseconds) return;
    // Stopped before the answer runs, as an answer may turn the event loop and a further tick
    // would answer a second time. The timer is deleted later rather than here because this code
    // runs inside its own timeout signal.
    poll->stop();
    poll->deleteLater();
    // Null here means that the time ran out; the answer is then skipped and the caller's fields
    // stay as they were.
    if (dialog != nullptr) answer(*dialog);
  });
  poll->start();
}

// A snippet made of a selection: the command asks the page, the page hands the text back, the
// dialog opens on it, and OK puts the snippet in the chosen language into the page.
void RunSnippetFromSelection(Outcome& outcome, TextEditor& editor, QWebEngineView& browser,
                             RichEditorAdaptor& adaptor) {
  QWebEnginePage& page = *browser.page();
  // Walks the text nodes to the first one with "from the file" and selects its 13 characters, from
  // the found offset to that offset plus 13. The text comes from RunPastesAndInserts, which must
  // have run before.
  RunScript(page,
            QStringLiteral("var ed = editor.editor_; var w = "
                           "document.createTreeWalker(ed.getBody(), NodeFilter.SHOW_TEXT);"
                           "for (var t = w.nextNode(); t && t.data.indexOf('from the file') < 0; t "
                           "= w.nextNode()) {}"
                           "var r = ed.dom.createRng(); var at = t.data.indexOf('from the file');"
                           "r.setStart(t, at); r.setEnd(t, at + 13); ed.selection.setRng(r); "
                           "ed.focus(); ed.nodeChanged();"));
  // The adaptor knows the selection from the page's report, which arrives after the script has
  // returned.
  if (!WaitFor([&] { return adaptor.HasSelection(); }, 10000)) return;
  // The page's answer goes to the view, which hands it to the editor that has the focus.
  browser.window()->activateWindow();
  browser.setFocus();
  if (!WaitFor([&] { return editor.IsActive(); }, 10000)) return;
  AnswerDialogWhenShown<TCodeSnippetDialog>(
      [&outcome](TCodeSnippetDialog& dialog) {
        outcome.snippetTitle = dialog.windowTitle();
        outcome.snippetCode = dialog.GetCode();
        dialog.SetLanguage(QStringLiteral("python"));
        QTest::mouseClick(dialog.GetOkButton(), Qt::LeftButton);
      },
      20000);
  CommandArgs none;
  editor.Execute("Insert.CodeSnippet", &none);
  // The class name enters the note with the finished snippet, so finding it shows that the dialog
  // was confirmed with the language picked above.
  WaitFor([&] { return Content(page).contains(QStringLiteral("language-python")); }, 20000);
  outcome.snippetHtml = Content(page);
  if (Options* options = GetOptions())
    outcome.lastSnippetLanguage = options->lastCodeSnippetLanguage;
}

// A picture inserted from a file is stored in the notebook; saving it writes the stored bytes.
void RunSavePicture(Outcome& outcome, TextEditor& editor, QWebEnginePage& page,
                    RichEditorAdaptor& adaptor, KestrinCore::EntityManager& manager) {
  // Both the picture to insert and the saved copy go into this folder, under different names, so
  // the saved file can't be mistaken for the source.
  const QString folder = QDir::current().absoluteFilePath(QStringLiteral("pictures"));
  QDir().mkpath(folder);
  const QString source = folder + QStringLiteral("/dot.png");
  QImage image(3, 2, QImage::Format_RGB32);
  image.fill(Qt::blue);
  if (!image.save(source, "PNG")) return;
  PutCaretAtEnd(page);
  AnswerDialog<QFileDialog>([source](QFileDialog& dialog) {
    dialog.selectFile(source);
    // QFileDialog declares accept() as protected, so it is called by name through the meta-object.
    // The other file dialogs here are confirmed in the same way.
    QMetaObject::invokeMethod(&dialog, "accept");
  });
  CommandArgs none;
  editor.Execute("Insert.Picture", &none);
  if (!WaitFor([&] { return Content(page).contains(QStringLiteral("<img")); }, 10000)) return;
  // Selects the image itself, as the save command and GetPictureFileName work on the picture at
  // the caret.
  RunScript(page,
            QStringLiteral(
                "var ed = editor.editor_; ed.selection.select(ed.getBody().querySelector('img'));"
                "ed.focus(); ed.nodeChanged();"));
  // Asking for the picture's file name makes sense only after the page has reported that the caret
  // is at a picture.
  if (!WaitFor([&] { return adaptor.IsCaretAt(CaretContext::Picture); }, 10000)) return;
  KestrinCore::Resource* stored = FindResourceByUrl(manager, adaptor.GetPictureFileName());
  if (stored == nullptr) return;
  // The bytes are taken from the notebook's resource and not from dot.png, so the later comparison
  // is between what is stored and what the save command writes.
  outcome.storedPicture = OpenResourceStream(*stored)->readAll();
  const QString target = folder + QStringLiteral("/saved.png");
  AnswerDialog<QFileDialog>([target](QFileDialog& dialog) {
    dialog.selectFile(target);
    QMetaObject::invokeMethod(&dialog, "accept");
  });
  editor.Execute("Formatting.SavePicture", &none);
  // Read at once: the stored bytes are written by the command itself, not by a later answer
  // of the page.
  QFile saved(target);
  if (saved.open(QIODevice::ReadOnly)) outcome.savedPicture = saved.readAll();
}

// The paragraph dialog's default from the "Normal" style; pastes and their undo; the paste of
// plain text; a file inserted through the insert-file dialog, which then opens in its folder.
void RunPastesAndInserts(Outcome& outcome, TextEditor& editor, QWebEnginePage& page,
                         KestrinCore::EntityManager& manager) {
  CommandArgs none;
  // The line height of 1.5 is put on the "normal" style and not on the paragraph, so a dialog that
  // reports 1.5 as its default must have read it from the style.
  KestrinCore::TextStyle* normal =
      manager.GetTextStyleRepository()->FindByIdentifier(*ToCoreString(QStringLiteral("normal")));
  const KestrinCore::DestroyingPtr<KestrinCore::ParagraphFormatting> spacing(
      CreateParagraphFormatting());
  spacing->SetLineHeight(1.5f);
  manager.GetTextStyleService()->ApplyParagraphFormatting(*spacing, normal);
  AnswerDialog<TParagraphDialog>([&outcome](TParagraphDialog& dialog) {
    outcome.defaultLineSpacing = dialog.GetDefaultLineSpacing();
    // Rejected so that the dialog changes nothing in the note before the paste steps take their
    // snapshot.
    dialog.reject();
  });
  editor.Execute("Formatting.FormatParagraph", &none);

  // Offers HTML and plain text together, which leaves the choice of form to the command under
  // test. The clipboard takes ownership of the data object, so it isn't deleted here.
  auto offer = [](const QString& html, const QString& text) {
    auto* data = new QMimeData;
    data->setHtml(html);
    data->setText(text);
    QApplication::clipboard()->setMimeData(data);
  };
  PutCaretAtEnd(page);
  // The snapshot that the content after the undo must equal exactly, so it is taken after the
  // caret was moved and right before the paste.
  outcome.beforePaste = Content(page);
  offer(QStringLiteral("<p>pasted <em>twice</em> over</p>"), QStringLiteral("pasted twice over"));
  editor.Execute("Common.Paste", &none);
  outcome.pasted =
      WaitFor([&] { return Content(page).contains(QStringLiteral("<em>twice</em>")); }, 10000);
  // Undo becomes enabled with a later report of the page; running it straight after the paste
  // could come too early.
  WaitFor([&] { return editor.GetState("Common.Undo", &none).GetEnabled(); }, 10000);
  editor.Execute("Common.Undo", &none);
  outcome.pasteUndone = WaitFor(
      [&] {
        const QString html = Content(page);
        return !html.contains(QStringLiteral("pasted"));
      },
      10000);
  outcome.afterUndo = Content(page);

  PutCaretAtEnd(page);
  // The two forms differ in the bold tag alone, so bold around "plainly" in the result would show
  // that the HTML form was taken.
  offer(QStringLiteral("<p><b>plainly</b> put</p>"), QStringLiteral("plainly put"));
  AnswerDialog<TPasteSpecialDialog>([](TPasteSpecialDialog& dialog) {
    // Goes through the rows until the dialog itself reports plain text, so the test doesn't depend
    // on the order of the formats. If no row matched, the last one would stay current and be
    // accepted.
    for (int row = 0; row < dialog.FormatsList->count(); ++row) {
      dialog.FormatsList->setCurrentRow(row);
      if (dialog.GetFormat() == PasteFormat::kPlainText) break;
    }
    dialog.accept();
  });
  editor.Execute("Misc.PasteSpecial", &none);
  WaitFor([&] { return Content(page).contains(QStringLiteral("plainly")); }, 10000);
  outcome.plainPasted = Content(page);

  // A file named in capitals still takes the HTML path.
  QDir::current().mkpath(QStringLiteral("inserts"));
  outcome.fileFolder = QDir::current().absoluteFilePath(QStringLiteral("inserts"));
  const QString file = outcome.fileFolder + QStringLiteral("/Part.HTML");
  QFile html(file);
  if (!html.open(QIODevice::WriteOnly)) return;
  html.write("<html><body><p>from the file</p></body></html>");
  // Closed before the command runs, so that the buffered text is on the disk when the file is
  // read.
  html.close();
  PutCaretAtEnd(page);
  AnswerDialog<QFileDialog>([&outcome, file](QFileDialog& dialog) {
    outcome.fileDialogTitle = dialog.windowTitle();
    dialog.selectFile(file);
    QMetaObject::invokeMethod(&dialog, "accept");
  });
  editor.Execute("Insert.File", &none);
  WaitFor([&] { return Content(page).contains(QStringLiteral("from the file")); }, 10000);
  outcome.insertedFileContent = Content(page);
  AnswerDialog<QFileDialog>([&outcome](QFileDialog& dialog) {
    // The folder is read before anything is chosen, so it is the one the dialog opened with. The
    // reject then leaves the note as it is.
    outcome.secondFileDialogFolder = dialog.directory().absolutePath();
    dialog.reject();
  });
  editor.Execute("Insert.File", &none);

  // A text too large to load is left out with a word, before any of it is read (the file is
  // sparse: it takes no room on the disk).
  const QString big = outcome.fileFolder + QStringLiteral("/big.txt");
  QFile sparse(big);
  // Sets the length to 1,200,000,000 bytes without writing any.
  if (!sparse.open(QIODevice::WriteOnly) || !sparse.resize(Q_INT64_C(1200000000))) return;
  sparse.close();
  const QString beforeBig = Content(page);
  AnswerDialog<QFileDialog>([big](QFileDialog& dialog) {
    dialog.selectFile(big);
    QMetaObject::invokeMethod(&dialog, "accept");
  });
  // Two answers are armed for one command: the first confirms the file dialog, while this one
  // keeps polling past it, since the cast fails for a dialog of another type, until the message
  // box shows.
  AnswerDialogWhenShown<TTaskDialogForm>(
      [&outcome](TTaskDialogForm& box) {
        outcome.lowMemoryMessage = box.MessageLabel->text();
        box.accept();
      },
      10000);
  editor.Execute("Insert.File", &none);
  // A condition that is never true turns WaitFor into a pause of 300 ms with events running, which
  // gives a late insertion the chance to show up before the contents are compared.
  WaitFor([] { return false; }, 300);
  outcome.bigFileLeftOut = Content(page) == beforeBig;
  QFile::remove(big);
}

// The link dialog on a link to a note of this window opens on the note page with its row.
void RunLinkDialog(Outcome& outcome, TextEditor& editor, QWebEnginePage& page,
                   RichEditorAdaptor& adaptor, const QString& link) {
  CommandArgs none;
  PutCaretAtEnd(page);
  adaptor.InsertLink(QStringLiteral("this note"), link);
  WaitFor([&] { return Content(page).contains(QStringLiteral("this note")); }, 10000);
  // Puts the caret at offset 2 of the link text, inside "this note" and not at its edge. The
  // script takes the first link of the page, so no other link may stand before it.
  RunScript(page,
            QStringLiteral("var ed = editor.editor_; var a = ed.getBody().querySelector('a');"
                           "ed.selection.setCursorLocation(a.firstChild, 2); ed.nodeChanged();"));
  // The dialog opens on the link at the caret, which the adaptor knows once the page has reported
  // it.
  if (!WaitFor([&] { return !adaptor.GetCurrentLink().isEmpty(); }, 10000)) return;
  AnswerDialog<THyperlinkDialog>([&outcome](THyperlinkDialog& dialog) {
    outcome.linkPage = dialog.GetPage();
    TreeListNode* focused = dialog.GetLinkTree()->GetFocusedNode();
    // The section was given one note, so its row is expected to be the first, at index 0.
    outcome.linkNoteFocused = focused != nullptr && focused->GetAbsoluteIndex() == 0;
    dialog.reject();
  });
  editor.Execute("Link.InsertLinkInternal", &none);
}

// An edit box of the window takes the edit commands through the window; the rich ones are
// known there and disabled.
void RunPlainEditBox(Outcome& outcome, TMain& main) {
  auto* box = new QLineEdit(&main);
  box->setText(QStringLiteral("boxed text"));
  box->show();
  main.activateWindow();
  box->setFocus();
  // Activation and focus arrive with later events, so the window's commands are tried after the
  // box really has the focus.
  if (!WaitFor([&] { return QApplication::focusWidget() == box; }, 5000)) return;
  Window& window = *main.As<MainWindowRole>().GetWindow();
  CommandArgs none;
  outcome.plainSelectAllEnabled = window.GetState("Common.SelectAll", &none).GetEnabled();
  window.Execute("Common.SelectAll", &none);
  outcome.plainSelected = box->selectedText();
  // Two facts are kept apart: the command must be known to the window and yet disabled. Checking
  // the enabled state alone would not tell a disabled command from an unknown one.
  const CommandState bold = window.GetState("Formatting.ToggleBold", &none);
  outcome.plainBoldKnown = bold.IsKnown();
  outcome.plainBoldEnabled = bold.GetEnabled();
  QApplication::clipboard()->setText(QStringLiteral("replaced"));
  // Select-all has left the whole text selected, so the paste replaces it: the box then holds
  // "replaced", not "boxed textreplaced".
  window.Execute("Common.Paste", &none);
  outcome.boxPasted = box->text();
  delete box;
}

// Builds a notebook with one section and one note, shows the note in the first main window and
// runs the steps on it. FormCreate must have run before, as the first main form is taken without a
// check. The table comes after the formatting steps, which expect the note's single paragraph, and
// the pastes come before the snippet step, which needs their text.
void RunCommands(Outcome& outcome) {
  const QString file = QDir::current().filePath(QStringLiteral("Commands.knb"));
  if (!OpenOrCreateNotebookFile(file, true, QString())) return;
  CoreSession* session = GetOpenCoreSessions()->FindByFileName(file);
  KestrinCore::EntityManager& manager = *session->GetEntityManager();
  KestrinCore::Section* section =
      CreateSection(manager, GetUserRootSectionGroupId(), QStringLiteral("Notes"),
                    KestrinCore::PerspectiveType::Tree, *GetNullUuid());
  const NoteFacade note(manager.GetOutline(section->GetId())->AddTopLevelNote(), &manager);
  note.SetContentUtf8("<p>some words here</p>");
  const AutoUuid noteId(note.GetNote()->GetId());
  manager.Flush();
  auto* main = MainWindowOf(GetMainFormCollection()->GetAll()[0].Get());
  main->show();
  View* view = main->As<MainWindowRole>().GetWindow()->FindSectionView(session, section->GetId());
  main->As<MainWindowRole>().GetWindow()->ActivateView(view);
  QApplication::processEvents();
  auto* frame = dynamic_cast<TViewFrame*>(view->GetFrameCore());
  auto* browser = frame->findChild<QWebEngineView*>(QStringLiteral("NoteEditor"));
  QWebEnginePage& page = *browser->page();
  view->GetActiveNoteList()->SelectNote(noteId.Get());
  frame->ScheduleShowNoteText(0);
  RichEditorAdaptor& adaptor = *frame->GetNoteEditorAdaptor();
  // Waits for two sides in turn: first the page must show the note's text, then the adaptor must
  // report it as editable. Until the page has its editor, the script gives an empty text instead
  // of failing, so polling may begin at once. The 30 seconds leave room for the first load.
  outcome.opened = WaitFor(
                       [&] {
                         return Eval(page, QStringLiteral("window.editor && editor.isReady() ? "
                                                          "editor.root_().textContent : ''")) ==
                                QStringLiteral("some words here");
                       },
                       30000) &&
                   WaitFor([&] { return adaptor.IsEditable(); }, 10000);
  if (!outcome.opened) return;
  TextEditor& editor = *frame->GetTextEditor();
  outcome.commands = dynamic_cast<CommandBucketHolder&>(editor).GetBucket()->GetCount();
  CommandArgs none;
  // Asks for the state afresh at every call, which is what lets WaitFor poll it while the page's
  // reports come in.
  auto checked = [&](const char* id) { return editor.GetState(id, &none).IsChecked(); };

  SelectWord(page);
  WaitFor([&] { return adaptor.HasSelection(); }, 5000);
  editor.Execute("Formatting.ToggleBold", &none);
  outcome.boldChecked = WaitFor([&] { return checked("Formatting.ToggleBold"); }, 10000);
  outcome.boldHtml = Eval(page, QStringLiteral("editor.editor_.getContent()"));

  // Left is checked at first; toggling it off justifies the paragraph, and the others follow.
  auto alignment = [&](const char* expected) {
    return WaitFor([&] { return checked(expected); }, 10000);
  };
  outcome.checks.emplace_back("Formatting.ToggleLeftAlignment",
                              alignment("Formatting.ToggleLeftAlignment"));
  editor.Execute("Formatting.ToggleLeftAlignment", &none);
  outcome.checks.emplace_back("Formatting.ToggleJustifyAlignment",
                              alignment("Formatting.ToggleJustifyAlignment"));
  editor.Execute("Formatting.ToggleCenterAlignment", &none);
  outcome.checks.emplace_back("Formatting.ToggleCenterAlignment",
                              alignment("Formatting.ToggleCenterAlignment"));
  // Toggling the active centre alignment off leads back to left, whereas toggling left off led to
  // justify. The checked commands are thus left, justify, centre and left again.
  editor.Execute("Formatting.ToggleCenterAlignment", &none);
  outcome.checks.emplace_back("Formatting.ToggleLeftAlignment",
                              alignment("Formatting.ToggleLeftAlignment"));
  outcome.alignedHtml = Eval(page, QStringLiteral("editor.editor_.getContent()"));

  editor.Execute("Formatting.ToggleBullets", &none);
  outcome.bulletsChecked = WaitFor([&] { return checked("Formatting.ToggleBullets"); }, 10000);
  editor.Execute("Formatting.ToggleBullets", &none);
  // Asks for both sides, the command's state and the page's list elements, since either one may
  // change before the other.
  outcome.bulletsRemoved = WaitFor(
      [&] {
        return !checked("Formatting.ToggleBullets") &&
               Eval(page, QStringLiteral(
                              "String(editor.editor_.getBody().querySelectorAll('ul').length)")) ==
                   "0";
      },
      10000);

  // The insert-table dialog confirmed with its defaults, at the end: a table inserted over a
  // selection takes the selected text's place.
  PutCaretAtEnd(page);
  // Accepts whichever QDialog is modal, without naming its type, because nothing in it has to be
  // read or set.
  QTimer::singleShot(0, [] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->accept();
  });
  editor.Execute("Insert.Table", &none);
  // An empty answer from the page converts to 0, so the wait below simply goes on until cells
  // exist.
  auto cells = [&] {
    return Eval(page,
                QStringLiteral("String(editor.editor_.getBody().querySelectorAll('td').length)"))
        .toInt();
  };
  WaitFor([&] { return cells() > 0; }, 10000);
  outcome.tableCells = cells();
  // Places a bare caret in the first cell. With no range of cells selected, merging must be
  // disabled while selecting the table is possible.
  RunScript(page,
            QStringLiteral("var ed = editor.editor_; var td = ed.getBody().querySelector('td');"
                           "ed.selection.setCursorLocation(td, 0); ed.nodeChanged();"));
  WaitFor([&] { return adaptor.IsCaretAt(CaretContext::Table); }, 10000);
  // Joined with "or" because false is expected: one enabled indent command is enough to fail the
  // check.
  outcome.indentInTable = editor.GetState("Formatting.IncreaseIndent", &none).GetEnabled() ||
                          editor.GetState("Formatting.DecreaseIndent", &none).GetEnabled();
  outcome.mergeInTable = editor.GetState("Table.MergeCells", &none).GetEnabled();
  outcome.selectInTable = editor.GetState("Table.SelectTable", &none).GetEnabled();
  RunPastesAndInserts(outcome, editor, page, manager);
  // The link names this very notebook file and note, so the dialog has a row in the open window to
  // find.
  RunLinkDialog(outcome, editor, page, adaptor,
                CreateAppLinkText(file, noteId.Get(), QString(), QString()));
  RunSnippetFromSelection(outcome, editor, *browser, adaptor);
  RunSavePicture(outcome, editor, page, adaptor, manager);
  RunPlainEditBox(outcome, *main);
}

// Returns the exit code of the child process, with 2 for a home folder that couldn't be prepared.
// The temporary folder is a local here, so it outlives the program's run and is removed before the
// caller's std::exit, which would not destroy it.
int RunScenario() {
  QTemporaryDir folder;
  if (!PrepareProgramHome(folder.path())) return 2;
  Outcome outcome;
  const int result = RunRealProgram([&outcome] {
    // Creates the main form that RunCommands takes from the collection, so it has to come first.
    ProgramSharedMain()->FormCreate();
    RunCommands(outcome);
  });
  return RunReporting([&] {
    EXPECT_EQ(result, 0);
    // Stops here if the note never opened: the remaining fields would hold their initial values
    // and bury the cause under further failures.
    ASSERT_TRUE(outcome.opened);
    // An exact count: adding a command to the text editor's bucket or removing one means changing
    // this number too.
    EXPECT_EQ(outcome.commands, 75);
    EXPECT_TRUE(outcome.boldChecked);
    EXPECT_TRUE(outcome.boldHtml.contains(QStringLiteral("<strong>words</strong>")))
        << outcome.boldHtml.toStdString();
    for (const auto& [id, ok] : outcome.checks) EXPECT_TRUE(ok) << id;
    EXPECT_FALSE(outcome.alignedHtml.contains(QStringLiteral("justify")));
    EXPECT_TRUE(outcome.bulletsChecked);
    EXPECT_TRUE(outcome.bulletsRemoved);
    EXPECT_EQ(outcome.tableCells, 4);
    EXPECT_FALSE(outcome.indentInTable);
    // A single cell cannot be merged.
    EXPECT_FALSE(outcome.mergeInTable);
    EXPECT_TRUE(outcome.selectInTable);
    // An assertion rather than an expectation, because the next line dereferences the optional.
    ASSERT_TRUE(outcome.defaultLineSpacing.has_value());
    EXPECT_FLOAT_EQ(*outcome.defaultLineSpacing, 1.5f);
    EXPECT_TRUE(outcome.pasted);
    // One undo takes the whole paste away, and nothing else.
    EXPECT_TRUE(outcome.pasteUndone) << outcome.afterUndo.toStdString();
    // Also shows that the bold of the first step outlived the alignment and bullet toggles, with
    // no style or list markup left around the paragraph.
    EXPECT_TRUE(
        outcome.beforePaste.contains(QStringLiteral("<p>some <strong>words</strong> here</p>")))
        << outcome.beforePaste.toStdString();
    EXPECT_EQ(outcome.afterUndo, outcome.beforePaste);
    EXPECT_TRUE(outcome.plainPasted.contains(QStringLiteral("plainly put")))
        << outcome.plainPasted.toStdString();
    EXPECT_FALSE(outcome.plainPasted.contains(QStringLiteral("<strong>plainly")))
        << outcome.plainPasted.toStdString();
    EXPECT_FALSE(outcome.plainPasted.contains(QStringLiteral("<b>plainly")))
        << outcome.plainPasted.toStdString();
    EXPECT_EQ(outcome.fileDialogTitle, QStringLiteral("Insert File"));
    EXPECT_TRUE(outcome.insertedFileContent.contains(QStringLiteral("from the file")))
        << outcome.insertedFileContent.toStdString();
    EXPECT_EQ(outcome.secondFileDialogFolder, outcome.fileFolder);
    EXPECT_TRUE(outcome.lowMemoryMessage.contains(QStringLiteral("big.txt")))
        << outcome.lowMemoryMessage.toStdString();
    EXPECT_TRUE(outcome.bigFileLeftOut);
    EXPECT_EQ(outcome.linkPage, THyperlinkDialog::kNotePage);
    EXPECT_TRUE(outcome.linkNoteFocused);
    EXPECT_TRUE(outcome.plainSelectAllEnabled);
    EXPECT_EQ(outcome.plainSelected, QStringLiteral("boxed text"));
    EXPECT_TRUE(outcome.plainBoldKnown);
    EXPECT_FALSE(outcome.plainBoldEnabled);
    EXPECT_EQ(outcome.boxPasted, QStringLiteral("replaced"));
    EXPECT_EQ(outcome.snippetTitle, QStringLiteral("Insert Code Snippet"));
    EXPECT_EQ(outcome.snippetCode, QStringLiteral("from the file"));
    // Compares the exact markup: the language sits as a class on the pre element, and the code
    // element holds the bare text without the paragraph it was selected from.
    EXPECT_TRUE(outcome.snippetHtml.contains(
        QStringLiteral("<pre class=\"language-python\"><code>from the file</code></pre>")))
        << outcome.snippetHtml.toStdString();
    EXPECT_EQ(outcome.lastSnippetLanguage, QStringLiteral("python"));
    EXPECT_FALSE(outcome.storedPicture.isEmpty());
    EXPECT_EQ(outcome.savedPicture, outcome.storedPicture);
  });
}

TEST(NoteEditorCommandProgramTest, TheFramesBucketFormatsPastesAndInsertsInThePage) {
  // In this style the child starts the test binary anew and runs this test up to the exit
  // statement, instead of going on from a fork of a process that may already have threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The scenario runs in the child alone, and its exit code is all that decides here; the failed
  // expectations themselves are reported by the child.
  EXPECT_EXIT(std::exit(RunScenario()), ::testing::ExitedWithCode(0), "");
}

}  // namespace note_editor_commands_program_test
}  // namespace Kestrin
