// TreePad's ".hjt" text format: a header line, then node records (property lines, "<node>",
// title, level, text lines up to the end mark), with the draft pad, bookmark and option blocks
// among the property lines. Every node becomes a note placed by its level; its properties give
// check boxes, formatting, colours and dates; links between nodes become links between notes.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <unordered_map>
#include <vector>

#include "import/importers/import_dates.h"
#include "import/importers/transacted_import.h"
#include "interop/auto_uuid.h"

namespace Kestrin {

struct TreePadNode {
  QByteArray title;
  int level = 0;
  QByteArray properties;  // each line followed by "\n"
  QByteArray content;     // each line followed by "\n"
};
using TreePadNodes = std::vector<TreePadNode>;

// Lines end at LF; a CR before it is dropped and a NUL cuts the line's text.
class TreePadLineReader {
 public:
  explicit TreePadLineReader(QByteArray text) : text_(std::move(text)) {}
  bool ReadLine(QByteArray& line);
  qsizetype GetPosition() const { return position_; }
  void SetPosition(qsizetype position) { position_ = position; }

 private:
  QByteArray text_;
  qsizetype position_ = 0;
};

// The bytes 0x00 to 0x20 removed at both ends.
QByteArray TrimTreePadText(const QByteArray& text);
// The whole file, or the tree entry of a ".tpd" archive; false when it cannot be read.
bool ReadTreePadFile(const QString& path, QByteArray& out);
bool IsTreePadText(const QByteArray& text);
// Empty when the header test fails; a level line that is no integer raises ImportReadError.
TreePadNodes ParseTreePadNodes(const QByteArray& text);
QByteArray ReadTreePadScrapbook(const QByteArray& text);
bool IsTreePadTextProtected(const QByteArray& text);
void AddTreePadDraftPadNode(TreePadNodes& nodes, const QByteArray& text, const QByteArray& title);
ImportedNoteDates GetTreePadNodeDates(const QByteArray& properties);

// A value read as a Windows colour (red lowest): hexadecimal, 0 to 0xFFFFFF; -1 when absent.
int ParseTreePadColor(const QString& value);
// Applies "nft", "cl" to a new formatting; null when it has no property.
KestrinCore::CharacterFormatting* MakeTreePadFormatting(const QByteArray& properties);

struct TreePadImportOptions {
  int baseLevel = 0;
  KestrinCore::Note* parentNote = nullptr;
  AutoUuid noteTemplateId;
};

// From "idnode://" or "guidnode://" and a node's key to the new note's id.
using TreePadLinkTargets = std::unordered_map<QString, AutoUuid>;

class TreePadNodeContentImporter;

class TreePadTransactedImport : public TransactedImport {
 public:
  TreePadTransactedImport(ViewFrameCore& context, const QString& path);
  ~TreePadTransactedImport() override;

 protected:
  ImportResult Prepare() override;
  ImportResult DoImport() override;
  AutoUuid GetFirstImportedNoteId() const override { return firstNoteId_; }
  // The password dialog until the nodes decrypt; false when the user cancels.
  bool AskPassword(QByteArray& draftPad);
  virtual void ShowWrongPassword();

 private:
  // The new notes' ids in node order; null when the user held Esc.
  bool ImportNodes(const TreePadImportOptions& options, std::vector<AutoUuid>& ids);
  void ConvertLinks(const TreePadLinkTargets& targets, const std::vector<AutoUuid>& ids);

  QString path_;
  TreePadNodes nodes_;
  AutoUuid firstNoteId_;
};

// "TreePad".
ImportResult ImportTreePadFile(ViewFrameCore& context, const QString& path);

}  // namespace Kestrin
