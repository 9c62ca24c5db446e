// The markup passes that keep a note's facts in step with its text: which notes it links to
// (with the title they show or with words of their own), which stored pictures it shows, where
// it links to one given note, the titles that links to a retitled note show, and the line
// heights older versions wrote. Each walks one document at a time; the note markup driver
// (markup/note_nodus_visitor.h) parses the note, calls Reset, lets the document accept the
// visitor and writes the markup back only when IsModified. Every VisitEnter answers true, so
// the whole document is walked.
//
// Markup is read as written (entity references stay in texts), so link texts are decoded before
// they are compared with titles, and a title written into markup is escaped.
#pragma once

#include <cstdint>
#include <string>

#include "api/collections.h"
#include "api/object_deleter.h"
#include "base/poco_uuid.h"
#include "base/release_policy.h"
#include "base/set_collection.h"
#include "base/vector_list.h"
#include "markup/base_nodus_visitor.h"

namespace KestrinCore {

class Backlink;
class NoteRepository;
class ResourceRepository;

// The attribute that marks a link as showing its note's title; the linked-notes collector
// keeps it, the title updater rewrites only links that carry it.
inline constexpr const char* kAutoTitleLinkAttribute = "data-link-auto-title";

// Ids held once each, compared by value; the set owns them.
using UuidSet = SetCollection<Uuid*, DestroyReleasePolicy>;
using BacklinkList = VectorList<Backlink*, DestroyReleasePolicy>;

// Compares ids by value, where the sets compare pointers.
struct UuidComparer {
  bool Equals(const Uuid* a, const Uuid* b) const;
};

// Adds a copy of the id unless an equal one is there; true when it was added.
bool AddIdOnce(UuidSet& set, const Uuid& id);

// Sorts the note links of a document into those that show the linked note's current title
// (only one text child, equal to the title) and those that show other words, and marks each
// link accordingly with kAutoTitleLinkAttribute. Links to notes that do not exist are left
// alone. A note linked both ways is in both sets.
class NodusLinkedNotesCollector : public BaseNodusVisitor {
 public:
  // The repository is not owned.
  explicit NodusLinkedNotesCollector(NoteRepository& notes);

  bool VisitEnter(const tinyxml2::XMLElement& element,
                  const tinyxml2::XMLAttribute* attribute) override;
  void Reset() override { changes_ = 0; }
  bool IsModified() const override { return changes_ != 0; }

  const UuidSet& GetAutoTitleNoteIds() const { return *autoTitle_; }
  const UuidSet& GetCustomTitleNoteIds() const { return *customTitle_; }
  // Hand the set to the caller and start an empty one.
  DestroyingPtr<UuidSet> TakeAutoTitleNoteIds();

 private:
  NoteRepository& notes_;
  DestroyingPtr<UuidSet> autoTitle_;
  DestroyingPtr<UuidSet> customTitle_;
  uint32_t changes_ = 0;
};

// Rewrites the text of every marked link to the target note that does not show the new title
// yet. Unmarked links and links with anything but one text child keep their words.
class NodusAutoTitleLinksUpdater : public BaseNodusVisitor {
 public:
  NodusAutoTitleLinksUpdater(const Uuid& targetNoteId, std::string newTitle);

  bool VisitEnter(const tinyxml2::XMLElement& element,
                  const tinyxml2::XMLAttribute* attribute) override;
  void Reset() override { changes_ = 0; }
  bool IsModified() const override { return changes_ > 0; }
  uint32_t GetChangeCount() const { return changes_; }

 private:
  std::string newTitle_;
  PocoUuid targetNoteId_;
  uint32_t changes_ = 0;
};

// Lists, in document order, the links of the linking note's markup to the target note, with
// their words and their place. Only reads.
class NodusBacklinksCollector : public BaseNodusVisitor {
 public:
  NodusBacklinksCollector(const Uuid& linkingNoteId, const Uuid& targetNoteId);

  bool VisitEnter(const tinyxml2::XMLElement& element,
                  const tinyxml2::XMLAttribute* attribute) override;
  void Reset() override {}
  bool IsModified() const override { return false; }

  const BacklinkList& GetBacklinks() const { return *backlinks_; }
  // Hands the list to the caller and starts an empty one.
  DestroyingPtr<BacklinkList> TakeBacklinks();

 private:
  PocoUuid linkingNoteId_;
  PocoUuid targetNoteId_;
  DestroyingPtr<BacklinkList> backlinks_;
};

// Collects the ids of the stored resources that the document's pictures show; a picture whose
// resource the notebook does not hold is not counted. Links to attachments do not count. Only
// reads.
class NodusResourceCollector : public BaseNodusVisitor {
 public:
  // The repository is not owned.
  explicit NodusResourceCollector(ResourceRepository& resources);

  bool VisitEnter(const tinyxml2::XMLElement& element,
                  const tinyxml2::XMLAttribute* attribute) override;
  void Reset() override {}
  bool IsModified() const override { return false; }

  const UuidSet& GetResourceIds() const { return *resourceIds_; }

 private:
  ResourceRepository& resources_;
  DestroyingPtr<UuidSet> resourceIds_;
};

// Removes the zero line heights older versions wrote into paragraph styles, exactly
// "line-height: 0.00;" and "line-height: 0%;"; every other spelling stays.
class NodusLineHeightFixer : public BaseNodusVisitor {
 public:
  bool VisitEnter(const tinyxml2::XMLElement& element,
                  const tinyxml2::XMLAttribute* attribute) override;
  void Reset() override { changes_ = 0; }
  bool IsModified() const override { return changes_ > 0; }
  uint32_t GetChangeCount() const { return changes_; }

 private:
  uint32_t changes_ = 0;
};

}  // namespace KestrinCore
