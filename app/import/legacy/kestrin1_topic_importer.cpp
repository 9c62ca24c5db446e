/*
 * Turns a first-generation topic file into notes below one new top-level note. Import checks the
 * magic, steps over the header and the marker, then hands the reader to ImportNodes, which creates
 * the notes and fills them through ApplyRecord. The reader's position is the one thing that says
 * which field comes next, so the reads must follow the layout exactly. A LegacyTopicCorrupted
 * raised on the way becomes a message and a false result; notes already made are not removed here,
 * so that falls to the caller's transaction.
 */
#include "import/legacy/kestrin1_topic_importer.h"

#include <QFile>
#include <QFileInfo>
#include <array>

#include "api/outline.h"
#include "base/format_text.h"
#include "base/ui_texts.h"
#include "import/convert/text_importer.h"
#include "import/importers/import_dates.h"
#include "import/legacy/legacy_topic_format.h"
#include "logging/logger.h"
#include "platform/res_string.h"
#include "sessions/note_facade.h"
#include "sessions/note_value_texts.h"
#include "sessions/scoped_transaction.h"

namespace Kestrin {
namespace {

// Buffer sizes count a terminating zero, as line input into a C buffer does: 4 reads the three
// characters of "kbf", 3 reads the two of "xx".
constexpr int kMagicBuffer = 4;
constexpr int kMarkerBuffer = 3;
constexpr int kHeaderBlocks = 5;
// A node needs at least its five numbers, each a digit and a separator.
constexpr int kSmallestNode = 10;

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsUrlTitle(const QString& title) {
  static const std::array<QString, 6> kPrefixes = {
      QStringLiteral("http://"), QStringLiteral("mailto:"),  QStringLiteral("file:"),
      QStringLiteral("ftp://"),  QStringLiteral("https://"), QStringLiteral("news:")};
  for (const QString& prefix : kPrefixes)
    if (title.startsWith(prefix, Qt::CaseSensitive)) return true;
  return false;
}

}  // namespace

// Older 5 and 6 both become 3, 6 by its own case and 5 through the default as 5 - 2. The default
// also clamps: 0 and 2 give 0, while 9 gives 7.
int MapVersion1StateIcon(int older) {
  switch (older) {
    case 1:
      return 0;
    case 3:
      return 6;
    case 4:
      return 1;
    case 6:
      return 3;
    case 7:
      return 4;
    case 8:
      return 5;
    default:
      return older - 2 < 0 ? 0 : older - 2;
  }
}

Version1TextReader::Version1TextReader(QByteArray bytes) : bytes_(std::move(bytes)) {
  // Folding comes before the first read, so block lengths and GetRemaining count a line end as one
  // character. A lone carriage return stays and passes as white space.
  bytes_.replace("\r\n", "\n");
}

QByteArray Version1TextReader::ReadLine(int bufferSize) {
  QByteArray line;
  while (line.size() < bufferSize - 1 && position_ < bytes_.size()) {
    const char c = bytes_[position_++];
    line.append(c);
    if (c == '\n') break;
  }
  return line;
}

void Version1TextReader::SkipWhiteSpace() {
  while (position_ < bytes_.size() && IsSpace(bytes_[position_])) ++position_;
}

// Without digits, value keeps what the caller put there and a lone sign is not consumed. Digits
// too long for 64 bits are consumed, set value to 0 and return false.
bool Version1TextReader::ReadNumber(int& value) {
  SkipWhiteSpace();
  qsizetype end = position_;
  if (end < bytes_.size() && (bytes_[end] == '-' || bytes_[end] == '+')) ++end;
  const qsizetype digits = end;
  while (end < bytes_.size() && bytes_[end] >= '0' && bytes_[end] <= '9') ++end;
  if (end == digits) return false;
  bool ok = false;
  const long long number = bytes_.mid(position_, end - position_).toLongLong(&ok);
  position_ = end;
  value = static_cast<int>(number);
  // The next block starts at the first character that is not white space. The character ReadBlock
  // drops therefore shields leading spaces of the text: after "3\n", the block "# a" yields " a".
  SkipWhiteSpace();
  return ok;
}

QByteArray Version1TextReader::ReadBlock(int n) {
  // Tested before the position moves. Zero and negative lengths pass and give an empty block
  // without consuming anything.
  if (n > GetRemaining())
    throw LegacyTopicCorrupted(
        QStringLiteral("A block of %1 characters passes the end of the file").arg(n));
  if (n <= 0) return QByteArray();
  const QByteArray block = bytes_.mid(position_ + 1, n - 1);
  position_ += n;
  return block;
}

Kestrin1TopicImporter::Kestrin1TopicImporter(LegacyImportUi& ui, CoreSession* coreSession,
                                             const KestrinCore::Uuid& sectionId,
                                             OutlineSession* outlineSession)
    : BaseKestrinLegacyImporter(ui),
      coreSession_(coreSession),
      sectionId_(sectionId),
      outlineSession_(outlineSession) {}

bool Kestrin1TopicImporter::Import(const QString& path) {
  LegacyImportUi& ui = Ui();
  const QString fileName = QFileInfo(path).fileName();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    ui.ShowInformation(FormatText(LoadResString(Reconst::ErrorFileInUse), {fileName}));
    return false;
  }
  Version1TextReader reader(file.readAll());
  file.close();
  if (reader.ReadLine(kMagicBuffer) != "kbf") {
    ui.ShowInformation(LoadResString(Reconst::ErrorInvalidKestrin1xFile));
    return false;
  }
  reader.SkipWhiteSpace();
  try {
    reader.ReadLine(kMarkerBuffer);
    int unused = 0;
    // The line end after a block is eaten as leading white space by the next ReadNumber. A missing
    // length counts as 0.
    for (int i = 0; i < kHeaderBlocks; ++i) {
      int length = 0;
      if (!reader.ReadNumber(length)) length = 0;
      reader.ReadBlock(length);
    }
    reader.ReadNumber(unused);
    if (reader.ReadLine(kMarkerBuffer) != "xx") {
      ui.ShowInformation(FormatText(LoadResString(Reconst::ErrorReadingInputFile), {fileName}));
      return false;
    }
    reader.SkipWhiteSpace();
    return ImportNodes(path, reader);
  } catch (const LegacyTopicCorrupted&) {
    LogCurrentException("Reading a topic", __FILE__, __LINE__);
    ui.ShowInformation(LoadResString(Reconst::ErrorReadingLegacyFile));
    return false;
  }
}

