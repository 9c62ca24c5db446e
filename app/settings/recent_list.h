// A most-recent-first list of texts with a fixed maximum, as the filter bar, the search pane and
// go-to-anything keep their recent entries.
#pragma once

#include <QString>
#include <QStringList>

namespace Kestrin {

class UnicodeStringRecentList {
 public:
  // A unique list removes every equal entry before it adds a text again.
  UnicodeStringRecentList(int maxCount, bool unique) : maxCount_(maxCount), unique_(unique) {}

  int GetCount() const { return static_cast<int>(items_.size()); }
  const QString& GetAt(int index) const { return items_.at(index); }
  const QStringList& GetItems() const { return items_; }
  bool Contains(const QString& text) const { return items_.contains(text); }

  void Add(const QString& text) {
    while (!items_.isEmpty() && items_.size() >= maxCount_) items_.removeLast();
    if (unique_) items_.removeAll(text);
    items_.prepend(text);
  }
  void Remove(const QString& text) { items_.removeAll(text); }
  // All entries at once, cut from the end to the maximum.
  void SetItems(const QStringList& items) {
    items_ = items;
    while (items_.size() > maxCount_) items_.removeLast();
  }
  void Clear() { items_.clear(); }

 private:
  int maxCount_;
  bool unique_;
  QStringList items_;
};

}  // namespace Kestrin
