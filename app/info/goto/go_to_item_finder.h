// Go-to-anything's non-visual half: the kinds of items it finds, one found item, and the finder
// that reports matches for a typed text (or the recently opened items for an empty one) to its
// single listener. Items handed to the listener live only for the call.
#pragma once

#include <QString>
#include <cstdint>
#include <set>

#include "api/uuid.h"

namespace Kestrin {

enum class GoToItemType : int32_t {
  Notebook = 0,
  Section = 1,
  Note = 2,
  Tag = 3,
  Perspective = 4,
};
inline constexpr int32_t kGoToItemTypeCount = 5;
using GoToItemTypes = std::set<GoToItemType>;

class GoToItem {
 public:
  virtual ~GoToItem() = default;
  virtual GoToItemType GetType() const = 0;
  virtual const QString& GetTitle() const = 0;
  // Into the note tree's shared image list.
  virtual int GetImageIndex() const = 0;
  // Shown after the title; empty for every kind but notes.
  virtual const QString& GetLineage() const = 0;
  // The app link that opens the item.
  virtual const QString& GetLink() const = 0;
  // 0 for found items; 0, -1, -2 ... for recent items, newest first.
  virtual int GetRelevancy() const = 0;
  // The null id for notebooks and for recent items whose link names no note.
  virtual const KestrinCore::Uuid& GetId() const = 0;
};

class GoToItemFinderEventListener {
 public:
  virtual ~GoToItemFinderEventListener() = default;
  virtual void SearchStarted() = 0;
  virtual void ItemFound(const GoToItem& item) = 0;
  virtual void SearchFinished() = 0;
};

class GoToItemFinder {
 public:
  virtual ~GoToItemFinder() = default;
  // Null: no listener, and Find does nothing.
  virtual void SetListener(GoToItemFinderEventListener* listener) = 0;
  virtual void SetItemTypes(const GoToItemTypes& types) = 0;
  // One search: SearchStarted, the items, SearchFinished.
  virtual void Find(const QString& text) = 0;
  // Every notebook, section, perspective and tag (and the notes the find-all query finds).
  virtual void FindAll() = 0;
};

}  // namespace Kestrin
