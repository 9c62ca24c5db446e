/*
 * Turns a typed text, or the recent list when the text is blank, into items reported one by one to
 * the listener. Find runs synchronously: it brackets the reports with SearchStarted and
 * SearchFinished and calls one search method per chosen kind. The kinds differ in reach: notebooks
 * come from all open sessions, sections and tags from the whole current notebook, notes and
 * perspectives only from the section given at construction. Each reported item carries a link that
 * opens it. Items are temporaries, so the listener copies what it keeps.
 */
#include "info/goto/go_to_item_finder_impl.h"

#include <utility>

#include "api/app_link.h"
#include "api/collections.h"
#include "api/core_values.h"
#include "api/note.h"
#include "api/note_list_items.h"
#include "api/note_repository.h"
#include "api/notebook.h"
#include "api/object_deleter.h"
#include "api/perspective.h"
#include "api/perspective_repository.h"
#include "api/search.h"
#include "api/section.h"
#include "api/section_repository.h"
#include "api/tag.h"
#include "api/tag_repository.h"
#include "api/tag_service.h"
#include "base/file_names.h"
#include "base/file_utils.h"
#include "interop/core_strings.h"
#include "sessions/app_link_utils.h"
#include "sessions/core_session.h"
#include "sessions/note_facade.h"
#include "sessions/open_core_sessions.h"
#include "settings/recent_list.h"
#include "widgets/look_and_feel.h"

