/*
 * Runs searches for the search pane and feeds the pane with hits, counts and messages. StartSearch
 * is the entry for the search paths here: it stores the options, checks the text and calls Search,
 * which goes through open notebooks and, for the widest scope, the files of a folder.
 * SearchNotebook turns each hit into a result row with its group and sort keys. Rows of open
 * notebooks hold shared sources that make links and excerpts later, so those sources are cut off
 * when a notebook closes or the presenter goes. A search asked for while another runs is queued.
 */
#include "info/search/search_pane_presenter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <deque>
#include <map>
#include <new>

#include "api/connection.h"
#include "api/core_values.h"
#include "api/database_file.h"
#include "api/fallible.h"
#include "api/note_list_items.h"
#include "api/note_repository.h"
#include "api/object_deleter.h"
#include "api/search.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/section_group_repository.h"
#include "api/section_repository.h"
#include "api/values.h"
#include "base/command_args.h"
#include "base/command_ids.h"
#include "base/exceptions.h"
#include "base/file_names.h"
#include "base/fixed_captions.h"
#include "base/ui_texts.h"
#include "interop/auto_uuid.h"
#include "interop/core_strings.h"
#include "sessions/app_link_utils.h"
#include "sessions/auto_app_link.h"
#include "sessions/core_session.h"
#include "sessions/notebook_opening.h"
#include "sessions/open_core_sessions.h"
#include "sessions/view.h"

namespace Kestrin {
namespace {

using KestrinCore::DestroyingPtr;

const QString kNoTermsMessage = QStringLiteral("Please write at least one search term..");
const QString kTooLongMessage =
    QStringLiteral("A search reads at most %1 words: please shorten it..");
const QString kNoResultsMessage = QStringLiteral("No matching notes found..");
const QString kNoActiveSearch = QStringLiteral("No active search");
const QString kSkippedHint =
    QStringLiteral("These notebooks were not searched, because they are protected or outdated: %1");
const QString kSearchingFolder = QStringLiteral("Searching in notebooks (hold ESC to cancel): %1");
const QString kPathSeparator = QStringLiteral(" \u00BB ");
// Fields run from year to second with leading zeros, so comparing the texts compares the times:
// month "09" sorts before "10".
const QString kDateSortFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss");
// SmartDateGroupFor's groups that carry no name of their own: none and "older".
constexpr int kNoDateGroup = 0;
constexpr int kOlderDateGroup = 1;
constexpr int kOpenFlag = 0;
constexpr int kNewWindowFlag1 = 1;
constexpr int kNewWindowFlag2 = 2;

// The first character as a whole code point, so a surrogate pair stays together; a blank key for
// an empty title.
QString FirstCharacterKey(const QString& title) {
  const QString trimmed = title.trimmed();
  if (trimmed.isEmpty()) return QString();
  const int length = trimmed.at(0).isHighSurrogate() && trimmed.size() > 1 ? 2 : 1;
  // Upper case puts "apple" and "Apple" into the same group, A.
  return trimmed.left(length).toUpper();
}

// A note's link from the notebook's link, which is made once: making each link from the file
// name costs more than the hit's row.
QString NoteLinkText(const KestrinCore::AppLink& notebookLink, const KestrinCore::Uuid& noteId) {
  const DestroyingPtr<KestrinCore::AppLink> link(notebookLink.CloneWithNoteId(noteId));
  if (!link) throw std::bad_alloc();
  return AppLinkToText(*link);
}

// Climbs from the section's group to the root and puts each title in front, so the outermost group
// comes first: Drafts inside Work gives "Work » Drafts". The roots are not named, so a section
// directly below one has an empty path. A group that is not found ends the climb with the titles
// gathered so far.
QString GroupPath(KestrinCore::EntityManager& manager, const KestrinCore::Section& section) {
  QStringList titles;
  KestrinCore::SectionGroupRepository* groups = manager.GetSectionGroupRepository();
  const KestrinCore::SectionGroup* group = groups->Find(section.GetSectionGroupId());
  while (group != nullptr && !group->IsRoot() &&
         !UuidEquals(group->GetId(), GetUserRootSectionGroupId())) {
    titles.prepend(ToUnicodeString(group->GetTitle()));
    group = groups->Find(group->GetParentId());
  }
  return titles.join(kPathSeparator);
}

// The links of one notebook's hits, from the notebook's link and each hit's note id.
class NotebookLinks final : public SearchLinkSource {
 public:
  // The notebook link is made with the null note id; MakeLink clones it with a real one for each
  // note.
  explicit NotebookLinks(const QString& fileName)
      : notebook_(CreateNoteAutoAppLink(fileName, *GetNullUuid(), QString())) {}

