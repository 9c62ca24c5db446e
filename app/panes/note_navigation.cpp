/*
 * Finds rows and notes in the lists, opens links, searches notes and fills the history and
 * template menus. A search begins in FindInNote, which records it in the one pending slot and asks
 * the editor; a miss, told at once or later, arrives in HandleTextNotFound, which takes the search
 * out of the slot and either goes on through the following rows or shows a message. A link passes
 * from OpenLinkTarget through ResolveLinkTarget, which turns it into an existing file's path where
 * it can, and then, after a question for most schemes, to the desktop.
 */
#include "panes/note_navigation.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QRegularExpression>
#include <QUrl>
#include <optional>
#include <string>

#include "api/app_link.h"
#include "api/core_values.h"
#include "api/entity_manager.h"
#include "api/note_repository.h"
#include "api/text_conversions.h"
#include "base/command_ids.h"
#include "base/editor_adaptor.h"
#include "base/fixed_captions.h"
#include "base/format_text.h"
#include "base/formatting.h"
#include "base/ui_texts.h"
#include "base/url_utils.h"
#include "commands/app_link_navigation.h"
#include "commands/command_routing.h"
#include "interop/auto_uuid.h"
#include "interop/core_conversions.h"
#include "interop/core_links.h"
#include "interop/core_strings.h"
#include "panes/note_moves.h"
#include "panes/tree_list_utilities.h"
#include "platform/desktop_launcher.h"
#include "platform/res_string.h"
#include "platform/tree_list.h"
#include "sessions/app_link_utils.h"
#include "sessions/navigation_history.h"
#include "sessions/node_data.h"
#include "sessions/view.h"
#include "startup/app.h"
#include "widgets/launcher.h"
#include "widgets/shared_resources.h"

