// Word (".docx") and RTF (".rtf") documents imported along their outline: every paragraph with an
// outline level (a heading) starts a note at the depth its level gives, titled with its first
// line, holding the heading and the body up to the next heading. Text before the first heading
// becomes the first note. The document is read by the rich-text engine into a hidden editor.
#pragma once

#include <QIODevice>
#include <QString>
#include <memory>
#include <vector>

#include "editor/rich_doc.h"
#include "import/importers/transacted_import.h"
#include "sessions/indent_outline_builder.h"

namespace Kestrin {

class RichEdit;

class WordOutlineTransactedImport : public TransactedImport {
 public:
  WordOutlineTransactedImport(ViewFrameCore& context, const QString& path);
  ~WordOutlineTransactedImport() override;

  // The text a title is taken from: the item's paragraph running on into the body, line starts
  // as line feeds, until it passes 255 characters or the next heading begins.
  QString GetHeadingText(int item) const;
  // The section from the item up to the item before the next heading, in the engine's own
  // format.
  void SaveSection(int item, QIODevice& stream);

 protected:
  ImportResult Prepare() override;
  ImportResult DoImport() override;
  AutoUuid GetFirstImportedNoteId() const override;
  // "Cannot import text file!" in the application's information box.
  virtual void ShowCannotImport();
  virtual void ReportLowMemory();

 private:
  // The outline level of the item's paragraph style; 0 for body text.
  int OutlineLevel(int item) const;
  bool StartsLine(int item) const;
  bool StartsHeading(int item) const;

  QString path_;
  std::unique_ptr<RichEdit> richView_;
  std::unique_ptr<IndentOutlineBuilder> outlineBuilder_;
  // The document's items, read once it is loaded.
  std::vector<RichItem> items_;
};

// "Ms Word Outline".
ImportResult ImportWordOutlineFile(ViewFrameCore& context, const QString& path);

}  // namespace Kestrin
