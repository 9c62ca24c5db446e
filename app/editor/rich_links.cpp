/*
 * Rewrites link targets, either throughout a loaded document or one at a time for readers and
 * writers, by handing app links to the shared conversion functions. The document walk leaves the
 * choice of the new target to the virtual ConvertLink.
 */
#include "editor/rich_links.h"

#include <QTextBlock>

#include "sessions/app_link_utils.h"
#include "settings/options.h"

namespace Kestrin {

bool RvLinkConverter::ConvertLinks(RichDoc& doc) {
  struct Change {
    int start;
    int end;
    QTextCharFormat format;
  };
  // Changes are collected before any is applied, since setting a format can split or merge the
  // fragments being walked. The stored positions stay valid because formats do not alter the text
  // length.
  std::vector<Change> changes;
  QTextDocument& document = doc.Document();
  // The document's blocks run through every table cell in order.
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      QTextCharFormat format = fragment.charFormat();
      const QString tag = format.anchorHref();
      if (tag.isEmpty()) continue;
      const QString converted = ConvertLink(tag);
      if (converted == tag) continue;
      format.setAnchorHref(converted);
      changes.push_back({fragment.position(), fragment.position() + fragment.length(), format});
    }
  // Returning here keeps an unchanged document free of an empty edit.
  if (changes.empty()) return false;
  doc.BeginEdit(RichUndoKind::ModifyItem);
  for (const Change& change : changes) {
    QTextCursor cursor(&document);
    cursor.setPosition(change.start);
    cursor.setPosition(change.end, QTextCursor::KeepAnchor);
    cursor.setCharFormat(change.format);
  }
  doc.EndEdit();
  return true;
}

bool RelativeLinksSetting() {
  const Options* options = GetOptions();
  return options && options->relativeLinks;
}

// The setting is read once, at construction; ReadHyperlink reads it anew on each call.
RveLinkConverter::RveLinkConverter(QString notebookFile)
    : RveLinkConverter(std::move(notebookFile), RelativeLinksSetting()) {}

QString RveLinkConverter::ConvertLink(const QString& target) {
  return ConvertAppLinkText(target, notebookFile_, relativeLinks_);
}

QString RveImportEvents::ReadHyperlink(const QString& target) const {
  if (!LooksLikeAppLink(target)) return target;
  return ConvertAppLinkText(target, notebookFile, RelativeLinksSetting());
}

QString RveExportEvents::WriteHyperlink(const QString& tag) const {
  return ResolveAppLinkText(tag, notebookFile);
}

}  // namespace Kestrin
