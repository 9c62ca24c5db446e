/*
 * Takes clips in two forms, a JSON object and a command text split into fields, and leads both
 * down one path: limits, destination, a view to file into, a frame that takes changes, then one of
 * the note creators. Each step can end the clip, and the limits come before anything that opens a
 * notebook. A creator first waits for the editor, then makes the note and sets its fields in a
 * transaction it commits only after the note exists. The commands that show a window or open a
 * link leave this path early and make no note.
 */
#include "commands/web_clips.h"

#include <QFileInfo>
#include <QUrl>

#include "base/command_ids.h"
#include "base/file_utils.h"
#include "base/fixed_names.h"
#include "base/format_text.h"
#include "base/held_input_wait.h"
#include "base/json_utils.h"
#include "base/misc_routines.h"
#include "base/ui_texts.h"
#include "commands/app_link_navigation.h"
#include "commands/application_commands.h"
#include "commands/application_windows.h"
#include "commands/notebook_open.h"
#include "commands/rename_dialogs.h"
#include "commands/shared_main_core.h"
#include "commands/window.h"
#include "commands/window_view_host.h"
#include "logging/logger.h"
#include "platform/res_string.h"
#include "sessions/app_link_utils.h"
#include "sessions/auto_app_link.h"
#include "sessions/note_facade.h"
#include "sessions/note_list.h"
#include "sessions/scoped_transaction.h"
#include "sessions/view.h"
#include "settings/options.h"