bool Kestrin1TopicImporter::ImportNodes(const QString& path, Version1TextReader& reader) {
  NotifyImportStarted();
  int count = 0;
  if (!reader.ReadNumber(count)) count = 0;
  // count includes the root, whose record comes last, hence count - 1. With 99999 announced and 50
  // characters left, 99998 > 5 raises before a note is created.
  if (count > 1 && count - 1 > reader.GetRemaining() / kSmallestNode)
    throw LegacyTopicCorrupted(QStringLiteral("The topic announces %1 nodes").arg(count));

  KestrinCore::EntityManager* manager = coreSession_->GetEntityManager();
  KestrinCore::Outline* outline = manager->GetOutline(sectionId_.Get());
  NodeInfos nodes(manager, outlineSession_, 0);
  KestrinCore::Note* root = outline->AddTopLevelNote();
  // The root takes index 0 and record n takes index n, so parent serves directly as an index. A
  // parent has to precede its children in the file, since nodes holds just the notes made so far.
  nodes.AddNode(root->GetId(), 0);
  const QString fileName = QFileInfo(path).fileName();

  for (int number = 1; number < count; ++number) {
    int length = 0;
    if (!reader.ReadNumber(length)) length = 0;
    const QByteArray text = reader.ReadBlock(length);
    if (!reader.ReadNumber(length)) length = 0;
    const QByteArray title = reader.ReadBlock(length);
    int parent = 0, icon = 0, unused = 0;
    reader.ReadNumber(parent);
    reader.ReadNumber(icon);
    reader.ReadNumber(unused);

    KestrinCore::Note* parentNote = nodes.At(parent).GetNote();
    KestrinCore::Note* note = outline->AddLastChild(parentNote);
    nodes.AddNode(note->GetId(), 0);
    ApplyRecord(note, text, title, MapVersion1StateIcon(icon));
    ApplyDefaultTemplate(NoteFacade(note, manager));
    ReportProgress(path, fileName, number, count);
    if (IsCancelled()) return false;
  }

  int rootLength = -1;
  if (!reader.ReadNumber(rootLength)) rootLength = -1;
  // A length of 1 is a record with empty text, because the dropped character counts; a smaller or
  // missing length means the root has no record.
  if (rootLength < 1) {
    NoteFacade(root, manager).SetTitle(LoadResString(Reconst::UntitledNoteTitle));
  } else {
    const QByteArray text = reader.ReadBlock(rootLength);
    int length = 0;
    if (!reader.ReadNumber(length)) length = 0;
    const QByteArray title = reader.ReadBlock(length);
    int icon = 0;
    reader.ReadNumber(icon);
    ApplyRecord(root, text, title, MapVersion1StateIcon(icon));
  }
  FlushOrThrow(manager);
  return true;
}

void Kestrin1TopicImporter::ApplyRecord(KestrinCore::Note* note, const QByteArray& text,
                                        const QByteArray& title, int icon) {
  const NoteFacade facade(note, coreSession_->GetEntityManager());
  if (!text.isEmpty()) {
    TextImporter importer(&facade, coreSession_->GetFileName(),
                          coreSession_->GetRichDocumentReader());
    importer.ImportText(DecodeAnsiText(text));
  }
  facade.SetIcon(icon);
  const QString titleText = DecodeAnsiText(title);
  facade.SetTitle(titleText);
  if (IsUrlTitle(titleText)) facade.SetUrl(titleText);
}

}  // namespace Kestrin