  // The item of the note's link.
  int Add(const KestrinCore::Uuid& noteId) {
    // The returned position is the item a result keeps, so ids may only be appended. Removing or
    // reordering them would give results the links of other notes.
    noteIds_.emplace_back(noteId);
    return static_cast<int>(noteIds_.size()) - 1;
  }
  QString MakeLink(int item) const override {
    return NoteLinkText(*notebook_, noteIds_.at(item).Get());
  }

 private:
  AutoAppLink notebook_;
  // A deque grows without copying its ids, which are clones.
  std::deque<AutoUuid> noteIds_;
};

}  // namespace

// The excerpts of one open notebook's hits, asked of the library with the search's own query
// once a result is shown. The notebook is looked up at each question, and once it closes or
// the presenter goes, nothing is asked any more.
class NotebookExcerpts final : public SearchExcerptSource {
 public:
  // Query and section are kept from the search that found the hits, so excerpts made later still
  // fit those hits after the presenter's own query has changed.
  NotebookExcerpts(const OpenCoreSessions& sessions, SessionId id, const QString& query,
                   const KestrinCore::Uuid& sectionId)
      : sessions_(&sessions), id_(id), query_(ToCoreString(query)), sectionId_(sectionId) {}

  QString MakeExcerpt(const QString& noteLink) override {
    // Contains has to come before GetById, since the notebook may have closed since the search.
    // After Forget the pointer is null and the sessions are not touched.
    if (sessions_ == nullptr || !sessions_->Contains(id_)) return QString();
    const AutoAppLink link(noteLink);
    // A link that names no note gives an empty excerpt, not an error.
    if (!link->IsValid() || !link->HasNoteId()) return QString();
    KestrinCore::EntityManager* manager = sessions_->GetById(id_)->GetEntityManager();
    const DestroyingPtr<KestrinCore::String> excerpt(manager->GetNoteRepository()->GetSearchExcerpt(
        *query_, sectionId_.Get(), link->GetNoteId()));
    return excerpt ? ToUnicodeString(excerpt.get()) : QString();
  }
  SessionId GetSessionId() const { return id_; }
  // Results in the view can share this object and so keep it alive. After this call it answers
  // with empty text and no longer reaches for the sessions.
  void Forget() { sessions_ = nullptr; }

