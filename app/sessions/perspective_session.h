// The note-list state of one perspective in one section: its sort attribute and its columns in
// display order. Plain values: every id is the object's own clone (constructors and setters
// clone what they are given), copies share none, and nothing here notifies anyone; the
// notifying column changes are SectionSession's.
#pragma once

#include <cstdint>
#include <vector>

#include "api/nullable.h"
#include "api/uuid.h"
#include "interop/auto_uuid.h"
#include "interop/core_conversions.h"

namespace Kestrin {

using ColumnWidth = KestrinCore::Nullable<uint16_t>;

// Pixels at 100 % scaling; a null width leaves the note list its own.
class ColumnSession {
 public:
  // No width recorded.
  ColumnSession(const KestrinCore::Uuid& attributeId, bool visible);
  ColumnSession(const KestrinCore::Uuid& attributeId, bool visible, ColumnWidth width);
  ColumnSession(const ColumnSession& other);
  ColumnSession& operator=(const ColumnSession& other);
  ColumnSession(ColumnSession&&) = default;
  ColumnSession& operator=(ColumnSession&&) = default;

  const KestrinCore::Uuid& GetAttributeId() const { return *attributeId_; }
  bool IsVisible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }
  ColumnWidth GetWidth() const { return width_; }
  void SetWidth(ColumnWidth width) { width_ = width; }

 private:
  CoreUuidPtr attributeId_;
  bool visible_;
  ColumnWidth width_;
};

using ColumnSessions = std::vector<ColumnSession>;

// The null attribute id means that the user chose no sorting.
class AttributeSorting {
 public:
  AttributeSorting() = default;
  AttributeSorting(const KestrinCore::Uuid& attributeId, bool descending)
      : attributeId_(attributeId), descending_(descending) {}

  const KestrinCore::Uuid& GetAttributeId() const { return attributeId_.Get(); }
  bool IsDescending() const { return descending_; }

 private:
  AutoUuid attributeId_;
  bool descending_ = false;
};

class PerspectiveSession {
 public:
  PerspectiveSession(const KestrinCore::Uuid& perspectiveId, const ColumnSessions& columns,
                     const AttributeSorting& sorting);
  PerspectiveSession(const PerspectiveSession& other);
  PerspectiveSession& operator=(const PerspectiveSession& other);
  PerspectiveSession(PerspectiveSession&&) = default;
  PerspectiveSession& operator=(PerspectiveSession&&) = default;

  const KestrinCore::Uuid& GetPerspectiveId() const { return *perspectiveId_; }
  AttributeSorting& GetSorting() { return sorting_; }
  const AttributeSorting& GetSorting() const { return sorting_; }
  bool HasSorting() const { return !sorting_.GetAttributeId().IsNull(); }
  void SetSorting(const AttributeSorting& sorting) { sorting_ = sorting; }
  ColumnSessions& GetColumns() { return columns_; }
  const ColumnSessions& GetColumns() const { return columns_; }
  // The first column of the attribute; a missing one is appended first, hidden and of the
  // default width. The reference lasts until the column list changes.
  ColumnSession& GetColumn(const KestrinCore::Uuid& attributeId);

 private:
  CoreUuidPtr perspectiveId_;
  AttributeSorting sorting_;
  ColumnSessions columns_;
};

using PerspectiveSessions = std::vector<PerspectiveSession>;

// The width of a column that a lookup creates.
inline constexpr uint16_t kDefaultColumnWidth = 100;

}  // namespace Kestrin
