/*
 * Implements the lines as a vector of text and owned payload, so erasing or overwriting an element
 * is what frees the payload. The free functions at the end work through the public methods.
 */
#include "sessions/object_string_list.h"

#include <stdexcept>

namespace Kestrin {

int ObjectStringList::Add(const QString& text, std::unique_ptr<ObjectData> object) {
  lines_.push_back({text, std::move(object)});
  return GetCount() - 1;
}

void ObjectStringList::SetObject(int index, std::unique_ptr<ObjectData> object) {
  // A negative index becomes a huge unsigned one, so at() throws for it too.
  lines_.at(index).object = std::move(object);
}

void ObjectStringList::Delete(int index) {
  // Erasing does not check its position, unlike at(), so the range is tested first.
  if (index < 0 || index >= GetCount()) throw std::out_of_range("ObjectStringList::Delete");
  lines_.erase(lines_.begin() + index);
}

QStringList ObjectStringList::GetTexts() const {
  QStringList texts;
  for (const Line& line : lines_) texts.append(line.text);
  return texts;
}

void FreeStringsObjects(ObjectStringList& list) {
  for (int i = 0; i < list.GetCount(); ++i) list.SetObject(i, nullptr);
}

void ClearStringsAndObjects(ObjectStringList& list) {
  FreeStringsObjects(list);
  list.Clear();
}

}  // namespace Kestrin