namespace Kestrin {
namespace {

using KestrinCore::DestroyingPtr;

// A missing manager or notebook gives the image for "no colour" instead of failing.
int NotebookImage(KestrinCore::EntityManager* manager) {
  KestrinCore::Notebook* notebook = manager != nullptr ? manager->GetNotebook() : nullptr;
  const int color = notebook != nullptr ? static_cast<int>(notebook->GetColorCode()) : kNoColorCode;
  return color + kGoToNotebookImageOffset;
}

int SectionImage(const KestrinCore::Section& section) {
  return section.GetColorCode() + kGoToSectionImageOffset;
}

int PerspectiveImage(const KestrinCore::Perspective& perspective) {
  return perspective.GetType() == KestrinCore::PerspectiveType::Tree ? kGoToTreePerspectiveImage
                                                                     : kGoToListPerspectiveImage;
}

}  // namespace

GoToItemImpl::GoToItemImpl(GoToItemType type, QString title, int imageIndex, QString lineage,
                           QString link, int relevancy, const KestrinCore::Uuid& id)
    : title_(std::move(title)),
      lineage_(std::move(lineage)),
      link_(std::move(link)),
      type_(type),
      imageIndex_(imageIndex),
      relevancy_(relevancy),
      id_(id) {}

// A match starts at the beginning of the name or right after a space, ignoring case: "bar" matches
// "Foobar bar" through " bar", but not "Foobar". Only a space counts as a word boundary, so "bar"
// is not found in "foo-bar". The name is trimmed here but the text is not, so the caller passes it
// trimmed; an empty text would match every name.
bool GoToNameMatches(const QString& name, const QString& text) {
  const QString trimmed = name.trimmed();
  return trimmed.startsWith(text, Qt::CaseInsensitive) ||
         trimmed.contains(QLatin1Char(' ') + text, Qt::CaseInsensitive);
}

// The session must already have an entity manager, because it is dereferenced here. The section is
// fixed for the finder's life, so another section needs another finder.
GoToItemFinderImpl::GoToItemFinderImpl(OpenCoreSessions& sessions, CoreSession& session,
                                       const KestrinCore::Uuid& sectionId,
                                       const UnicodeStringRecentList& recent)
    : sessions_(sessions),
      session_(session),
      manager_(*session.GetEntityManager()),
      sectionId_(sectionId),
      recent_(recent) {
  // Converted once, since Matches compares the typed text with it for each name.
  const DestroyingPtr<KestrinCore::String> findAll(CreateFindAllQuery());
  findAllQuery_ = ToUnicodeString(findAll.get());
}

// The find-all query counts only when it is the whole text; it then lets every name through. Notes
// do not pass through here, as the search engine matches them.
bool GoToItemFinderImpl::Matches(const QString& name, const QString& text) const {
  return text == findAllQuery_ || GoToNameMatches(name, text);
}

void GoToItemFinderImpl::Find(const QString& typed) {
  // Without a listener not even SearchStarted is due, and the methods below use listener_
  // unchecked.
  if (listener_ == nullptr) return;
  // Trimming makes a text of spaces behave like an empty one and show the recent items.
  const QString text = typed.trimmed();
  listener_->SearchStarted();
  if (text.isEmpty()) {
    ListRecent();
  } else {
    // The order only fixes the order of the reports; the dialog sorts its rows itself.
    if (Has(GoToItemType::Notebook)) FindNotebooks(text);
    if (Has(GoToItemType::Section)) FindSections(text);
    if (Has(GoToItemType::Note)) FindNotes(text);
    if (Has(GoToItemType::Perspective)) FindPerspectives(text);
    if (Has(GoToItemType::Tag)) FindTags(text);
  }
  listener_->SearchFinished();
}

void GoToItemFinderImpl::FindNotebooks(const QString& text) {
  for (unsigned i = 0; i < sessions_.GetCount(); ++i) {
    CoreSession* session = sessions_.GetAt(i);
    const QString name = session->GetName();
    if (!Matches(name, text)) continue;
    // The null id makes this a link to the notebook itself. The file name is that of the session
    // in the loop, not of session_, so the link leads to the right notebook.
    const GoToItemImpl item(
        GoToItemType::Notebook, name, NotebookImage(session->GetEntityManager()), QString(),
        CreateAppLinkText(session->GetFileName(), *GetNullUuid(), QString(), QString()), 0,
        *GetNullUuid());
    listener_->ItemFound(item);
  }
}

void GoToItemFinderImpl::FindSections(const QString& text) {
  const DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Section*>> sections(
      manager_.GetSectionRepository()->GetAll());
  // No list is treated as no matches; SearchFinished still follows in Find.
  if (!sections) return;
  for (int32_t i = 0; i < sections->GetCount(); ++i) {
    KestrinCore::Section* section = sections->Get(i);
    // System sections are left out even when the find-all query is typed.
    if (IsSystemSection(section->GetId())) continue;
    const QString title = ToUnicodeString(section->GetTitle());
    if (!Matches(title, text)) continue;
    const GoToItemImpl item(
        GoToItemType::Section, title, SectionImage(*section), QString(),
        CreateSectionAppLinkText(session_.GetFileName(), section->GetId(), QString()), 0,
        section->GetId());
    listener_->ItemFound(item);
  }
}

// Gives only the direct parent, not the whole path: for a note under B, itself under A, the result
// is "B". It is empty when the note is gone, has no parent or sits directly under the root.
QString GoToItemFinderImpl::ParentTitle(const KestrinCore::Uuid& noteId) const {
  KestrinCore::Note* note = manager_.GetNoteRepository()->Find(noteId);
  if (note == nullptr || !note->HasParent()) return QString();
  KestrinCore::Note* parent = note->GetParent();
  return parent != nullptr && !parent->IsRoot() ? ToUnicodeString(parent->GetTitle()) : QString();
}

void GoToItemFinderImpl::FindNotes(const QString& text) {
  const CoreStringPtr typed = ToCoreString(text);
  // A half-typed text may not be a valid query; notes are then skipped while the other kinds are
  // still searched.
  if (!IsValidSearchQuery(*typed)) return;
  // Limits the query to titles and adds a wildcard at the end, so "shad" finds "Shaded".
  const DestroyingPtr<KestrinCore::String> query(CreateQueryForTermWithFieldSpecifier(
      *typed, *ToCoreString(QStringLiteral("title")), KestrinCore::WildcardPosition::Trailing));
  if (!query) return;
  const DestroyingPtr<KestrinCore::Enumerator<const KestrinCore::SearchItem*>> found(
      manager_.GetNoteRepository()->SearchItemsWithoutExcerpts(*query, sectionId_.Get(), -1,
                                                               false));
  // A null enumerator ends the loop at once. Title and icon come from the hit; only the parent's
  // title needs the note itself.
  while (found && found->MoveNext()) {
    const KestrinCore::SearchItem* hit = found->GetCurrent();
    const GoToItemImpl item(
        GoToItemType::Note, ToUnicodeString(hit->GetTitle()), hit->GetIcon() + kGoToNoteImageOffset,
        ParentTitle(hit->GetNoteId()),
        CreateAppLinkText(session_.GetFileName(), hit->GetNoteId(), QString(), QString()), 0,
        hit->GetNoteId());
    listener_->ItemFound(item);
  }
}

void GoToItemFinderImpl::FindPerspectives(const QString& text) {
  const DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Perspective*>> perspectives(
      manager_.GetPerspectiveRepository()->FindBySection(sectionId_.Get()));
  if (!perspectives) return;
  for (int32_t i = 0; i < perspectives->GetCount(); ++i) {
    KestrinCore::Perspective* perspective = perspectives->Get(i);
    const QString title = ToUnicodeString(perspective->GetTitle());
    if (!Matches(title, text)) continue;
    const GoToItemImpl item(GoToItemType::Perspective, title, PerspectiveImage(*perspective),
                            QString(),
                            CreatePerspectiveAppLinkText(session_.GetFileName(), sectionId_.Get(),
                                                         perspective->GetId(), QString()),
                            0, perspective->GetId());
    listener_->ItemFound(item);
  }
}

void GoToItemFinderImpl::FindTags(const QString& text) {
  const DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Tag*>> tags(
      manager_.GetTagRepository()->GetAll());
  if (!tags) return;
  for (int32_t i = 0; i < tags->GetCount(); ++i) {
    KestrinCore::Tag* tag = tags->Get(i);
    const QString name = ToUnicodeString(tag->GetName());
    if (!Matches(name, text)) continue;
    // The name is what gets matched and shown, but the link carries the lineage, which tells apart
    // tags of the same name under different parents.
    const DestroyingPtr<KestrinCore::String> lineage(manager_.GetTagService()->GetLineage(tag));
    const GoToItemImpl item(
        GoToItemType::Tag, name, kGoToTagImage, QString(),
        CreateTagAppLinkText(session_.GetFileName(), ToUnicodeString(lineage.get())), 0,
        tag->GetId());
    listener_->ItemFound(item);
  }
}

void GoToItemFinderImpl::ListRecent() {
  // The relevancy is the negated position, so entry 0 gets 0 and entry 2 gets -2. Skipped entries
  // leave gaps, for example 0 then -2, which do not disturb the order.
  for (int i = 0; i < recent_.GetCount(); ++i) ReportRecent(recent_.GetAt(i), -i);
}

// Reports nothing when the link can't be parsed, its target is gone or its kind isn't chosen. The
// stored text itself becomes the item's link, so opening the row uses exactly the remembered link.
void GoToItemFinderImpl::ReportRecent(const QString& text, int relevancy) {
  const DestroyingPtr<KestrinCore::AppLink> link(ParseAppLink(*ToCoreString(text)));
  if (!link || !link->IsValid()) return;
  const bool notebookOnly = IsNotebookOnlyLink(*link);
  const QString fileName = GetAppLinkFileName(text);
  // A link to a notebook as a whole may name any file. Other links are kept only for the current
  // notebook, because their ids are looked up in this session's manager.
  if (!notebookOnly && !SamePath(fileName, session_.GetFileName())) return;

  const KestrinCore::Uuid& noteId = link->GetNoteId();
  std::unique_ptr<GoToItemImpl> item;
  // Each branch tests the kind of link together with the chosen kinds, so a link of a kind that is
  // switched off falls through and normally leaves item null.
  if (link->IsNoteLink() && Has(GoToItemType::Note)) {
    const NoteFacade note = NoteFacade::FromNoteId(manager_, noteId);
    // Recent notes obey the same limit as searched ones: they must still exist and lie in the
    // finder's section.
    if (note.GetNote() == nullptr || !UuidEquals(note.GetSectionId(), sectionId_.Get())) return;
    item = std::make_unique<GoToItemImpl>(GoToItemType::Note, note.GetTitle(),
                                          note.GetIcon() + kGoToNoteImageOffset,
                                          ParentTitle(noteId), text, relevancy, noteId);
  } else if (link->IsPerspectiveLink() && Has(GoToItemType::Perspective)) {
    KestrinCore::Perspective* perspective =
        manager_.GetPerspectiveRepository()->FindById(link->GetPerspectiveId());
    // The perspective must exist and belong to the finder's section, and that section must itself
    // still be there.
    if (perspective == nullptr || !UuidEquals(perspective->GetSectionId(), sectionId_.Get()) ||
        manager_.GetSectionRepository()->Find(perspective->GetSectionId()) == nullptr) {
      return;
    }
    item = std::make_unique<GoToItemImpl>(
        GoToItemType::Perspective, ToUnicodeString(perspective->GetTitle()),
        PerspectiveImage(*perspective), QString(), text, relevancy, noteId);
  } else if (IsSectionOnlyLink(*link) && Has(GoToItemType::Section)) {
    KestrinCore::Section* section = manager_.GetSectionRepository()->Find(link->GetSectionId());
    // Unlike notes and perspectives, a section is not compared with sectionId_: any section still
    // in this notebook is shown.
    if (section == nullptr) return;
    item =
        std::make_unique<GoToItemImpl>(GoToItemType::Section, ToUnicodeString(section->GetTitle()),
                                       SectionImage(*section), QString(), text, relevancy, noteId);
  } else if (notebookOnly && Has(GoToItemType::Notebook)) {
    // A closed notebook shows its file's name and no colour.
    CoreSession* open = sessions_.FindByFileName(fileName);
    const QString title = open != nullptr ? open->GetName() : GetFileTitle(fileName, false);
    const int image = open != nullptr ? NotebookImage(open->GetEntityManager())
                                      : kNoColorCode + kGoToNotebookImageOffset;
    item = std::make_unique<GoToItemImpl>(GoToItemType::Notebook, title, image, QString(), text,
                                          relevancy, noteId);
  } else if (link->IsTagLink() && Has(GoToItemType::Tag)) {
    // The title is the tag text taken from the link; the tag repository is not asked.
    item = std::make_unique<GoToItemImpl>(GoToItemType::Tag, ToUnicodeString(link->GetTag()),
                                          kGoToTagImage, QString(), text, relevancy, noteId);
  }
  // The single place where a recent item is reported; the item is destroyed on return.
  if (item) listener_->ItemFound(*item);
}

}  // namespace Kestrin
