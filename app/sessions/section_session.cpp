/*
 * Keeps the perspectives and columns of one section and tells the listeners about changes to them.
 * The operations that name a perspective reach it through GetPerspectiveSession, which adds a
 * missing one, so even a call that raises no event can lengthen the list. AddColumn appends and
 * leaves the placing to MoveColumn. The event arguments point at the caller's ids and into this
 * object's own lists, so they are built after the change and dropped as soon as Raise returns.
 */
#include "sessions/section_session.h"

#include <memory>

namespace Kestrin {
namespace {

// Gives the first match, or the size of the list when there is none. MoveColumn creates both
// columns before it asks, so it can use the result as an index.
size_t IndexOfColumn(const ColumnSessions& columns, const KestrinCore::Uuid& attributeId) {
  for (size_t i = 0; i < columns.size(); ++i) {
    if (UuidEquals(columns[i].GetAttributeId(), attributeId)) return i;
  }
  return columns.size();
}

}  // namespace

SectionSession::SectionSession(const KestrinCore::Uuid& sectionId,
                               const PerspectiveSessions& perspectives)
    : sectionId_(CloneUuid(sectionId)), perspectives_(perspectives) {}

// Goes through the other constructor, which clones the id and copies the perspectives; the
// dispatcher starts empty.
SectionSession::SectionSession(const SectionSession& other)
    : SectionSession(other.GetSectionId(), other.perspectives_) {}

void SectionSession::AddListener(SectionSessionEventListener* listener) {
  dispatcher_.AddListener(listener);
}

void SectionSession::RemoveListener(SectionSessionEventListener* listener) {
  dispatcher_.RemoveListener(listener);
}

PerspectiveSession& SectionSession::GetPerspectiveSession(const KestrinCore::Uuid& perspectiveId) {
  for (PerspectiveSession& perspective : perspectives_) {
    if (UuidEquals(perspective.GetPerspectiveId(), perspectiveId)) return perspective;
  }
  return perspectives_.emplace_back(perspectiveId, ColumnSessions(), AttributeSorting());
}

void SectionSession::AddColumn(const KestrinCore::Uuid& perspectiveId, const ColumnSession& column,
                               const KestrinCore::Uuid& afterAttributeId) {
  // Appended first, because MoveColumn would otherwise create a hidden column for the attribute.
  // Listeners may hear twice, first of the move and then of the changed columns. When the anchor
  // was last, as B in [A, B], the new column already stands behind it and just the second event
  // comes.
  GetPerspectiveSession(perspectiveId).GetColumns().push_back(column);
  MoveColumn(perspectiveId, column.GetAttributeId(), afterAttributeId);
  const auto args = std::make_unique<PerspectiveSessionEventArgs>(sectionId_.get(), &perspectiveId);
  dispatcher_.Raise(&SectionSessionEventListener::OnColumnsChanged, args.get());
}

void SectionSession::MoveColumn(const KestrinCore::Uuid& perspectiveId,
                                const KestrinCore::Uuid& attributeId,
                                const KestrinCore::Uuid& afterAttributeId) {
  PerspectiveSession& perspective = GetPerspectiveSession(perspectiveId);
  // The anchor first: when neither exists, the moved column lands right behind it.
  perspective.GetColumn(afterAttributeId);
  perspective.GetColumn(attributeId);
  ColumnSessions& columns = perspective.GetColumns();
  // Both positions are looked up after the two GetColumn calls, since creating a column changes
  // the list.
  const size_t from = IndexOfColumn(columns, attributeId);
  const size_t anchor = IndexOfColumn(columns, afterAttributeId);
  if (from == anchor + 1) return;
  size_t to = from;
  // A column cannot follow itself: it stays, and the listeners still hear of the move.
  if (from != anchor) {
    ColumnSession moved = std::move(columns[from]);
    columns.erase(columns.begin() + static_cast<std::ptrdiff_t>(from));
    // Erasing shifts what lay behind the column one place forward. In [A, B, C, D], moving A (0)
    // behind C (2) leaves [B, C, D], and inserting at 2 gives [B, C, A, D]. Moving D (3) behind A
    // (0) does not shift the anchor, so it goes in at 1: [A, D, B, C].
    to = from < anchor ? anchor : anchor + 1;
    columns.insert(columns.begin() + static_cast<std::ptrdiff_t>(to), std::move(moved));
  }
  const auto args = std::make_unique<MovedColumnSessionEventArgs>(sectionId_.get(), &perspectiveId,
                                                                  &columns[to], &afterAttributeId);
  dispatcher_.Raise(&SectionSessionEventListener::OnColumnMoved, args.get());
}

void SectionSession::SetColumns(const KestrinCore::Uuid& perspectiveId,
                                const ColumnSessions& columns) {
  GetPerspectiveSession(perspectiveId).GetColumns() = columns;
  const auto args = std::make_unique<PerspectiveSessionEventArgs>(sectionId_.get(), &perspectiveId);
  dispatcher_.Raise(&SectionSessionEventListener::OnColumnsChanged, args.get());
}

void SectionSession::SetColumnVisible(const KestrinCore::Uuid& perspectiveId,
                                      const KestrinCore::Uuid& attributeId, bool visible) {
  ColumnSession& column = GetPerspectiveSession(perspectiveId).GetColumn(attributeId);
  // Hiding a column that did not exist creates it, already hidden, and ends here without an event.
  if (column.IsVisible() == visible) return;
  column.SetVisible(visible);
  const auto args =
      std::make_unique<ColumnSessionEventArgs>(sectionId_.get(), &perspectiveId, &column);
  dispatcher_.Raise(&SectionSessionEventListener::OnColumnVisibilityChanged, args.get());
}

void SectionSession::SetColumnWidth(const KestrinCore::Uuid& perspectiveId,
                                    const KestrinCore::Uuid& attributeId, ColumnWidth width) {
  ColumnSession& column = GetPerspectiveSession(perspectiveId).GetColumn(attributeId);
  // As with visibility, a missing column has been created by now, and asking for its default width
  // raises no event.
  if (column.GetWidth() == width) return;
  column.SetWidth(width);
  const auto args =
      std::make_unique<ColumnSessionEventArgs>(sectionId_.get(), &perspectiveId, &column);
  dispatcher_.Raise(&SectionSessionEventListener::OnColumnWidthChanged, args.get());
}

void SectionSession::RemoveColumn(const KestrinCore::Uuid& attributeId) {
  // The id may belong to one of the columns that go.
  const AutoUuid removed(attributeId);
  for (PerspectiveSession& perspective : perspectives_) {
    // Removes duplicates of the attribute too. A perspective that loses its last column stays in
    // the list.
    std::erase_if(perspective.GetColumns(),
                  [&](const ColumnSession& column) { return removed == column.GetAttributeId(); });
  }
}

}  // namespace Kestrin
