// The finder over the open notebooks and one view: notebooks among every open notebook,
// sections and tags in the view's notebook, notes and perspectives in the view's section. A
// name matches when the trimmed text starts it or starts a word after a blank, ignoring case;
// notes come from the full-text index by title.
#pragma once

#include <QString>

#include "api/entity_manager.h"
#include "info/goto/go_to_item_finder.h"
#include "interop/auto_uuid.h"

namespace Kestrin {

class CoreSession;
class OpenCoreSessions;
class UnicodeStringRecentList;

class GoToItemImpl final : public GoToItem {
 public:
  GoToItemImpl(GoToItemType type, QString title, int imageIndex, QString lineage, QString link,
               int relevancy, const KestrinCore::Uuid& id);
  GoToItemType GetType() const override { return type_; }
  const QString& GetTitle() const override { return title_; }
  int GetImageIndex() const override { return imageIndex_; }
  const QString& GetLineage() const override { return lineage_; }
  const QString& GetLink() const override { return link_; }
  int GetRelevancy() const override { return relevancy_; }
  const KestrinCore::Uuid& GetId() const override { return id_.Get(); }

 private:
  QString title_;
  QString lineage_;
  QString link_;
  GoToItemType type_;
  int imageIndex_;
  int relevancy_;
  AutoUuid id_;
};

// Offsets into the note tree's shared image list.
inline constexpr int kGoToNotebookImageOffset = 19;
inline constexpr int kGoToSectionImageOffset = 36;
inline constexpr int kGoToNoteImageOffset = 53;
inline constexpr int kGoToTagImage = 3;
inline constexpr int kGoToTreePerspectiveImage = 17;
inline constexpr int kGoToListPerspectiveImage = 18;

// The rule notebooks, sections, perspectives and tags are matched by.
bool GoToNameMatches(const QString& name, const QString& text);

class GoToItemFinderImpl final : public GoToItemFinder {
 public:
  // Everything is borrowed and must outlive the finder.
  GoToItemFinderImpl(OpenCoreSessions& sessions, CoreSession& session,
                     const KestrinCore::Uuid& sectionId, const UnicodeStringRecentList& recent);

  void SetListener(GoToItemFinderEventListener* listener) override { listener_ = listener; }
  void SetItemTypes(const GoToItemTypes& types) override { types_ = types; }
  void Find(const QString& text) override;
  void FindAll() override { Find(findAllQuery_); }

 private:
  bool Has(GoToItemType type) const { return types_.count(type) != 0; }
  bool Matches(const QString& name, const QString& text) const;
  void FindNotebooks(const QString& text);
  void FindSections(const QString& text);
  void FindNotes(const QString& text);
  void FindPerspectives(const QString& text);
  void FindTags(const QString& text);
  void ListRecent();
  void ReportRecent(const QString& link, int relevancy);
  QString ParentTitle(const KestrinCore::Uuid& noteId) const;

  OpenCoreSessions& sessions_;
  CoreSession& session_;
  KestrinCore::EntityManager& manager_;
  AutoUuid sectionId_;
  const UnicodeStringRecentList& recent_;
  QString findAllQuery_;
  GoToItemFinderEventListener* listener_ = nullptr;
  GoToItemTypes types_;
};

}  // namespace Kestrin
