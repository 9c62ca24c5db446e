// A list of texts whose lines may each own one payload object, as list boxes and choosers carry
// the entity a line stands for. A line owns its payload: removing the line, replacing the
// payload or clearing the list frees it.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace Kestrin {

// The base of string-line payloads.
class ObjectData {
 public:
  virtual ~ObjectData() = default;
};

class ObjectStringList {
 public:
  // The index of the new line.
  int Add(const QString& text, std::unique_ptr<ObjectData> object = nullptr);
  int GetCount() const { return static_cast<int>(lines_.size()); }
  bool IsEmpty() const { return lines_.empty(); }
  const QString& GetText(int index) const { return lines_.at(index).text; }
  // Owned by the line; null for a line without payload.
  ObjectData* GetObject(int index) const { return lines_.at(index).object.get(); }
  void SetObject(int index, std::unique_ptr<ObjectData> object);
  void Delete(int index);
  void Clear() { lines_.clear(); }
  QStringList GetTexts() const;

 private:
  struct Line {
    QString text;
    std::unique_ptr<ObjectData> object;
  };
  std::vector<Line> lines_;
};

// Frees every line's payload; the texts stay.
void FreeStringsObjects(ObjectStringList& list);
// Frees the payloads, then removes every line.
void ClearStringsAndObjects(ObjectStringList& list);

}  // namespace Kestrin