namespace Kestrin {
namespace {

// The search whose miss in the current note the editor has yet to report.
struct PendingSearch {
  // Not owned and compared by address alone, so a frame must call ForgetPendingSearch before it
  // goes away.
  ViewFrameCore* frame;
  QString text;
  bool wholeWords;
  bool matchCase;
  int scopeIndex;
  bool downwards;
};
// One slot for all frames: a new search in any frame replaces the last one. A hit doesn't empty
// it, as the editor may answer yes before it knows the result.
std::optional<PendingSearch> pendingSearch;

// Empty without a view or session; ResolveLinkTarget then leaves relative links unresolved.
QString NotebookFileName(FrameRole& frame) {
  View* view = frame.GetView();
  CoreSession* session = view ? view->GetCoreSession() : nullptr;
  return session ? session->GetFileName() : QString();
}

bool IsDirectlyOpened(const QString& link) {
  const QString scheme = QUrl(link).scheme().toLower();
  // A resolved file path has no scheme, so it falls outside this list and is asked about.
  return scheme == u"http" || scheme == u"https" || scheme == u"mailto";
}

QString FindTextNotFound(const QString& text) {
  return FormatText(LoadResString(Reconst::FindTextNotFoundMessage), {text});
}

// The following rows in tree order, the focused list's only selected row first excluded.
bool SearchInFollowingNotes(ViewFrameCore& frame, RichEditorAdaptor& editor, const QString& text,
                            bool wholeWords, bool matchCase, bool downwards) {
  TreeList* tree = frame.GetCurrentNoteTree();
  KestrinCore::EntityManager* manager = frame.GetEntityManager();
  if (!tree || !manager) return false;
  // With no row or several rows selected there is no place to start from, and the caller reports
  // the text as not found.
  TreeListNode* start = GetSingleSelectedNode(*tree);
  if (!start) return false;
  // The walk stops at the end of the tree and doesn't wrap round to the other end.
  for (TreeListNode* node = downwards ? start->GetNext() : start->GetPrev(); node;
       node = downwards ? node->GetNext() : node->GetPrev()) {
    // Has to come before the id is dereferenced, as a row without a note may have none.
    if (!IsNoteNode(node)) continue;
    const NoteFacade note = NoteFacade::FromNoteId(*manager, *GetNodeNoteId(node));
    if (!note.GetNote() || !NoteTextContains(note, text, wholeWords, matchCase)) continue;
    TreeListNode* shown = RefreshAndReselectNode(node, frame);
    if (!shown) return false;
    ScheduleShowNoteText(frame, kShowNoteTextNow);
    // Going down starts at the top of the new note and finds its first hit; going up starts at the
    // end and finds its last.
    editor.MoveCaretTo(downwards ? kCaretToDocumentStart : kCaretToDocumentEnd);
    // The pending search was already taken out of its slot, so if this one misses,
    // HandleTextNotFound returns false and the walk isn't resumed.
    editor.FindText(text, wholeWords, matchCase, downwards);
    return true;
  }
  return false;
}

void FillHistoryItems(QStringList& items, const NavigationHistory& history,
                      const std::string& command, bool back) {
  items.clear();
  if (!GetCommandState(command, nullptr).GetEnabled()) return;
  // The current index equals the number of places behind it: at index 3 these are GetBack(1) to
  // GetBack(3).
  const uint32_t count = back ? history.GetCurrentIndex() : history.GetForwardCount();
  for (uint32_t i = 1; i <= count; ++i) {
    const KestrinCore::AppLink* place = back ? history.GetBack(i) : history.GetForward(i);
    if (!place) continue;
    items << TruncateText(ToUnicodeString(&place->GetCaption()), kHistoryCaptionLength);
  }
}

}  // namespace

// Focus and selection are separate: a focused row that isn't selected is passed over in favour of
// a selected one. The result is null when nothing is selected.
TreeListNode* GetReferenceNode(const TreeList& tree) {
  TreeListNode* focused = tree.GetFocusedNode();
  if (focused && focused->IsSelected()) return focused;
  return GetLastSelectedNode(tree);
}

// With no selection or several selected rows the focused row is used, which may be null.
TreeListNode* GetSelectedOrFocusedNode(const TreeList& tree) {
  TreeListNode* single = GetSingleSelectedNode(tree);
  return single ? single : tree.GetFocusedNode();
}

void ScheduleShowNoteText(FrameEditor& frame, int mode) { frame.ScheduleShowNoteText(mode); }

bool IsExistingNoteNode(FrameLists& frame, const TreeListNode* node) {
  KestrinCore::EntityManager* manager = frame.GetEntityManager();
  const KestrinCore::Uuid* id = GetNodeNoteId(node);
  // A row can still carry the id of a note that was deleted, so the id alone isn't enough and the
  // repository is asked.
  return manager && IsNoteNode(node) && id && manager->GetNoteRepository()->Find(*id) != nullptr;
}

NoteFacade GetNodeNoteFacade(FrameLists& frame, const TreeListNode* node) {
  KestrinCore::EntityManager* manager = frame.GetEntityManager();
  if (!manager || !IsNoteNode(node)) return NoteFacade(nullptr, manager);
  return NoteFacade::FromNoteId(*manager, *GetNodeNoteId(node));
}

QString ResolveLinkTarget(const QString& link, const QString& notebookFileName) {
  // Empty tells the caller that there is nothing for the desktop to open.
  if (IsValidAppLink(link) || LooksLikeAppLink(link)) return QString();
  const QString folder = QFileInfo(notebookFileName).absolutePath();
  if (notebookFileName.isEmpty()) return link;
  const QUrl url(link);
  if (!IsFileUrl(link)) {
    // For a notebook in /home/u, "notes/a.txt" becomes /home/u/notes/a.txt if that file exists.
    // The slash added to the folder matters: resolving a URL drops what follows the base's last
    // slash, which would lose "u".
    if (url.isRelative() && !link.trimmed().isEmpty()) {
      const QString combined = CombineUrl(link, FilePathToUri(folder + u'/'));
      const QString path = FileUrlToPath(combined);
      if (!path.isEmpty() && QFileInfo(path).isFile()) return path;
    }
    return link;
  }
  // "file://notes/a.txt" names a path relative to the notebook; "file:///..." an absolute one.
  if (!link.contains(u"file:///", Qt::CaseInsensitive)) {
    const QString relative = QUrl::fromPercentEncoding(link.mid(7).toUtf8());
    const QString candidate = QDir(folder).filePath(relative);
    if (QFileInfo(candidate).isFile()) return QDir::cleanPath(candidate);
  }
  const QString path = FileUrlToPath(link);
  if (!path.isEmpty()) {
    // QDir::filePath returns an absolute path unchanged, so this covers absolute paths and those
    // relative to the notebook's folder.
    const QString candidate = QDir(folder).filePath(path);
    if (QFileInfo(candidate).isFile()) return QDir::cleanPath(candidate);
  }
  return link;
}

void OpenLinkTarget(FrameRole& frame, const QString& link, DesktopLauncher& launcher) {
  if (IsValidAppLink(link)) {
    OpenAppLinkInActiveWindow(link);
    return;
  }
  if (LooksLikeAppLink(link)) return;
  // The question below shows this resolved target, so the person sees the path that will be opened
  // and not just the link's text.
  const QString target = ResolveLinkTarget(link, NotebookFileName(frame));
  if (target.trimmed().isEmpty()) return;
  // A note is outside content: only web and mail addresses go to the desktop unasked.
  if (!IsDirectlyOpened(target) &&
      !launcher.Confirm(FormatText(LoadResString(Reconst::OpenLinkTargetQuestion), {target})))
    return;
  OpenWithShell(target, launcher);
}

bool NoteTextContains(const NoteFacade& note, const QString& text, bool wholeWords,
                      bool matchCase) {
  // An empty pattern would match any note, so an empty text counts as not found.
  if (text.isEmpty() || !note.GetNote()) return false;
  const CoreStringPtr body(::ExtractTextFromHtml(*ToCoreStringFromUtf8(note.GetContentUtf8()),
                                                 KestrinCore::LineEnding::Lf));
  // The title is searched too. The line break keeps a hit from being pieced together from the
  // title's end and the body's start: "ab" isn't found in title "a" with body "b".
  const QString plain = note.GetTitle() + u'\n' + ToUnicodeString(body.get());
  // Escaped so that the text is taken literally: "a.b" doesn't match "axb".
  QString pattern = QRegularExpression::escape(text);
  // Looks at the neighbouring characters instead of using \b, which fails beside symbols: "C++" is
  // found in "C++ is", while "cat" is found neither in "cats" nor in "cat_1".
  if (wholeWords)
    pattern =
        QStringLiteral("(?<![\\p{L}\\p{N}_])") + pattern + QStringLiteral("(?![\\p{L}\\p{N}_])");
  QRegularExpression expression(pattern, QRegularExpression::UseUnicodePropertiesOption);
  if (!matchCase)
    expression.setPatternOptions(expression.patternOptions() |
                                 QRegularExpression::CaseInsensitiveOption);
  return expression.match(plain).hasMatch();
}

void FindInNote(ViewFrameCore& frame, const QString& text, bool wholeWords, bool matchCase,
                int scopeIndex, bool downwards) {
  RichEditorAdaptor* editor = frame.GetNoteEditorAdaptor();
  if (!editor) return;
  // Recorded before the editor is asked, since HandleTextNotFound needs it both for the direct
  // call below and for a later report.
  pendingSearch = PendingSearch{&frame, text, wholeWords, matchCase, scopeIndex, downwards};
  // The browser editor answers at once and reports a miss later (HandleTextNotFound).
  if (editor->FindText(text, wholeWords, matchCase, downwards)) return;
  // An editor that knows at once that there is no hit takes the same path as a late report.
  HandleTextNotFound(frame);
}

bool HandleTextNotFound(ViewFrameCore& frame) {
  if (!pendingSearch || pendingSearch->frame != &frame) return false;
  // Copied because the reset destroys the stored search. Emptying the slot first means a second
  // report of the same miss isn't handled again.
  const PendingSearch search = *pendingSearch;
  pendingSearch.reset();
  RichEditorAdaptor* editor = frame.GetNoteEditorAdaptor();
  if (search.scopeIndex != 0 && editor) {
    // The open note is saved before the search may select another one and replace the text in the
    // editor.
    frame.SaveNote();
    if (SearchInFollowingNotes(frame, *editor, search.text, search.wholeWords, search.matchCase,
                               search.downwards))
      return true;
  }
  ShowNoteListInformation(frame, FindTextNotFound(search.text));
  return true;
}

void ForgetPendingSearch(ViewFrameCore& frame) {
  if (pendingSearch && pendingSearch->frame == &frame) pendingSearch.reset();
}

void ReplaceAllInNote(ViewFrameCore& frame, const QString& text, const QString& replacement,
                      bool wholeWords, bool matchCase, int scopeIndex, bool forward) {
  RichEditorAdaptor* editor = frame.GetNoteEditorAdaptor();
  if (!editor) return;
  // The replacement stays in the note open in the editor whatever the scope; the scope just
  // decides whether the count is shown.
  const int count = editor->ReplaceAll(text, replacement, wholeWords, matchCase, forward);
  if (scopeIndex == 0) return;
  if (count > 0) {
    ShowNoteListInformation(frame,
                            FormatCountResString(Reconst::ReplaceAllSingleCountMessage,
                                                 Reconst::ReplaceAllMultipleCountMessage, count));
  } else {
    ShowNoteListInformation(frame, LoadResString(Reconst::TextNotFoundMessage));
  }
}

void FillBackHistoryItems(QStringList& items, const NavigationHistory& history) {
  FillHistoryItems(items, history, CommandIds::Window::GoBack, true);
}

void FillForwardHistoryItems(QStringList& items, const NavigationHistory& history) {
  FillHistoryItems(items, history, CommandIds::Window::GoForward, false);
}

void FillNoteTemplatesMenu(QMenu& menu, KestrinCore::EntityManager* manager,
                           const std::function<void(const KestrinCore::Uuid& noteId)>& onClick) {
  // Cleared before the checks, so that without a notebook the menu ends up empty and doesn't keep
  // old entries. Clearing also deletes the actions the menu owns, and their connections with them.
  menu.clear();
  if (!manager) return;
  const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Note*>> templates(
      manager->GetNoteRepository()->GetTemplateNotes());
  if (!templates) return;
  for (int i = 0; i < templates->GetCount(); ++i) {
    const NoteFacade note(templates->Get(i), manager);
    QString title = note.GetDisplayTitle();
    // A single "&" marks the shortcut letter and "&&" shows one: "R&D" becomes "&R&&D", which
    // reads R&D with R as its shortcut.
    title.replace(u'&', QStringLiteral("&&"));
    QAction* action = menu.addAction(u'&' + title);
    if (SharedResources)
      action->setIcon(
          QIcon(SharedResources->TreeEditorImages.GetImage(StateToImageIndex(note.GetIcon()))));
    // The action keeps a copy of the id and not the note pointer, as the click comes after this
    // function has returned and the note may be gone by then.
    const AutoUuid id(templates->Get(i)->GetId());
    action->setData(UuidToUnicodeString(id.Get()));
    QObject::connect(action, &QAction::triggered, &menu, [onClick, id] {
      if (onClick) onClick(id.Get());
    });
  }
}

}  // namespace Kestrin
