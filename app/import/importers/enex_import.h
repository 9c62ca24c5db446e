// Exported notebooks in the ENEX format: one XML file whose "note" elements carry a title, tags,
// Base64 resources and an ENML document as their text. The file is outside input: it is read
// without a DTD and without expanding entities.
#pragma once

#include <tinyxml2.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "import/importers/import_dates.h"
#include "import/importers/transacted_import.h"

namespace Kestrin {

// h = h × 31 + c over the UTF-16 units, in 32-bit arithmetic.
struct UnicodeStringHash {
  size_t operator()(const QString& text) const;
};
struct UnicodeStringEqual {
  bool operator()(const QString& a, const QString& b) const { return a == b; }
};
using NameNoteIdMap = std::unordered_map<QString, AutoUuid, UnicodeStringHash, UnicodeStringEqual>;
using EnexLinkNoteTitleMap =
    std::unordered_map<QString, QString, UnicodeStringHash, UnicodeStringEqual>;
// Digest of a picture (32 lower-case hexadecimal digits) → its name in note content.
using EnexMediaNames = std::map<std::string, std::string>;

int CountEnexNotes(const tinyxml2::XMLElement& root);
ImportedNoteDates ReadEnexNoteDates(const tinyxml2::XMLElement& note);
EnexMediaNames ImportEnexResources(const tinyxml2::XMLElement& note, const NoteFacade& facade);
void ConvertEnexTodos(tinyxml2::XMLElement* element, tinyxml2::XMLDocument& document);
void ReplaceEnexMedia(tinyxml2::XMLElement* element, const EnexMediaNames& media);
// Only U+0020 goes; other white space stays.
std::string TrimTrailingSpaces(const char* text);
// "Table of Contents" or "index" in any ASCII letter case.
bool IsEnexTocTitle(const QString& title);
// Entity and character references of a title or tag decoded: the file means the characters.
QString DecodeEnexText(const char* utf8);
// The Evernote links of a note's ENML text (its "content" element).
void CollectEnexTocLinks(const tinyxml2::XMLElement& content, EnexLinkNoteTitleMap& links);
NameNoteIdMap ResolveEnexTocLinks(const NameNoteIdMap& titles, const EnexLinkNoteTitleMap& toc);
// Turns the "en-crypt" elements below the element into marked blocks that show the cipher text
// and its hint; the answer is how many there were.
int MarkEnexEncrypted(tinyxml2::XMLElement* element);
// A note's ENML text into the document: as XML, else as the HTML cleaner repairs it with ENML's
// elements kept. False when not even that reads text the note has; the document is then empty.
bool ReadEnml(const std::string& text, tinyxml2::XMLDocument& document);
// Whether the markup holds any character outside its tags but blanks.
bool HasEnmlText(const std::string& text);

// Why a file was refused, for the message the import shows; line 0 when no line is known.
enum class EnexRefusal { kUnreadable, kNotAnExport, kDamaged, kTooDeep };
QString FormatEnexRefusal(const QString& path, EnexRefusal reason, int line);

// Evernote note links ("evernote:///…") into internal app links, by table of contents, then by
// the link's decoded text; the export's own link colour is dropped.
class EnexLinkConverter : public tinyxml2::XMLVisitor {
 public:
  EnexLinkConverter(const NameNoteIdMap* titles, const NameNoteIdMap* resolved)
      : titles_(titles), resolved_(resolved) {}
  bool VisitEnter(const tinyxml2::XMLDocument&) override { return true; }
  bool VisitEnter(const tinyxml2::XMLElement& element, const tinyxml2::XMLAttribute*) override;
  bool IsModified() const { return modified_; }

 private:
  const NameNoteIdMap* titles_;
  const NameNoteIdMap* resolved_;
  bool modified_ = false;
};

// Collects href → decoded link text of the Evernote links in a table-of-contents note.
class EnexTocLinkCollector : public tinyxml2::XMLVisitor {
 public:
  explicit EnexTocLinkCollector(EnexLinkNoteTitleMap* links) : links_(links) {}
  bool VisitEnter(const tinyxml2::XMLDocument&) override { return true; }
  bool VisitEnter(const tinyxml2::XMLElement& element, const tinyxml2::XMLAttribute*) override;

 private:
  EnexLinkNoteTitleMap* links_;
};

class EnexTransactedImport : public TransactedImport {
 public:
  EnexTransactedImport(ViewFrameCore& context, const QString& path);

 protected:
  ImportResult Prepare() override;
  ImportResult DoImport() override;
  AutoUuid GetFirstImportedNoteId() const override { return firstNoteId_; }
  void ShowImported() override;
  // The low-memory report for a file too large to load.
  virtual void ReportLowMemory(const QString& path);
  // The information message naming the notes whose text could not be read; nothing for none.
  virtual void ReportTextLeftOut(const QStringList& titles);
  // The information message naming the notes that hold encrypted parts; nothing for none.
  virtual void ReportEncryptedParts(const QStringList& titles);

 private:
  void ImportContent(const tinyxml2::XMLElement& content, const NoteFacade& note,
                     const EnexMediaNames& media, const NameNoteIdMap& titles,
                     const NameNoteIdMap& resolved);

  QString path_;
  std::unique_ptr<tinyxml2::XMLDocument> document_;
  tinyxml2::XMLElement* root_ = nullptr;
  AutoUuid firstNoteId_;
  ImportedNoteDatesForNotes noteDates_;
  QStringList encryptedNotes_;
  // The classes the notes' markup may keep, read once for the whole import.
  std::set<std::string> allowedClasses_;
  QStringList unreadNotes_;
};

// "Evernote (ENEX) Notebook"; a refused file says why.
ImportResult ImportEnexFile(ViewFrameCore& context, const QString& path);

}  // namespace Kestrin
