// The link pass of a folder import: which file or folder became which note, and the visitor
// that rewrites links between imported files into links between the new notes.
#pragma once

#include <tinyxml2.h>

#include <QString>
#include <QStringList>
#include <map>
#include <string>

#include "api/collections.h"
#include "api/uuid.h"
#include "interop/core_conversions.h"

namespace Kestrin {

class ImportedFileNames;

// Walks the recorded note ids in their text order; each current id is the enumerator's own,
// valid until the next MoveNext. Must not outlive its map.
class IdEnumerator : public KestrinCore::Enumerator<KestrinCore::Uuid*> {
 public:
  void Destroy() override { delete this; }
  ~IdEnumerator() override = default;
  bool MoveNext() override;
  KestrinCore::Uuid* GetCurrent() override { return current_.get(); }

 private:
  friend class ImportedFileNames;
  using Position = std::map<std::string, QString>::const_iterator;
  IdEnumerator(Position first, Position end) : next_(first), end_(end) {}

  Position next_;
  Position end_;
  CoreUuidPtr current_;
};

// From the text form of a note's id to the full path of the file or folder it was made from.
class ImportedFileNames : public KestrinCore::Enumerable<KestrinCore::Uuid*> {
 public:
  virtual ~ImportedFileNames() = default;
  // A new enumerator that the caller releases through its Destroy.
  IdEnumerator* GetEnumerator() const override;

  // A second path for the same note replaces the first.
  void Add(const KestrinCore::Uuid& noteId, const QString& path);
  int GetCount() const { return static_cast<int>(paths_.size()); }
  // Empty when the note has none.
  QString GetFileName(const KestrinCore::Uuid& noteId) const;
  // Another file the note was made from: the page merged with its folder ("Garden.html" beside
  // "Garden/"), which links name.
  void AddAlias(const KestrinCore::Uuid& noteId, const QString& path);
  // The note's file and its aliases.
  QStringList GetFileNames(const KestrinCore::Uuid& noteId) const;

 private:
  std::map<std::string, QString> paths_;
  std::map<std::string, QStringList> aliases_;
};

// Rewrites every "a" element whose "href" names an imported file (resolved against the folder of
// the note's source file; a fragment dropped) into the internal app link of that file's note.
// Web, mail, file-scheme and other addresses, and links to files not imported, stay as they are,
// but for a link into the import's source folder (when one is given), which is written back
// relative to the note's folder: a stored link never names the folders of the importing machine.
class ImportLinkConverter : public tinyxml2::XMLVisitor {
 public:
  ImportLinkConverter(const QString& baseFolder, const ImportedFileNames* fileNames,
                      const QString& sourceFolder = QString())
      : baseFolder_(baseFolder), fileNames_(fileNames), sourceFolder_(sourceFolder) {}

  bool VisitEnter(const tinyxml2::XMLDocument&) override { return true; }
  bool VisitEnter(const tinyxml2::XMLElement& element, const tinyxml2::XMLAttribute*) override;
  // The new link text for the href; empty when it stays.
  virtual QString ConvertLink(const QString& href);
  bool IsModified() const { return modified_; }

 private:
  QString baseFolder_;
  const ImportedFileNames* fileNames_;
  QString sourceFolder_;
  bool modified_ = false;
};

}  // namespace Kestrin
