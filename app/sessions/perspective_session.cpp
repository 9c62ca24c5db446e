/*
 * Implements the copying of column and perspective state and the column lookup. Both copy
 * constructors delegate to the ones that clone the id, so copies never share an id object, and
 * assignment clones it anew.
 */
#include "sessions/perspective_session.h"

namespace Kestrin {

ColumnSession::ColumnSession(const KestrinCore::Uuid& attributeId, bool visible)
    : ColumnSession(attributeId, visible, ColumnWidth()) {}

ColumnSession::ColumnSession(const KestrinCore::Uuid& attributeId, bool visible, ColumnWidth width)
    : attributeId_(CloneUuid(attributeId)), visible_(visible), width_(width) {}

ColumnSession::ColumnSession(const ColumnSession& other)
    : ColumnSession(other.GetAttributeId(), other.visible_, other.width_) {}

ColumnSession& ColumnSession::operator=(const ColumnSession& other) {
  if (this != &other) {
    // The clone is made before reset destroys the old id, so a clone that throws leaves this
    // column unchanged.
    attributeId_.reset(CloneUuid(other.GetAttributeId()));
    visible_ = other.visible_;
    width_ = other.width_;
  }
  return *this;
}

PerspectiveSession::PerspectiveSession(const KestrinCore::Uuid& perspectiveId,
                                       const ColumnSessions& columns,
                                       const AttributeSorting& sorting)
    : perspectiveId_(CloneUuid(perspectiveId)), sorting_(sorting), columns_(columns) {}

PerspectiveSession::PerspectiveSession(const PerspectiveSession& other)
    : PerspectiveSession(other.GetPerspectiveId(), other.columns_, other.sorting_) {}

PerspectiveSession& PerspectiveSession::operator=(const PerspectiveSession& other) {
  if (this != &other) {
    perspectiveId_.reset(CloneUuid(other.GetPerspectiveId()));
    sorting_ = other.sorting_;
    columns_ = other.columns_;
  }
  return *this;
}

// Not a pure read: with columns A and B, asking for C leaves three, the last hidden and 100 wide.
// Appending may move the vector's elements, which invalidates references from earlier calls.
ColumnSession& PerspectiveSession::GetColumn(const KestrinCore::Uuid& attributeId) {
  for (ColumnSession& column : columns_) {
    if (UuidEquals(column.GetAttributeId(), attributeId)) return column;
  }
  return columns_.emplace_back(attributeId, false, ColumnWidth(kDefaultColumnWidth));
}

}  // namespace Kestrin