namespace Kestrin {
namespace {

// The open-link command of a later start, and the note-making ones of the browser host.
enum ClipCommand : int {
  // The numbers arrive as text in the second field of a command. Their order matters:
  // HandleFieldsClip accepts the range from first to last and treats everything from
  // kLinkNoteCommand up as note-making.
  kShowWindowCommand = 1,
  kOpenLinkCommand = 2,
  kLinkNoteCommand = 3,
  kTextNoteCommand = 4,
  kWebPageNoteCommand = 5,
};
constexpr int kErrorNotification = 2;

// What a clip may hold; what comes from a browser add-on is not the program's to size. Each tag
// is made in the notebook and shown with the note, and each picture of a web address is fetched
// while the clip is stored.
constexpr int kMaxClipTags = 2000;
// Lengths are compared with QString::size, which counts UTF-16 units, so a character outside the
// basic plane counts as two.
constexpr int kMaxClipTagLength = 255;
constexpr int kMaxClipTitleLength = 1000;
constexpr int kMaxClipFieldLength = 65536;
constexpr int kMaxClipPictures = 500;

// Returns nothing so that the handlers, which are void too, can drop a clip with a single return
// statement. The callers pass fixed phrases, so no clip content reaches the log from here.
void LogDropped(const char* what) {
  if (Logger* logger = GetLogger(); logger != nullptr && logger->IsDebugEnabled())
    logger->Debug(QStringLiteral("Clip dropped: %1").arg(QLatin1String(what)), __FILE__, __LINE__);
}

QStringList ToList(const std::set<QString>& tags) { return QStringList(tags.begin(), tags.end()); }

QString Cause(const ResStringRec& text, std::initializer_list<FormatArgument> arguments) {
  return FormatText(LoadResString(text), arguments);
}

// Why the clip is beyond what one is let hold; empty when it is not. Each part is read once.
QString ClipLimitCause(const QString& title, const QString& url, const QString& comment,
                       const QString& html, const std::set<QString>& tags) {
  // The first limit exceeded decides the cause, and the limits themselves are allowed: 2000 tags
  // pass, 2001 are refused. The tags come in a set, so repeated ones count once.
  if (tags.size() > static_cast<size_t>(kMaxClipTags))
    return Cause(Reconst::ClipTooManyTagsCause,
                 {static_cast<long long>(tags.size()), static_cast<long long>(kMaxClipTags)});
  for (const QString& tag : tags)
    if (tag.size() > kMaxClipTagLength)
      return Cause(Reconst::ClipTagTooLongCause, {static_cast<long long>(kMaxClipTagLength)});
  if (title.size() > kMaxClipTitleLength)
    return Cause(Reconst::ClipTitleTooLongCause, {static_cast<long long>(kMaxClipTitleLength)});
  if (url.size() > kMaxClipFieldLength || comment.size() > kMaxClipFieldLength)
    return Cause(Reconst::ClipFieldTooLongCause, {static_cast<long long>(kMaxClipFieldLength)});
  // Counts the text "<img" in either letter case without parsing the HTML, so an occurrence inside
  // a comment or script counts as a picture too.
  const qsizetype pictures = html.count(QLatin1String("<img"), Qt::CaseInsensitive);
  if (pictures > kMaxClipPictures)
    return Cause(Reconst::ClipTooManyPicturesCause,
                 {static_cast<long long>(pictures), static_cast<long long>(kMaxClipPictures)});
  return QString();
}

// False, after the balloon that says why, for a clip beyond the limits.
bool CheckClipLimits(const QString& title, const QString& url, const QString& comment,
                     const QString& html, const std::set<QString>& tags) {
  const QString cause = ClipLimitCause(title, url, comment, html, tags);
  if (cause.isEmpty()) return true;
  LogDropped("beyond the limits");
  // Without a shared core there is no balloon, but the clip is refused all the same.
  if (SharedMainCore* shared = GetSharedMainCore())
    shared->PostNotification(
        LoadResString(Reconst::ClipFailedNotificationTitle),
        FormatText(LoadResString(Reconst::ClipRefusedNotificationText), {cause}),
        kErrorNotification);
  return false;
}

// The configured destination of "SendToAppDestination" 0; false (after the balloon) when it
// cannot be opened or shown.
bool CheckClipDestination() {
  Options* options = GetOptions();
  // Any destination setting but 0 has no configured file to open, so the clip goes on to whatever
  // view is active.
  if (options == nullptr || options->sendToAppDestination != 0) return true;
  const QString location = options->sendToAppFileLocation;
  if (OpenAppLinkNotebook(location)) return true;
  if (SharedMainCore* shared = GetSharedMainCore())
    shared->PostNotification(LoadResString(Reconst::ClipFailedNotificationTitle),
                             FormatText(LoadResString(Reconst::ClipFailedNotificationText),
                                        {GetAppLinkFileName(location)}),
                             kErrorNotification);
  return false;
}

// The frame new notes go into; null (nothing happens) when the window has none or its view
// takes no changes. For note-making clips the outline tree is shown and a lone selected note row
// made the focused one, so the inserter places the note beside it.
ViewFrameCore* PrepareClipTarget(WindowViewHost& window, bool makesNote) {
  ViewFrameCore* frame = window.GetActiveViewFrame();
  // A window host without an active frame may still have an active view, whose own frame then
  // serves.
  if (frame == nullptr && window.GetWindow() != nullptr)
    if (View* active = window.GetWindow()->GetActiveView()) frame = active->GetFrameCore();
  if (frame == nullptr) return nullptr;
  View* view = frame->GetView();
  if (view == nullptr || !view->CanModify()) return nullptr;
  if (!makesNote) return frame;
  // The tree is rebuilt before it is activated, so the switch away from the flat list does not
  // show an outdated outline.
  if (frame->GetActiveListKind() == NoteListKind::kFlatList) {
    frame->RebuildOutlineTree();
    frame->ActivateList(NoteListKind::kOutline);
  }
  if (NoteList* outline = frame->GetOutlineNoteList())
    if (!outline->IsSingleSelectionFocused() && outline->IsSingleNoteSelected()) {
      // The id is taken before Refresh and used to select the same note again afterwards, which
      // makes the selected row the focused one.
      const AutoUuid noteId(outline->GetSelectedNoteId());
      outline->Refresh();
      outline->SelectNote(noteId.Get());
    }
  return frame;
}

void SetClipFields(const NoteFacade& note, const QString& title, const QString& comment,
                   const std::set<QString>& tags) {
  // An empty title leaves the one the inserter gave the note. The comment is written even when
  // empty, and the tags are added to those the note already has.
  if (!title.isEmpty()) note.SetTitle(title);
  note.SetComment(comment);
  note.AddTags(ToList(tags));
}

void BringActiveWindowForward() {
  SharedMainCore* shared = GetSharedMainCore();
  if (shared != nullptr && shared->GetActiveMainForm() != nullptr) shared->ShowActiveWindow();
}

// A later start hands over an app link, or a notebook file where a link was expected.
bool OpenHandedOverLink(const QString& text) {
  if (IsValidAppLink(text)) {
    const AutoAppLink link(text);
    // True when the link names no section, no note and no tag, so that the notebook itself is the
    // target. A link to a note inside a missing notebook must not create an empty notebook, as the
    // note could not be found there anyway.
    const bool notebookOnly = !link->HasSectionId() && !(link->IsNoteLink() && link->HasNoteId()) &&
                              !(link->IsTagLink() && link->HasTag());
    const QString path = ResolveAppLinkFileName(link, QString());
    // A later start's notebook that does not exist yet is made, as the first start makes it.
    if (notebookOnly && QFileInfo(path).isAbsolute() && !QFileInfo::exists(path))
      return OpenOrCreateNotebookFile(path, false, QString());
    return OpenAppLinkInActiveWindow(text);
  }
  // A relative path would be resolved against this process's working directory, not that of the
  // later start, so only absolute ones are opened.
  if (text.isEmpty() || !QFileInfo(text).isAbsolute()) return false;
  return OpenNotebookFile(text, false);
}

}  // namespace

bool IsWebAddress(const QString& url) {
  const QUrl parsed(url.trimmed(), QUrl::StrictMode);
  // Needs a host as well as the scheme: "http:" followed by a bare path is refused, and so are
  // file and mailto addresses.
  const QString scheme = parsed.scheme().toLower();
  return parsed.isValid() && !parsed.host().isEmpty() &&
         (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QString MakeSourceLinkHtml(const QString& url) {
  if (!IsWebAddress(url)) return QString();
  // Encoded first as an address, then escaped for HTML, so that quotes and ampersands cannot break
  // the markup it is placed in. It goes in twice, for the two places of the text.
  const QString address =
      QUrl(url.trimmed(), QUrl::StrictMode).toString(QUrl::FullyEncoded).toHtmlEscaped();
  return FormatText(LoadResString(Reconst::SourceLinkHtml), {address, address});
}

std::unique_ptr<ClipData> ParseClipJson(const QString& text) {
  auto clip = std::make_unique<ClipData>();
  const JsonValue root = ParseJsonObject(text.toUtf8());
  if (!root.IsObject()) return clip;
  clip->title = GetJsonString(root, QStringLiteral("title"), QString());
  clip->html = GetJsonString(root, QStringLiteral("html"), QString());
  clip->url = GetJsonString(root, QStringLiteral("url"), QString());
  clip->templateName = GetJsonString(root, QStringLiteral("template"), QString());
  clip->comment = GetJsonString(root, QStringLiteral("comment"), QString());
  // The set drops repeats and sorts: "b", "a", "b" becomes "a", "b".
  if (const JsonValue* tags = root.Find(QStringLiteral("tags")); tags != nullptr && tags->IsArray())
    for (const JsonValue& tag : tags->Elements()) clip->tags.insert(tag.GetText());
  return clip;
}

ClipKind GetClipKind(const QString& templateName) {
  if (templateName.compare(QLatin1String("bookmark"), Qt::CaseInsensitive) == 0)
    return ClipKind::Link;
  if (templateName.compare(QLatin1String("document"), Qt::CaseInsensitive) == 0)
    return ClipKind::Document;
  if (templateName.compare(QLatin1String("note"), Qt::CaseInsensitive) == 0)
    return ClipKind::WebPage;
  return ClipKind::None;
}

QStringList SplitCommandFields(const QString& text) {
  if (text.isEmpty()) return {};
  QStringList fields = text.split(RelayFieldSeparator.toString());
  // Just one trailing piece goes: with | as the separator, "a|b|" gives a and b, while "a||" gives
  // a and an empty field.
  if (text.endsWith(RelayFieldSeparator)) fields.removeLast();
  return fields;
}

void HandleJsonClip(WindowViewHost& window, ClipNoteInserter& inserter, const QString& text,
                    const SoundSink& sound) {
  const std::unique_ptr<ClipData> clip = ParseClipJson(text);
  ClipKind kind = GetClipKind(clip->templateName);
  if (kind == ClipKind::None) return LogDropped("no known template");
  // Tested before the destination, so a clip that is refused opens or creates no notebook.
  if (!CheckClipLimits(clip->title, clip->url, clip->comment, clip->html, clip->tags)) return;
  if (!CheckClipDestination()) return;
  if (!EnsureClipTargetView()) return LogDropped("no view");
  ViewFrameCore* frame = PrepareClipTarget(window, true);
  if (frame == nullptr) return LogDropped("no changeable view");
  const bool document = kind == ClipKind::Document;
  // A document that brings its own HTML takes the web page path, but the document flag stays set,
  // so CreateWebPageNote stores the page as an attachment. Without HTML it goes to CreateLinkNote,
  // which may fetch the address instead.
  if (document && !clip->html.isEmpty()) kind = ClipKind::WebPage;
  const bool created = kind == ClipKind::WebPage
                           ? CreateWebPageNote(inserter, *frame, clip->title, clip->url, clip->html,
                                               document, clip->tags, clip->comment)
                           : CreateLinkNote(inserter, *frame, clip->title, clip->url, document,
                                            clip->tags, clip->comment);
  if (created) NotifyClipReceived(sound);
}

void HandleFieldsClip(WindowViewHost& window, ClipNoteInserter& inserter, const QString& text,
                      const SoundSink& sound) {
  const QStringList fields = SplitCommandFields(text);
  if (fields.size() < 2 || fields[0] != RelayCommandPrefix) return LogDropped("no command word");
  bool number = false;
  int command = fields[1].toInt(&number, 10);
  // 0 lies below the first command, so a field that is no number ends as an unknown command.
  if (!number) command = 0;
  if (command < kShowWindowCommand || command > kWebPageNoteCommand)
    return LogDropped("unknown command");
  const bool makesNote = command >= kLinkNoteCommand;
  if (makesNote) {
    // Text or HTML, title, address: where each command has them.
    const QString body = fields.value(2);
    const QString title = fields.value(3);
    const QString url = command == kWebPageNoteCommand ? fields.value(4) : body;
    // A link's address counts against the field length. The body of a text note or page is passed
    // as HTML, where only its pictures are counted.
    if (!CheckClipLimits(title, command == kTextNoteCommand ? QString() : url, QString(),
                         command == kLinkNoteCommand ? QString() : body, {}))
      return;
    if (!CheckClipDestination()) return;
    if (!EnsureClipTargetView()) return LogDropped("no view");
    // Allows the direct indexing of fields 2 and 3 below; a web page needs field 4 as well and is
    // tested for it separately.
    if (fields.size() < 4) return LogDropped("too few fields");
  }
  // A later start's link or notebook must not be lost because this window shows no notebook, or
  // a read-only one: only the note-making commands need a view that takes changes.
  if (command == kShowWindowCommand) return BringActiveWindowForward();
  if (command == kOpenLinkCommand) {
    if (fields.size() >= 3 && OpenHandedOverLink(fields[2])) BringActiveWindowForward();
    return;
  }
  ViewFrameCore* frame = PrepareClipTarget(window, makesNote);
  if (frame == nullptr) return LogDropped("no changeable view");
  // The flag is the sixth field, so a link note must fill field 4, even if only with an empty
  // piece, to reach it. Anything but exactly "1" means no document.
  const bool document = fields.size() >= 6 && fields[5] == QLatin1String("1");
  bool created = false;
  if (command == kLinkNoteCommand) {
    created = CreateLinkNote(inserter, *frame, fields[3], fields[2], document, {}, QString());
  } else if (command == kTextNoteCommand) {
    created = CreateTextNote(inserter, *frame, fields[3], fields[2]);
  } else {
    if (fields.size() < 5) return LogDropped("too few fields");
    created = CreateWebPageNote(inserter, *frame, fields[3], fields[4], fields[2], document, {},
                                QString());
  }
  if (created) NotifyClipReceived(sound);
}

bool EnsureClipTargetView() {
  Window* window = GetActiveMainWindow();
  if (window == nullptr) return false;
  // Any view will do, even one that takes no changes; PrepareClipTarget turns that one down later.
  if (window->GetActiveView() != nullptr) return true;
  Options* options = GetOptions();
  if (options == nullptr) return false;
  const QString path = options->GetResolvedFileLocation(kNotebooksLocation) + u'/' +
                       QString::fromUtf16(kUnfiledNotesName) + u'.' + NotebookExtension.toString();
  if (QFileInfo::exists(path)) {
    OpenOrCreateNotebookFile(path, true, QString());
  } else {
    CreateAndOpenNotebook(path, QString());
  }
  // Asked for again, so the answer is about the main window that is active after the notebook was
  // opened.
  window = GetActiveMainWindow();
  return window != nullptr && window->GetActiveView() != nullptr;
}

bool WaitForViewFrame(ViewFrameCore& frame) {
  View* view = frame.GetView();
  Window* window = view == nullptr ? nullptr : view->GetWindow();
  if (window == nullptr) return false;
  // Ids are kept instead of pointers because the window and the view can be destroyed while events
  // run.
  const int windowId = window->GetId();
  const int viewId = view->GetId();
  // The frame is not touched again once its view may be gone. The person's keys and clicks wait
  // for the clip being filed.
  auto alive = [&] { return WindowHasView(windowId, viewId); };
  // The order of the test matters: alive() comes first, so the frame is not read once its view has
  // gone.
  WaitHoldingInput([&] { return !alive() || frame.IsEditorReady(); }, kClipWaitLimitMs);
  // The wait also ends at the time limit, so both conditions are tested again. After false,
  // callers must not use the frame, since it may no longer exist.
  return alive() && frame.IsEditorReady();
}

bool CreateLinkNote(ClipNoteInserter& inserter, ViewFrameCore& frame, const QString& title,
                    const QString& url, bool document, const std::set<QString>& tags,
                    const QString& comment) {
  if (!WaitForViewFrame(frame)) return false;
  // What a document's address points to is fetched only from the web; a file address or any
  // other scheme stays a plain link and no local file is copied into the note.
  const bool fetch = document && IsWebAddress(url);
  // Opened after the wait, so no transaction of this function stands open for the up to 30 seconds
  // that WaitForViewFrame may take.
  ScopedTransaction transaction(frame.GetView()->GetCoreSession());
  KestrinCore::EntityManager* manager = frame.GetEntityManager();
  const AutoUuid noteId = inserter.InsertLinkNote(frame, title, url, fetch);
  // Leaves without CommitWithUndo, so no undo step is recorded for a clip that failed.
  if (noteId.Get().IsNull() || manager == nullptr) return false;
  SetClipFields(NoteFacade::FromNoteId(*manager, noteId.Get()), title, comment, tags);
  const Options* options = GetOptions();
  // Added before the commit, so the link and the note share one undo step.
  if (fetch && options != nullptr && options->includeLinkToSource)
    inserter.AppendSourceLink(frame, url);
  transaction.CommitWithUndo(CommandIds::Pseudo::SendToApp, QString());
  return true;
}

bool CreateTextNote(ClipNoteInserter& inserter, ViewFrameCore& frame, const QString& title,
                    const QString& text) {
  if (!WaitForViewFrame(frame)) return false;
  ScopedTransaction transaction(frame.GetView()->GetCoreSession());
  if (inserter.InsertTextNote(frame, title, text).Get().IsNull()) return false;
  transaction.CommitWithUndo(CommandIds::Pseudo::SendToApp, QString());
  return true;
}

bool CreateWebPageNote(ClipNoteInserter& inserter, ViewFrameCore& frame, const QString& title,
                       const QString& url, const QString& html, bool document,
                       const std::set<QString>& tags, const QString& comment) {
  if (!WaitForViewFrame(frame)) return false;
  ScopedTransaction transaction(frame.GetView()->GetCoreSession());
  KestrinCore::EntityManager* manager = frame.GetEntityManager();
  // The two inserters take address and HTML in opposite order. All are QStrings, so a swap would
  // compile without a warning.
  const AutoUuid noteId = document ? inserter.InsertWebPageDocument(frame, title, url, html)
                                   : inserter.InsertWebPageNote(frame, title, html, url);
  if (noteId.Get().IsNull() || manager == nullptr) return false;
  const NoteFacade note = NoteFacade::FromNoteId(*manager, noteId.Get());
  SetClipFields(note, title, comment, tags);
  note.SetSourceUrl(url);
  const Options* options = GetOptions();
  // Missing options count as the setting being on, unlike in CreateLinkNote, where they mean no
  // source link.
  if (options == nullptr || options->autoAssignState) note.SetIcon(kWebPageNoteIcon);
  transaction.CommitWithUndo(CommandIds::Pseudo::SendToApp, QString());
  return true;
}

void NotifyClipReceived(const SoundSink& sound) {
  const Options* options = GetOptions();
  if (options == nullptr) return;
  // The blink and the sound are independent settings; either can be on alone.
  if (options->notificationOnCapture)
    if (SharedMainCore* shared = GetSharedMainCore()) shared->StartTrayNotification();
  if (options->soundOnCapture) sound(QString());
}

}  // namespace Kestrin
