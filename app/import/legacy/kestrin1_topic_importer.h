// Topic files of the first generation (".kbf"): a text file in the legacy code page, read the
// way the older program's run time read it in text mode. Layout: the magic "kbf", a short line,
// five header blocks and a number, the marker "xx", the node count, the nodes after the root
// (text, title, parent, state icon, one unused number), then the root's own record.
//
// A number line is a decimal integer with the scanf rules: white space before it is skipped, and
// so is any run of white space after it. A block of n is n characters of which the first is
// dropped.
#pragma once

#include <QByteArray>
#include <QString>

#include "import/legacy/legacy_importer.h"

namespace Kestrin {

// The older numbering of state icons in the current one; below 0 is no icon.
int MapVersion1StateIcon(int older);

// Reads a first-generation text with CR LF folded to one newline.
class Version1TextReader {
 public:
  explicit Version1TextReader(QByteArray bytes);

  // Line input into a buffer of that size: at most size - 1 characters, ending after a newline.
  QByteArray ReadLine(int bufferSize);
  void SkipWhiteSpace();
  // False (nothing consumed but white space) when no number follows.
  bool ReadNumber(int& value);
  // Raises LegacyTopicCorrupted when fewer than n characters are left.
  QByteArray ReadBlock(int n);
  qsizetype GetRemaining() const { return bytes_.size() - position_; }

 private:
  QByteArray bytes_;
  qsizetype position_ = 0;
};

class Kestrin1TopicImporter : public BaseKestrinLegacyImporter {
 public:
  // Borrowed.
  Kestrin1TopicImporter(LegacyImportUi& ui, CoreSession* coreSession,
                        const KestrinCore::Uuid& sectionId, OutlineSession* outlineSession);
  bool Import(const QString& path) override;

 private:
  bool ImportNodes(const QString& path, Version1TextReader& reader);
  void ApplyRecord(KestrinCore::Note* note, const QByteArray& text, const QByteArray& title,
                   int icon);

  CoreSession* coreSession_;
  AutoUuid sectionId_;
  OutlineSession* outlineSession_;
};

}  // namespace Kestrin