 private:
  const OpenCoreSessions* sessions_;
  SessionId id_;
  CoreStringPtr query_;
  AutoUuid sectionId_;
};

// Registers with the view, the window's session, the options and the open notebooks, then copies
// the stored settings into the view. The destructor unregisters from all of them, so they must
// still exist by then.
SearchPanePresenter::SearchPanePresenter(SearchPaneView& view, Window& window,
                                         WindowEventDispatcher* dispatcher,
                                         WindowPopupVars& popupVars, OpenCoreSessions& sessions,
                                         SearchResultOpener opener, SearchLayoutCallback layout,
                                         QWidget* mainWindow, SearchProgressFactory progressFactory,
                                         Options& options)
    : view_(view),
      window_(window),
      dispatcher_(dispatcher),
      popupVars_(popupVars),
      sessions_(sessions),
      opener_(std::move(opener)),
      layout_(std::move(layout)),
      mainWindow_(mainWindow),
      progressFactory_(std::move(progressFactory)),
      options_(options) {
  blinkTimer_.setSingleShot(true);
  blinkTimer_.setInterval(kSearchMessageBlinkMs);
  // The text is read when the timer fires, so a newer message set during the pause is the one that
  // appears.
  QObject::connect(&blinkTimer_, &QTimer::timeout, [this] { view_.SetInfoText(pendingMessage_); });
  view_.SetListener(this);
  if (WindowSession* session = window_.GetWindowSession()) session->AddListener(this);
  options_.AddListener(this);
  sessions_.AddListener(this);
  view_.SetGrouping(options_.GetSearchGrouping());
  view_.ShowDetails(options_.GetShowSearchDetails());
  view_.SetScope(options_.GetSearchArea());
  view_.SetSearchHint(GetToolbarSearchCaption(options_.GetSearchArea()));
  SyncPane();
}

// Undoes the constructor's registrations, after cutting the excerpt sources off from the open
// notebooks.
SearchPanePresenter::~SearchPanePresenter() {
  // The view may outlive the presenter, and the open notebooks the view.
  for (const std::shared_ptr<NotebookExcerpts>& source : excerptSources_) source->Forget();
  sessions_.RemoveListener(this);
  view_.SetListener(nullptr);
  if (WindowSession* session = window_.GetWindowSession()) session->RemoveListener(this);
  options_.RemoveListener(this);
}

void SearchPanePresenter::NotifyResultsChanged() {
  if (dispatcher_ == nullptr) return;
  WindowEventArgs args(&window_);
  dispatcher_->Dispatch(&window_, &WindowEventListener::OnSearchResultsChanged, args);
}

// Only one search runs at a time. A request that arrives from inside a running one, through an
// event or a saved edit, waits in the queue and starts when the current one is done. Text that is
// too long or has no terms ends in a message, with the earlier results left in place.
void SearchPanePresenter::StartSearch(const QString& text, int scope, int grouping) {
  if (searching_) {
    queued_.push_back(Request{text, scope, grouping});
    return;
  }
  // Set before the options are stored, because OnOptionsChanged checks it and would otherwise
  // start a search of its own for the new grouping.
  searching_ = true;
  options_.SetSearchArea(scope);
  options_.SetSearchGrouping(grouping);
  // The typed text is kept for the recent searches and for opening results. The library is asked
  // with the quoted form made below.
  query_.typed = text;
  const DestroyingPtr<KestrinCore::String> quoted(QuotePunctuationTerms(*ToCoreString(text)));
  query_.query = ToUnicodeString(quoted.get());
  view_.SetSearchText(text);
  // Tested ahead of the general check, so a text with too many words gets the message that names
  // the limit.
  if (IsOverlongSearchQuery(*ToCoreString(text))) {
    ShowMessage(kTooLongMessage.arg(GetMaxSearchWords()));
    view_.FocusSearchBox();
  } else if (!IsValidSearchQuery(*ToCoreString(text))) {
    ShowMessage(kNoTermsMessage);
    view_.FocusSearchBox();
  } else {
    if (view_.GetPaneScope() == 0) view_.SetPaneScope(options_.GetSearchArea());
    try {
      Search(scope, grouping);
    } catch (...) {
      // Without this reset every later request would only be queued. The waiting requests are
      // dropped with the failed one, and the error goes on to the caller.
      searching_ = false;
      queued_.clear();
      throw;
    }
  }
  searching_ = false;
  if (!queued_.empty()) {
    // Copied before the erase, which destroys the queue's element. The call below takes the next
    // request off the queue in turn, so requests run in the order they came.
    const Request next = queued_.front();
    queued_.erase(queued_.begin());
    StartSearch(next.text, next.scope, next.grouping);
  }
}

// Clears the old results, collects new ones by scope, then shows either the list with its count or
// a message. Counting and listing both happen in SearchNotebook; this method only reads count_
// afterwards.
void SearchPanePresenter::Search(int scope, int grouping) {
  if (View* active = window_.GetActiveView())
    if (FrameEditor* frame = active->GetFrameCore()) {
      // Edits still open in the active note are committed and saved first, so the search can find
      // what was just typed.
      frame->CommitPendingEdits();
      frame->SaveNote();
    }
  options_.recentSearches.Add(query_.typed.trimmed());
  count_ = 0;
  skipped_.clear();
  // Every way out has to reach EndUpdate, which is why the handler below calls it before passing
  // the error on.
  view_.BeginUpdate();
  view_.ClearResults();
  excerptSources_.clear();
  // Sent once the old results are gone, so listeners do not hold on to hits of the previous
  // search.
  NotifyResultsChanged();
  try {
    switch (scope) {
      case kSearchThisSection:
      case kSearchThisNotebook:
      case kSearchOpenNotebooks:
        SearchOpenNotebooks(scope, grouping);
        break;
      case kSearchAllNotebooks:
        // Open notebooks are searched through their sessions. SearchFolder then leaves out files
        // that are open, so no notebook is listed twice.
        SearchOpenNotebooks(scope, grouping);
        SearchFolder(scope, grouping);
        break;
      default:
        throw InvalidArgumentException();
    }
  } catch (...) {
    view_.EndUpdate();
    throw;
  }
  view_.SetPaneScope(scope);
  view_.ShowUpdatedColumn(grouping == kGroupByUpdated);
  // Only the date grouping runs downwards, which puts the newest notes first.
  view_.SortDescending(grouping == kGroupByUpdated);
  view_.EndUpdate();
  if (count_ > 0) {
    view_.SetGrouping(grouping);
    ShowPane();
    view_.SetCountText(FormatCountResString(Reconst::SearchResultsSingleCountCaption,
                                            Reconst::SearchResultsMultipleCountCaption, count_));
    view_.SetCountVisible(true);
    // A message still waiting for its blink would otherwise be written into the panel after the
    // results have arrived.
    blinkTimer_.stop();
    view_.SetInfoPanelVisible(false);
    if (options_.autoGoToSearchResult) view_.SelectNextResult();
  } else {
    ShowMessage(kNoResultsMessage);
    view_.FocusSearchBox();
  }
  // Runs with and without hits, since skipped notebooks may be the reason that nothing was found.
  ReportSkipped();
}

// The two narrow scopes search just the notebook of the active view, and nothing when there is no
// view. The wider ones go through all open notebooks.
void SearchPanePresenter::SearchOpenNotebooks(int scope, int grouping) {
  if (sessions_.IsEmpty()) return;
  if (scope == kSearchThisSection || scope == kSearchThisNotebook) {
    View* active = window_.GetActiveView();
    if (active == nullptr) return;
    CoreSession* session = sessions_.GetById(active->GetCoreSessionId());
    // The null id stands for the whole notebook; only the section scope passes a real section.
    const KestrinCore::Uuid& sectionId =
        scope == kSearchThisSection ? active->GetSectionId() : *GetNullUuid();
    SearchNotebook(*session->GetEntityManager(), session->GetFileName(), sectionId, scope, grouping,
                   ExcerptsOf(*session, sectionId));
    return;
  }
  for (unsigned i = 0; i < sessions_.GetCount(); ++i) {
    CoreSession* session = sessions_.GetAt(i);
    SearchNotebook(*session->GetEntityManager(), session->GetFileName(), *GetNullUuid(), scope,
                   grouping, ExcerptsOf(*session, *GetNullUuid()));
  }
}

// Searches the notebook files that lie directly in the configured folder and are not open. Nothing
// happens when no folder is set, and without a progress factory it runs silently.
void SearchPanePresenter::SearchFolder(int scope, int grouping) {
  const QString folder = options_.GetResolvedFileLocation(0);
  if (folder.isEmpty()) return;
  const std::unique_ptr<CancelableProgressIndicator> progress =
      progressFactory_ ? progressFactory_() : nullptr;
  const QFileInfoList files =
      QDir(folder).entryInfoList({QStringLiteral("*.*")}, QDir::Files, QDir::Unsorted);
  for (const QFileInfo& file : files) {
    // Cancelling is noticed between files, not inside one. Hits found so far stay listed, and the
    // files not reached are not reported as skipped.
    if (progress != nullptr && progress->IsCancelled()) break;
    const QString path = file.absoluteFilePath();
    if (!IsNotebookFileName(path) || sessions_.IsOpenFileName(path)) continue;
    if (progress != nullptr) progress->ShowText(kSearchingFolder.arg(file.fileName()));
    // A false return means the file was not searched. The path is noted once, whatever its letter
    // case, for the line that ReportSkipped shows.
    if (!SearchFile(path, scope, grouping) && !skipped_.contains(path, Qt::CaseInsensitive)) {
      skipped_ << path;
    }
  }
  if (progress != nullptr) progress->Hide();
}

// Read only: a file that needs any update is left as it is, and nothing is written to it.
bool SearchPanePresenter::SearchFile(const QString& fileName, int scope, int grouping) {
  const CoreStringPtr name = ToCoreString(fileName);
  // Protected notebooks and files that are no database are told apart before any open.
  if (GetSqliteFileType(name.get()) != KestrinCore::PlainDatabase) return false;
  const CoreStringPtr password = ToCoreString(QString());
  const DestroyingPtr<KestrinCore::Fallible<KestrinCore::Connection>> opened(
      OpenDatabaseFileConnection(name.get(), password.get()));
  if (!opened || !opened->IsValid()) return false;
  ConnectionPtr connection(opened->GetValue());
  if (DatabaseNeedsAnyUpdate(connection.get())) return false;
  // The connection is handed over here and must not be used afterwards, so the update check has to
  // come before this line.
  const FallibleEntityManagerPtr manager = OpenEntityManager(std::move(connection));
  if (!manager || !manager->IsValid()) return false;
  const DestroyingPtr<KestrinCore::EntityManager> owned(manager->GetValue());
  // The manager is destroyed when this method returns, so there is no source to ask for excerpts
  // later. The null pointer makes SearchNotebook read each excerpt at once.
  SearchNotebook(*owned, fileName, *GetNullUuid(), scope, grouping, nullptr);
  return true;
}

// Adds one result for each hit whose section still exists. With an excerpt source, the query
// leaves excerpts out and each row gets the source to ask later; without one, the excerpts are
// fetched with the hits. Returns without adding anything when the library gives no enumerator.
void SearchPanePresenter::SearchNotebook(KestrinCore::EntityManager& manager,
                                         const QString& fileName,
                                         const KestrinCore::Uuid& sectionId, int scope,
                                         int grouping,
                                         const std::shared_ptr<NotebookExcerpts>& excerpts) {
  const CoreStringPtr query = ToCoreString(query_.query);
  KestrinCore::NoteRepository* notes = manager.GetNoteRepository();
  // Only the date grouping shows or sorts by the Updated value.
  const bool dated = grouping == kGroupByUpdated;
  const DestroyingPtr<KestrinCore::Enumerator<const KestrinCore::SearchItem*>> hits(
      excerpts ? notes->SearchItemsWithoutExcerpts(*query, sectionId, -1, dated)
               : notes->SearchItems(*query, sectionId, -1, dated));
  if (!hits) return;
  const QString notebookName = GetFileTitle(fileName, false);
  KestrinCore::SectionRepository* sections = manager.GetSectionRepository();
  const bool multiSections = !options_.GetDisableMultiSections();
  // Taken once, so every hit of this notebook is placed into its date group from the same moment.
  const DestroyingPtr<KestrinCore::Value> today(
      CreateDateTimeValue(QDateTime::currentSecsSinceEpoch()));
  // One link source serves all hits of the notebook. The results share it, which keeps it alive
  // after this method returns.
  const auto links = std::make_shared<NotebookLinks>(fileName);
  // What every hit of a section shares, worked out once per section.
  struct SectionInfo {
    bool exists;
    QString caption;
    QString location;
    QString link;
    int color;
  };
  std::map<AutoUuid, SectionInfo> known;
  while (hits->MoveNext()) {
    const KestrinCore::SearchItem* hit = hits->GetCurrent();
    const AutoUuid sectionKey(hit->GetSectionId());
    auto found = known.find(sectionKey);
    if (found == known.end()) {
      KestrinCore::Section* section = sections->Find(hit->GetSectionId());
      // A missing section is remembered as well, so it is looked up only once however many hits
      // point to it.
      SectionInfo info{section != nullptr, {}, {}, {}, 0};
      if (section != nullptr) {
        const QString title = ToUnicodeString(section->GetTitle());
        const QString path = GroupPath(manager, *section);
        // For notebook C, group path "Work » Drafts" and section Ideas this gives "C » Work »
        // Drafts » Ideas". With an empty path it is "C » Ideas", without a doubled separator.
        info.location = notebookName + (path.isEmpty() ? QString() : kPathSeparator + path) +
                        kPathSeparator + title;
        // The caption says only what the scope leaves open: the notebook alone when multiple
        // sections are turned off, "Ideas - C" when several notebooks are searched, and just
        // "Ideas" inside one notebook.
        if (!multiSections)
          info.caption = notebookName;
        else if (scope == kSearchOpenNotebooks || scope == kSearchAllNotebooks)
          info.caption = title + QStringLiteral(" - ") + notebookName;
        else
          info.caption = title;
        info.link = CreateSectionAppLinkText(fileName, section->GetId(), QString());
        info.color = section->GetColorCode();
      }
      found = known.emplace(sectionKey, std::move(info)).first;
    }
    // A hit whose section is gone since it was indexed is neither listed nor counted.
    const SectionInfo& section = found->second;
    if (!section.exists) continue;
    SearchResultNoteProperties result;
    result.title = ToUnicodeString(hit->GetTitle());
    result.stateImage = hit->GetIcon();
    if (dated) result.updated = QDateTime::fromSecsSinceEpoch(hit->GetUpdated()).toLocalTime();
    result.linkSource = links;
    result.linkItem = links->Add(hit->GetNoteId());
    // For an open notebook the row keeps the source and the session id, by which RemoveResults
    // finds the row when the notebook closes. Otherwise the text is copied now, while the manager
    // still exists.
    if (excerpts) {
      result.excerptSource = excerpts;
      result.sessionId = excerpts->GetSessionId();
    } else {
      result.excerpt = ToUnicodeString(hit->GetExcerpt());
    }
    result.location = section.location;
    switch (grouping) {
      case kGroupBySection:
        result.group.caption = section.caption;
        // The section's link is the key, so two sections with the same title stay separate groups.
        result.group.key = section.link;
        // Groups follow the full location, which keeps the sections of one notebook and one
        // section group together.
        result.group.sortKey = result.location;
        result.group.color = section.color;
        result.sortKey = result.title;
        break;
      case kGroupByTitle:
        // Caption, key and sort key are the same upper-case first character. Notes without a title
        // share the blank key.
        result.group.caption = FirstCharacterKey(result.title);
        result.group.key = result.group.caption;
        result.group.sortKey = result.group.caption;
        result.sortKey = result.title;
        break;
      case kGroupByUpdated: {
        const DestroyingPtr<KestrinCore::Value> updated(CreateDateTimeValue(hit->GetUpdated()));
        const int group = SmartDateGroupFor(updated.get(), today.get(), 1);
        // The two groups without a name of their own are split by month and year of the note. The
        // others use the relative caption for their number.
        result.group.caption = group == kNoDateGroup || group == kOlderDateGroup
                                   ? QLocale().toString(result.updated, QStringLiteral("MMMM yyyy"))
                                   : GetRelativeDateGroupCaption(group);
        result.group.key = result.group.caption;
        // The sort key is the time itself, because captions such as month names would sort by
        // letter.
        result.group.sortKey = result.updated.toString(kDateSortFormat);
        result.sortKey = result.group.sortKey;
        break;
      }
      default:
        // Reached at the first listed hit for an unknown grouping. Search ends the view's update
        // and passes the error on.
        throw NotImplementedException();
    }
    // Counted together with the row that is added, so count_ matches the list. The result is moved
    // away and must not be read after the next line.
    ++count_;
    view_.AddResult(std::move(result));
  }
}

// Makes the source for one notebook of the current search and keeps a share of it, so that
// OnCoreSessionClosing and the destructor can cut it off. It takes query_.query, so StartSearch
// must have set that first.
std::shared_ptr<NotebookExcerpts> SearchPanePresenter::ExcerptsOf(
    const CoreSession& session, const KestrinCore::Uuid& sectionId) {
  excerptSources_.push_back(
      std::make_shared<NotebookExcerpts>(sessions_, session.GetId(), query_.query, sectionId));
  return excerptSources_.back();
}

// The notebook's results go with it, unmade excerpts and all: nobody looks at them any more, and
// making them all first would hold the program up for every hit of a broad search.
void SearchPanePresenter::OnCoreSessionClosing(CoreSession* session) {
  bool searched = false;
  for (auto source = excerptSources_.begin(); source != excerptSources_.end();) {
    if ((*source)->GetSessionId() != session->GetId()) {
      ++source;
      continue;
    }
    searched = true;
    (*source)->Forget();
    // erase returns the element after the removed one, so the loop must not step forward as well
    // in this case.
    source = excerptSources_.erase(source);
  }
  // A notebook that took no part in the current search leaves the pane untouched. Results from
  // files that were never open have no source here and stay as well.
  if (!searched) return;
  // The view returns how many rows it dropped: with 12 hits, 5 of them from this notebook, the
  // count shows 7. At zero the pane goes back to its state without a search.
  count_ -= view_.RemoveResults(session->GetId());
  if (count_ > 0) {
    view_.SetCountText(FormatCountResString(Reconst::SearchResultsSingleCountCaption,
                                            Reconst::SearchResultsMultipleCountCaption, count_));
  } else {
    view_.SetCountVisible(false);
    view_.SetInfoText(kNoActiveSearch);
    view_.SetInfoPanelVisible(true);
  }
  NotifyResultsChanged();
}

// Shows the pane with a message in place of the count. If the panel was hidden the text appears at
// once; if it was already visible the text comes after a short pause.
void SearchPanePresenter::ShowMessage(const QString& text) {
  ShowPane();
  view_.SetCountVisible(false);
  if (view_.IsInfoPanelVisible()) {
    // A repeated message blinks: the panel stays empty for a moment first.
    view_.SetInfoText(QString());
    pendingMessage_ = text;
    // Starting a running timer begins the pause anew, so quick repeats end in a single text, the
    // last one.
    blinkTimer_.start();
    return;
  }
  blinkTimer_.stop();
  view_.SetInfoPanelVisible(true);
  view_.SetInfoText(text);
}

void SearchPanePresenter::ReportSkipped() {
  if (skipped_.isEmpty()) {
    view_.ShowSkippedLine(false);
    return;
  }
  QString names;
  // Each name begins on a new line, so the list stands below the sentence it is put into.
  for (const QString& file : skipped_) names += QLatin1Char('\n') + GetFileTitle(file, false);
  view_.SetSkippedText(
      FormatCountResString(Reconst::SkippedNotebooksSingleCountCaption,
                           Reconst::SkippedNotebooksMultipleCountCaption, skipped_.size()),
      kSkippedHint.arg(names));
  view_.ShowSkippedLine(true);
}

void SearchPanePresenter::ShowPane() {
  // Pane scope 0 means that no scope has been set yet; the stored search area takes its place,
  // here as in the other methods that read it.
  if (view_.GetPaneScope() == 0) view_.SetPaneScope(options_.GetSearchArea());
  if (WindowSession* session = window_.GetWindowSession())
    session->SetPaneVisible(WindowPane::Search, true);
  view_.SetPaneVisible(true);
}

// Takes visibility and size from the window session. A stored size of 0 counts as none, and a size
// the view already has is not set again. Without a session the pane stays as it is.
void SearchPanePresenter::SyncPane() {
  WindowSession* session = window_.GetWindowSession();
  if (session == nullptr) return;
  view_.SetPaneVisible(session->IsPaneVisible(WindowPane::Search));
  const DIP size = session->GetPaneSize(WindowPane::Search);
  if (size.Value() != 0 && !(size == view_.GetPaneSize())) view_.SetPaneSize(size);
}

// Opens the selected result again with an empty set of flags, unlike OpenRequested, which always
// passes at least the open flag. Does nothing without a selection.
void SearchPanePresenter::ReloadResult() {
  if (!view_.HasSelectedResult()) return;
  view_.MakeSelectedResultVisible();
  OpenResult(view_.GetSelectedResultLink(), {});
}

void SearchPanePresenter::OpenResult(const QString& link, const std::set<int>& flags) {
  // The event is sent only after the opener reports success. The opener gets the text as typed,
  // not the quoted query.
  if (!opener_ || !opener_(link, query_.typed, flags) || dispatcher_ == nullptr) return;
  WindowEventArgs args(&window_);
  dispatcher_->Dispatch(&window_, &WindowEventListener::OnSearchResultOpened, args);
}

void SearchPanePresenter::PaneShown() {
  if (layout_) layout_(mainWindow_);
}

// Hiding changes no result, but listeners are told so that they can react to the pane being gone.
void SearchPanePresenter::PaneHidden() { NotifyResultsChanged(); }

void SearchPanePresenter::CloseRequested() {
  // Closing goes through the window's toggle command and does not hide the view directly.
  window_.Execute(CommandIds::Window::ToggleSearchResults, nullptr);
}

void SearchPanePresenter::SearchRequested() {
  StartSearch(view_.GetSearchText(),
              view_.GetPaneScope() == 0 ? options_.GetSearchArea() : view_.GetPaneScope(),
              view_.GetGrouping());
}

void SearchPanePresenter::LeaveRequested() {
  // Moving to the next pane needs an active view; without one the request is ignored.
  if (window_.GetActiveView() != nullptr) window_.Execute(CommandIds::Window::GoNextPane, nullptr);
}

void SearchPanePresenter::ClearRequested() {
  // Stopped first, or a message still waiting would replace the "No active search" text a moment
  // later.
  blinkTimer_.stop();
  view_.SetInfoText(kNoActiveSearch);
  view_.SetInfoPanelVisible(true);
  view_.ClearResults();
  excerptSources_.clear();
  view_.SetSearchText(QString());
  view_.SetCountVisible(false);
  NotifyResultsChanged();
}

// Passes the new scope to the window as a command and stores it as the search area. The search is
// repeated only when there is text, so choosing a scope with an empty box gives no message about
// missing terms.
void SearchPanePresenter::ScopeChanged(int scope) {
  IntegerCommandArgs args(scope);
  window_.Execute(CommandIds::Window::SetSearchScope, &args);
  options_.SetSearchArea(scope);
  if (!view_.GetSearchText().isEmpty())
    StartSearch(view_.GetSearchText(), scope, view_.GetGrouping());
}

void SearchPanePresenter::ResultPopup(const QString& link, const QString& title) {
  // Only a valid link gets the title as its caption; other text goes to the popup unchanged.
  popupVars_.SetText(IsValidAppLink(link) ? SetAppLinkCaption(link, title) : link);
}

void SearchPanePresenter::OpenRequested(const QString& link, bool ctrlHeld) {
  // With Ctrl held the two new-window flags go along with the open flag.
  OpenResult(link, ctrlHeld ? std::set<int>{kOpenFlag, kNewWindowFlag1, kNewWindowFlag2}
                            : std::set<int>{kOpenFlag});
}

// Builds a query that looks for the dropped paths in the tag field, without wildcards, so a tag is
// not matched by its beginning alone.
QString SearchPanePresenter::TagQuery(const QStringList& tagPaths) const {
  CoreStringList terms;
  FillCoreStringList(tagPaths, terms);
  const DestroyingPtr<KestrinCore::String> query(CreateQueryForTermsWithFieldSpecifier(
      terms, *ToCoreString(QStringLiteral("tag")), KestrinCore::WildcardPosition::None));
  return ToUnicodeString(query.get());
}

void SearchPanePresenter::TagsDroppedOnSearchBox(const QStringList& tagPaths) {
  QString text = view_.GetSearchText();
  // A space is added only when the box has text that does not already end in one, so "plan" and
  // the tag query stay separate terms. The trailing space below lets the user type on, and no
  // search starts yet.
  if (!text.isEmpty() && !text.endsWith(QLatin1Char(' '))) text += QLatin1Char(' ');
  view_.SetSearchText(text + TagQuery(tagPaths) + QLatin1Char(' '));
  view_.FocusSearchBoxAtEnd();
}

// Replaces the text in the search box, where a drop on the box itself appends to it, and searches
// at once.
void SearchPanePresenter::TagsDroppedOnResultList(const QStringList& tagPaths) {
  const QString query = TagQuery(tagPaths);
  view_.SetSearchText(query);
  StartSearch(query, view_.GetPaneScope() == 0 ? options_.GetSearchArea() : view_.GetPaneScope(),
              view_.GetGrouping());
}

void SearchPanePresenter::OnWindowSessionChanged(WindowSession&) { SyncPane(); }

void SearchPanePresenter::OnOptionsChanged(const EventArgs&) {
  view_.ShowDetails(options_.GetShowSearchDetails());
  // The view is touched only when it differs from the options. A new area changes just the scope
  // and hint here; ScopeChanged is what searches again.
  if (options_.GetSearchArea() != view_.GetScope()) {
    view_.SetScope(options_.GetSearchArea());
    view_.SetSearchHint(GetToolbarSearchCaption(options_.GetSearchArea()));
  }
  if (options_.GetSearchGrouping() != view_.GetGrouping()) {
    // The view gets the new grouping before the search starts. StartSearch stores the same value
    // again, and the comparison above then finds nothing to do.
    view_.SetGrouping(options_.GetSearchGrouping());
    // A search that runs already stored the grouping itself.
    if (!searching_ && !view_.GetSearchText().isEmpty())
      StartSearch(view_.GetSearchText(),
                  view_.GetPaneScope() == 0 ? options_.GetSearchArea() : view_.GetPaneScope(),
                  options_.GetSearchGrouping());
  }
}

}  // namespace Kestrin
