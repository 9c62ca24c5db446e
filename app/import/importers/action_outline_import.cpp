/*
 * Turns a foreign outline file into notes inside one transacted import. Prepare opens the file and
 * accepts it by its header; DoImport goes on from the position Prepare left, so it needs that call
 * first. The records carry no depth, only child counts, and a stack of the children still to come
 * decides where each note goes. A file that ends too early raises ImportReadError from the reader.
 */
#include "import/importers/action_outline_import.h"

#include <QBuffer>
#include <deque>
#include <stack>

#include "api/outline.h"
#include "api/outline_builder.h"
#include "import/convert/text_importer.h"
#include "import/importers/import_dates.h"
#include "interop/core_links.h"
#include "sessions/note_facade.h"
#include "sessions/note_value_texts.h"
#include "sessions/notebook_opening.h"

namespace Kestrin {
namespace {

constexpr int kHeaderLength = 17;

// A length-prefixed block; the length is checked against the file before it is read.
QByteArray ReadBlock(BinaryFileReader& reader) { return reader.ReadBytes(reader.ReadUInt32()); }

// Without a zero byte the whole block counts.
QByteArray UpToZero(const QByteArray& bytes) {
  const qsizetype zero = bytes.indexOf('\0');
  return zero < 0 ? bytes : bytes.left(zero);
}

}  // namespace

// "abc\0def" gives "def", and "ghi\0" loses its final zero and gives "ghi". "x\0\0" loses one zero
// and ends in an empty piece, which DoImport takes as the end of the records. Without a zero
// lastIndexOf gives -1, so mid starts at 0 and keeps the whole block.
QByteArray ReadActionOutlineTitle(BinaryFileReader& reader) {
  QByteArray block = ReadBlock(reader);
  if (block.endsWith('\0')) block.chop(1);
  QByteArray title = block.mid(block.lastIndexOf('\0') + 1);
  // Five fixed bytes and a sixth of any value, which is why six are removed and the size is tested
  // first.
  if (title.size() >= 6 && title.startsWith(QByteArrayView("\x01\x04\x01\x01\x01", 5))) {
    title.remove(0, 6);
  }
  return title;
}

int ActionOutlineIcon(int code) {
  switch (code) {
    case 3:
      return 7;
    case 4:
      return 9;
    case 5:
      return 8;
    case 6:
      return 10;
    case 7:
      return 11;
    case 8:
      return 12;
    case 9:
      return 13;
    case 10:
      return 6;
    default:
      return 0;
  }
}

ActionOutlineTransactedImport::ActionOutlineTransactedImport(ViewFrameCore& context,
                                                             const QString& path)
    : TransactedImport(context), path_(path) {}

ImportResult ActionOutlineTransactedImport::Prepare() {
  reader_ = std::make_unique<BinaryFileReader>(path_);
  const QByteArray header = UpToZero(reader_->ReadBytes(kHeaderLength));
  // DoImport needs the version too: it decides whether each record has an extra block.
  version2_ = header.contains("[GP][AO][2.0]");
  return version2_ || header.contains("[GP][AO][1.0]") ? ImportResult::kCommitted
                                                       : ImportResult::kFailed;
}

ImportResult ActionOutlineTransactedImport::DoImport() {
  reader_->Skip(8);
  const OutlineBuilderPtr builder =
      CreateOutlineBuilder(*entityManager->GetOutline(GetSectionId()));
  KestrinCore::Note* const anchor = GetImportParentNote();
  KestrinCore::Note* parent = anchor;
  // The last record placed at the import's own top level: the next one follows it, so records
  // without children keep the file's order.
  KestrinCore::Note* lastTop = nullptr;
  // Per open level, the children of its parent still to come.
  std::stack<int, std::deque<int>> levels;
  int count = 0;
  while (!reader_->AtEnd()) {
    QByteArray title = ReadActionOutlineTitle(*reader_);
    if (title.isEmpty()) break;
    // In version 2 files such a title belongs to no note, and nothing after it is read.
    if (version2_ && title.startsWith("TPF") && title.contains("TNodeStyleHolder")) break;
    int iconCode = 0;
    // Two 01 bytes and an icon code come before the text: 01 01 06 "Tasks" gives code 6, which
    // becomes icon 10, and the title "Tasks".
    if (title.size() >= 3 && title.startsWith("\x01\x01")) {
      iconCode = static_cast<uint8_t>(title[2]);
      title.remove(0, 3);
    }
    const QByteArray text = UpToZero(ReadBlock(*reader_));
    // The block is not used but has to be read, or its length would be taken for the child count.
    if (version2_) ReadBlock(*reader_);

    // Levels whose children have all come are closed before the note is placed, and parent climbs
    // one step for each. With Top announcing 2 and One announcing 1, the stack is 1,0 after Deep;
    // the next record pops the 0, climbs from One to Top and becomes Top's second child.
    while (!levels.empty() && levels.top() == 0) {
      levels.pop();
      parent = parent->GetParent();
    }
    KestrinCore::Note* note;
    if (levels.empty()) {
      if (lastTop) {
        note = builder->AddAfter(lastTop);
      } else {
        note = anchor->IsRoot() ? builder->AddLastChild(anchor) : builder->AddAfter(anchor);
      }
      lastTop = note;
    } else {
      --levels.top();
      note = builder->AddLastChild(parent);
    }

    const NoteFacade facade(note, entityManager);
    if (firstNoteId_.Get().IsNull()) firstNoteId_ = note->GetId();
    const QString titleText = DecodeAnsiText(title);
    if (IsUrl(titleText, true)) facade.SetUrl(titleText);
    facade.SetTitle(titleText);
    if (const int icon = ActionOutlineIcon(iconCode)) facade.SetIcon(icon);
    if (!text.isEmpty()) {
      TextImporter importer(&facade, coreSession->GetFileName(),
                            coreSession->GetRichDocumentReader());
      // Only the comparison is in lower case; the importer gets the RTF bytes as they are in the
      // file, not decoded.
      if (text.left(6).toLower() == "{\\rtf1") {
        QByteArray rtf = text;
        QBuffer stream(&rtf);
        stream.open(QIODevice::ReadOnly);
        importer.ImportRtf(stream);
      } else {
        importer.ImportText(DecodeAnsiText(text));
      }
    }
    const uint32_t children = reader_->ReadUInt32();
    if (children != 0) {
      // The count comes from the file and is capped to fit an int. The loop ends with the file
      // even when fewer children follow than were announced.
      levels.push(static_cast<int>(std::min<uint32_t>(children, INT32_MAX)));
      parent = note;
    }
    ApplyDefaultTemplate(facade);
    ++count;
    Progress().ShowText(FormatImportProgressText(count));
    if (Progress().IsCancelled()) return ImportResult::kCancelled;
  }
  return ImportResult::kCommitted;
}

ImportResult ImportActionOutlineFile(ViewFrameCore& context, const QString& path) {
  ActionOutlineTransactedImport import(context, path);
  return import.Run();
}

}  // namespace Kestrin
