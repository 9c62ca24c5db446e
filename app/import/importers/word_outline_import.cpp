/*
 * Loads a Word or RTF document into a hidden editor and cuts it into notes at the paragraphs that
 * carry an outline level. Prepare has to succeed first: it fills richView_ and items_, and the
 * later steps address the document by index into items_. DoImport walks those indices, takes a
 * title through GetHeadingText, adds a note through outlineBuilder_ and passes the section from
 * SaveSection to the note in a memory buffer. The helpers share StartsHeading, so title text and
 * section end at the same next heading.
 */
#include "import/importers/word_outline_import.h"

#include <QBuffer>

#include "base/exceptions.h"
#include "base/file_names.h"
#include "base/formatting.h"
#include "base/ui_texts.h"
#include "editor/rich_edit.h"
#include "editor/rich_styles.h"
#include "editor/rich_utils.h"
#include "editor/rich_view_edit_adaptor.h"
#include "import/convert/text_importer.h"
#include "import/importers/import_memory.h"
#include "platform/res_string.h"
#include "sessions/note_facade.h"
#include "sessions/note_import_reports.h"
#include "sessions/note_template_choice.h"
#include "startup/app.h"

namespace Kestrin {
namespace {

constexpr int kHeadingTextLimit = 255;

}  // namespace

WordOutlineTransactedImport::WordOutlineTransactedImport(ViewFrameCore& context,
                                                         const QString& path)
    : TransactedImport(context), path_(path) {}

// Defined here because the header merely forward-declares RichEdit, and unique_ptr needs the
// complete type to delete it.
WordOutlineTransactedImport::~WordOutlineTransactedImport() = default;

void WordOutlineTransactedImport::ShowCannotImport() {
  if (theApp) theApp->ShowInformation(LoadResString(Reconst::ErrorWordOutlineCannotImport));
}

void WordOutlineTransactedImport::ReportLowMemory() { ReportFilesSkippedLowMemory({path_}); }

ImportResult WordOutlineTransactedImport::Prepare() {
  if (!HasMemoryToImportWordOutline(path_)) {
    ReportLowMemory();
    return ImportResult::kFailed;
  }
  RichStyleSheet sheet;
  ResetRichViewStyles(StandardStyleSheet(), sheet);
  richView_ = CreateHiddenRichViewEdit(sheet);
  RichViewEditAdaptor adaptor(richView_.get(), false);
  bool read = true;
  try {
    if (IsRtfFileName(path_))
      read = adaptor.InsertRtfFile(path_, coreSession->GetFileName());
    else if (IsDocxFileName(path_))
      read = adaptor.InsertDocxFile(path_, coreSession->GetFileName());
  } catch (const FileNotFoundException&) {
    // A missing file gets the same message as one the reader refuses; other exceptions pass
    // through to the caller.
    read = false;
  }
  if (!read) {
    ShowCannotImport();
    return ImportResult::kFailed;
  }
  // Its headings and runs take the standard styles a single Word or RTF file's note gets.
  ApplySemanticStyles(richView_->Doc());
  // Taken after the styles are applied, so the style numbers kept here match the list OutlineLevel
  // looks in. Editing the document later would leave these numbers and offsets stale.
  items_ = richView_->Doc().Items();
  return ImportResult::kCommitted;
}

int WordOutlineTransactedImport::OutlineLevel(int item) const {
  return richView_->Doc().Styles().ParaStyle(items_[item].paraStyle).outlineLevel;
}

bool WordOutlineTransactedImport::StartsLine(int item) const {
  return items_[item].paragraphStart || (item > 0 && items_[item - 1].kind == RichItemKind::Break);
}

// A heading made of several runs has the level on every run, but just its first run has
// paragraphStart, so it opens one section.
bool WordOutlineTransactedImport::StartsHeading(int item) const {
  return items_[item].paragraphStart && OutlineLevel(item) > 0;
}

// The text begins with a line feed when the item starts a paragraph: a heading "Plan" over "Buy
// milk" gives "\nPlan\nBuy milk". An empty heading therefore lets the first body line become the
// title.
QString WordOutlineTransactedImport::GetHeadingText(int item) const {
  QString text;
  const int count = static_cast<int>(items_.size());
  for (int j = item; j < count; ++j) {
    if (StartsLine(j)) text += u'\n';
    text += items_[j].text;
    // Tested after appending, so the last item stays whole and the result may be longer than the
    // limit.
    if (text.size() > kHeadingTextLimit) break;
    if (j + 1 < count && StartsHeading(j + 1)) break;
  }
  return text;
}

void WordOutlineTransactedImport::SaveSection(int item, QIODevice& stream) {
  int last = item;
  while (last + 1 < static_cast<int>(items_.size()) && !StartsHeading(last + 1)) ++last;
  RichDoc& doc = richView_->Doc();
  // Item starts and ends are the offsets the selection of whole items would take.
  doc.Caret().setPosition(items_[item].start);
  // KeepAnchor stretches the selection from the position just set; a plain move would leave
  // nothing selected to save.
  doc.Caret().setPosition(items_[last].end, QTextCursor::KeepAnchor);
  stream.write(doc.SaveSelection());
}

ImportResult WordOutlineTransactedImport::DoImport() {
  const int base = GetImportParentLevel();
  outlineBuilder_ = std::make_unique<IndentOutlineBuilder>(
      *entityManager->GetOutline(GetSectionId()), *GetImportParentNote(),
      ChooseNoteTemplateId(*entityManager, GetSectionId()));
  int created = 0;
  for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
    if (i != 0 && !items_[i].paragraphStart) continue;
    const int level = OutlineLevel(i);
    // Body paragraphs were already saved with the section before them; item 0 passes so that text
    // ahead of the first heading gets a note.
    if (level <= 0 && i != 0) continue;
    const QString title = GetFirstNonBlankLine(GetHeadingText(i));
    if (title.isEmpty()) continue;
    // With a base of 1, a level 3 heading goes in at 3; the note of item 0 goes in at 0 whatever
    // its level.
    const NoteFacade note(outlineBuilder_->AddAtLevel(i == 0 ? 0 : base + level - 1),
                          entityManager);
    note.SetTitle(title);
    QBuffer section;
    section.open(QIODevice::ReadWrite);
    SaveSection(i, section);
    // Writing left the buffer at its end, and the importer reads from the current position.
    section.seek(0);
    TextImporter importer(&note, coreSession->GetFileName(), coreSession->GetRichDocumentReader());
    importer.ImportRvf(section);
    // The text stays the plain count; Esc is still polled between notes.
    Progress().ShowText(FormatImportProgressText(++created));
    if (Progress().IsCancelled()) return ImportResult::kCancelled;
  }
  return ImportResult::kCommitted;
}

// The builder exists once DoImport has begun; before that the answer is a default id.
AutoUuid WordOutlineTransactedImport::GetFirstImportedNoteId() const {
  return outlineBuilder_ ? AutoUuid(outlineBuilder_->GetFirstNoteId()) : AutoUuid();
}

ImportResult ImportWordOutlineFile(ViewFrameCore& context, const QString& path) {
  WordOutlineTransactedImport import(context, path);
  return import.Run();
}

}  // namespace Kestrin
