/*
 * Imports chosen sections of a foreign SQLite note file as new sections of the open notebook.
 * RunCintaNotesImport works on a temporary copy of the file, lets the user choose, and then makes
 * one section per choice and one note per row in a single transaction. CintaNotesItemImporter
 * fills each note with its text, tags and attachments; text with formatting is rebuilt in a
 * RichDoc and handed over as RTF. Files too large for their note are collected along the way and
 * reported after the commit.
 */
#include "import/importers/cintanotes_import.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>

#include "api/connection.h"
#include "api/core_values.h"
#include "api/large_object.h"
#include "api/outline.h"
#include "api/outline_builder.h"
#include "api/perspective.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/section_repository.h"
#include "base/command_ids.h"
#include "base/file_locations.h"
#include "editor/rich_doc.h"
#include "editor/rich_doc_builder.h"
#include "editor/rich_formatting.h"
#include "editor/rtf_codec.h"
#include "import/convert/text_importer.h"
#include "import/files/file_info.h"
#include "import/importers/transacted_import.h"
#include "interop/core_strings.h"
#include "logging/logger.h"
#include "sessions/core_lookups.h"
#include "sessions/note_import_reports.h"
#include "sessions/note_list.h"
#include "sessions/note_value_texts.h"
#include "sessions/notebook_opening.h"
#include "sessions/scoped_transaction.h"
#include "sessions/view.h"
#include "startup/app.h"
#include "startup/external_memory_stream.h"
#include "widgets/shared_resources.h"

namespace Kestrin {
namespace {

using KestrinCore::StatementResult;

const char kSectionsQuery[] = "SELECT id, name, color FROM Sections ORDER BY num";
// MoveNext reads these columns by position, so their order must match it. The join with TextFormat
// gives one row per format, and DISTINCT folds them together: a note with three formats comes
// once, with has_text_format 1. The section id is appended after the last line.
const char* const kItemsQueryLines[] = {
    "SELECT DISTINCT n.id, nd.c0title AS title, nd.c1text AS text, nd.c2remarks AS comment, "
    "n.link,",
    "CASE WHEN tf.noteid IS NULL THEN 0 ELSE 1 END AS has_text_format",
    "FROM Notes n",
    "LEFT JOIN NotesData_content nd ON nd.docid = n.id",
    "LEFT JOIN TextFormat tf ON tf.noteid = n.id",
    "WHERE sectionid = "};
const char kTagsQuery[] =
    "SELECT name FROM Tags LEFT JOIN Notes_Tags nt ON nt.tagid = id WHERE noteid = ";
// The query lets two effects through, but FormatText acts on kLinkEffect only.
const char kLinksQuery[] =
    "SELECT start, length, effects, noteuid AS target FROM TextFormat tf         LEFT JOIN "
    "NoteLinks nl ON nl.id = tf.id WHERE effects IN (64,128) AND tf.noteid = ";
const char kFormatsQuery[] =
    "SELECT start, length, effects, noteuid AS target FROM TextFormat tf         LEFT JOIN "
    "NoteLinks nl ON nl.id = tf.id WHERE effects IN (1,2,4,8,16,32) AND tf.noteid = ";
const char kParagraphsQuery[] =
    "SELECT start, liststyle, indent, align FROM ParaFormat WHERE noteid = ";
const char kParagraphsOrder[] = " ORDER BY start";
// The two attachment queries divide the files by their number of data rows: this one takes those
// with exactly one and brings the data along, while kManyPiecesQuery takes those with two or more
// and brings only the file's id and name. No file is returned by both.
const char kSinglePieceQuery[] =
    "SELECT SQ.name, FD.data FROM     (     SELECT A.noteid, A.num, A.name, A.fileid, "
    "COUNT(FD.fileid) AS num_files_data     FROM Attachments AS A     LEFT JOIN FilesData AS FD "
    "ON A.fileid = FD.fileid     WHERE A.noteid = ";
const char kSinglePieceTail[] =
    "     GROUP BY A.fileid     HAVING COUNT(FD.fileid) = 1     ) AS SQ LEFT JOIN FilesData AS FD "
    "ON SQ.fileid = FD.fileid";
const char kManyPiecesQuery[] =
    "SELECT F.id, F.size, F.hash, SQ.name FROM     (     SELECT A.name, A.fileid, "
    "COUNT(FD.fileid) AS num_files_data     FROM Attachments AS A     LEFT JOIN FilesData AS FD "
    "ON A.fileid = FD.fileid     WHERE A.noteid = ";
const char kManyPiecesTail[] =
    "     GROUP BY A.fileid, A.name     HAVING COUNT(FD.fileid) >= 2     ) AS SQ JOIN Files AS F "
    "ON SQ.fileid = F.id;";
const char kPiecesQuery[] = "SELECT id, offset, data FROM FilesData WHERE fileid = ";
const char kPiecesOrder[] = " ORDER BY offset";

constexpr int kLinkEffect = 128;
// Each row of TextFormat holds one of these values and is compared as a whole, not tested bit by
// bit.
constexpr int kBold = 1, kItalic = 2, kUnderline = 4, kStrikeOut = 8, kHighlight = 16,
              kMonospace = 32;
constexpr int kAlignRight = 1, kAlignCentre = 2;
constexpr int kListBullets = 1, kListNumbers = 2;
// One indent step is 48 points, which at 96 pixels to 72 points makes 64 pixels.
constexpr int kIndentPoints = 48;
constexpr double kPixelsPerPoint = 96.0 / 72.0;
const char kMonospaceFont[] = "Consolas";
// The markers of text without formatting of its own (the note's default formatting).
const char kMarkerFont[] = "DXKHXVLXTX";
constexpr int kMarkerSize = 867;
// Compressed pieces a note's room can never hold are not joined at all; zlib adds at most a few
// bytes per block, so this much over the room is never a real attachment's.
constexpr uint64_t kCompressedSlack = 1 << 16;

QString Text(KestrinCore::Statement& statement, size_t column) {
  const CoreStringPtr text(statement.GetString(column));
  return ToUnicodeString(text.get());
}

// Callers test the pointer in their loop condition, so a query without a statement reads as one
// without rows.
KestrinCore::DestroyingPtr<KestrinCore::Statement> Query(KestrinCore::Database& database,
                                                         const QString& sql) {
  return KestrinCore::DestroyingPtr<KestrinCore::Statement>(
      database.CreateStatement(*ToCoreString(sql)));
}

// Only a number is put between the fixed parts, so no text from the foreign file becomes part of a
// query.
QString Sql(const char* head, int64_t id, const char* tail = "") {
  return QString::fromLatin1(head) + QString::number(id) + QString::fromLatin1(tail);
}

RichStyleSheet MarkedSheet() {
  RichStyleSheet sheet = StandardStyleSheet();
  sheet.textStyles[0].fontName = QString::fromLatin1(kMarkerFont);
  // The sheet keeps sizes doubled, so the marker size 867 is stored as 1734.
  sheet.textStyles[0].sizeDoubled = kMarkerSize * 2;
  sheet.textStyles[0].color = QColor(170, 255, 212);
  return sheet;
}

// Qt counts the separator that ends the last paragraph, so an empty document has one character and
// a length of 0.
int TextLength(const RichDoc& doc) { return doc.Document().characterCount() - 1; }

// The range made a selection, clipped to the text.
void Select(RichDoc& doc, int start, int length) {
  const int size = TextLength(doc);
  const int from = std::clamp(start, 0, size);
  // The positions come from the foreign file and may lie outside the text. In a text of 10, start
  // 8 with length 5 selects 8 to 10, and start -3 with length 5 selects 0 to 2. The sum is taken
  // in 64 bits so that large values cannot overflow, and a negative length selects nothing.
  const int to = std::clamp(int64_t(start) + std::max(0, length), int64_t(from), int64_t(size));
  QTextCursor cursor(&doc.Document());
  cursor.setPosition(from);
  cursor.setPosition(int(to), QTextCursor::KeepAnchor);
  doc.Caret() = cursor;
}

// Paragraph styles are shared through their index in the sheet. The change is therefore made to a
// copy, which is found or added as a style of its own, and only this block is pointed at it; other
// paragraphs with the old style keep their look.
void SetParagraphLook(RichDoc& doc, QTextBlock block,
                      const std::function<void(RichParaStyle&)>& change) {
  RichParaStyle look = doc.Styles().ParaStyle(block.blockFormat().intProperty(kParaStyleProperty));
  change(look);
  const int index = FindOrAddParaStyle(doc.Styles(), look);
  QTextCursor cursor(block);
  cursor.mergeBlockFormat(doc.BlockFormat(index, true));
}

// A copy of the user's file in the import folder, opened there; the copy goes with this object.
class DatabaseCopy {
 public:
  // Nothing is raised from here: when a step fails copy_ stays empty or is cleared, or the folder
  // is left without a copy, and Open then gives null.
  explicit DatabaseCopy(const QString& fileName) {
    // The copy holds the user's notes: only inside the private temporary folder.
    if (!PrepareTempFolder() || !QDir().mkpath(GetTempImportFolder())) return;
    folder_ = std::make_unique<QTemporaryDir>(GetTempImportFolder() +
                                              QStringLiteral("/cintanotes-XXXXXX"));
    if (!folder_->isValid()) return;
    copy_ = folder_->filePath(QStringLiteral("notebook.db"));
    if (!QFile::copy(fileName, copy_)) {
      copy_.clear();
      return;
    }
    // A notebook left in write-ahead mode keeps its latest changes beside it.
    for (const char* suffix : {"-wal", "-journal"})
      if (QFileInfo::exists(fileName + QLatin1String(suffix)))
        QFile::copy(fileName + QLatin1String(suffix), copy_ + QLatin1String(suffix));
  }
  // The database goes before the connection it was made from, and both before folder_, whose end
  // deletes the files they have open.
  ~DatabaseCopy() {
    database_.reset();
    connection_.reset();
  }

  // The database still belongs to this object, so the pointer must not be used after it is gone.
  KestrinCore::Database* Open() {
    if (copy_.isEmpty()) return nullptr;
    const KestrinCore::DestroyingPtr<KestrinCore::Fallible<KestrinCore::Connection>> made(
        CreateDatabaseFileConnection(ToCoreString(copy_).get(), GetEmptyString()));
    if (!made || !made->IsValid()) return nullptr;
    connection_.reset(made->GetValue());
    database_.reset(CreateDatabase(connection_.get()));
    return database_.get();
  }

 private:
  std::unique_ptr<QTemporaryDir> folder_;
  QString copy_;
  KestrinCore::DestroyingPtr<KestrinCore::Connection> connection_;
  KestrinCore::DestroyingPtr<KestrinCore::Database> database_;
};

// False means the user cancelled. A function in the prompts takes the place of the dialog, which
// lets the import run without a window; in the dialog's path chosen is written only on acceptance.
bool ChooseSections(const CintaNotesPrompts& prompts, const ThirdPartySections& sections,
                    ThirdPartySections& chosen) {
  if (prompts.chooseSections) return prompts.chooseSections(sections, chosen);
  TChooseImportSectionsDialog dialog(nullptr, sections);
  if (SharedResources) dialog.SetImages(SharedResources->SmallSectionImageList);
  if (dialog.exec() != QDialog::Accepted) return false;
  chosen = dialog.GetSelectedSections();
  return true;
}

// Without a function in the prompts and without an application object the message is dropped.
void ShowInformation(const CintaNotesPrompts& prompts, const QString& message) {
  if (prompts.showInformation) return prompts.showInformation(message);
  if (theApp) theApp->ShowInformation(message);
}

}  // namespace

// Anything but a row ends the enumeration, as does a missing statement. The same current_ is
// filled again for each row, so an item has to be used before the next call.
bool SqliteCintaNotesItemEnumerator::MoveNext() {
  if (!statement_ || statement_->Step() != StatementResult::Row) return false;
  KestrinCore::Statement& s = *statement_;
  current_.id = static_cast<int32_t>(s.GetInt64(0));
  current_.title = Text(s, 1);
  current_.text = Text(s, 2);
  current_.comment = Text(s, 3);
  current_.link = Text(s, 4);
  current_.hasTextFormat = s.GetBool(5);
  return true;
}

QString CintaNotesItemsQuery(int32_t sectionId) {
  QStringList lines;
  for (const char* line : kItemsQueryLines) lines << QString::fromLatin1(line);
  return lines.join(QLatin1Char('\n')) + QString::number(sectionId);
}

// A file that is no such database can raise here; RunCintaNotesImport catches that and reports a
// failed import.
ThirdPartySections ReadCintaNotesSections(KestrinCore::Database& database) {
  ThirdPartySections sections;
  const auto statement = Query(database, QString::fromLatin1(kSectionsQuery));
  while (statement && statement->Step() == StatementResult::Row)
    sections.push_back({statement->GetInt(0), Text(*statement, 1), kCintaNotesSectionImage});
  return sections;
}

CintaNotesItemEnumeratorPtr CreateCintaNotesItemEnumerator(KestrinCore::Database& database,
                                                           int32_t sectionId) {
  return std::make_unique<SqliteCintaNotesItemEnumerator>(
      database.CreateStatement(*ToCoreString(CintaNotesItemsQuery(sectionId))));
}

// One document serves all the items, and FormatText empties it at the start. The database and the
// session are kept by reference and have to outlive this object.
CintaNotesItemImporter::CintaNotesItemImporter(KestrinCore::Database& database,
                                               CoreSession& session)
    : database_(database), session_(session), doc_(std::make_unique<RichDoc>(MarkedSheet())) {}

CintaNotesItemImporter::~CintaNotesItemImporter() = default;

// Works in two passes over the same document: the text with its links first, then, after a trip
// through RTF, the character formats and the paragraph looks. The start and length values are
// positions in the whole text, so nothing between the passes may add or remove characters.
QByteArray CintaNotesItemImporter::FormatText(const CintaNotesItem& item) {
  RichDoc& doc = *doc_;
  doc.Clear();
  doc.Styles() = MarkedSheet();
  QString text = item.text;
  // Each line end becomes one character, as a paragraph break counts as one position in the
  // document: in "ab\r\ncd" the "c" is then at 3. Pairs go first, or each would turn into two line
  // ends.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
      .replace(QLatin1Char('\r'), QLatin1Char('\n'));
  const QStringList lines = text.split(QLatin1Char('\n'));
  for (const QString& line : lines) doc.AddParagraph(line);

  const auto links = Query(database_, Sql(kLinksQuery, item.id));
  while (links && links->Step() == StatementResult::Row) {
    if (links->GetInt(2) != kLinkEffect) continue;
    Select(doc, links->GetInt(0), links->GetInt(1));
    FontFormatting link;
    link.SetHyperlink(true);
    ApplyFontFormatting(doc, link);
    const QString target = Text(*links, 3);
    // A link without a target keeps its hyperlink formatting but gets no tag.
    if (!target.isEmpty()) doc.SetTag(target);
  }

  // The round trip through RTF, as the formats are then applied to what a reader of it sees.
  const QByteArray first = WriteRtf(doc);
  // Text and styles are both reset, so that the reading starts from the marked sheet and not from
  // styles the links added.
  doc.Clear();
  doc.Styles() = MarkedSheet();
  ReadRtf(first, doc);

  const auto formats = Query(database_, Sql(kFormatsQuery, item.id));
  while (formats && formats->Step() == StatementResult::Row) {
    Select(doc, formats->GetInt(0), formats->GetInt(1));
    FontFormatting change;
    switch (formats->GetInt(2)) {
      case kBold:
        change.SetStyle(FontStyle::Bold, true);
        break;
      case kItalic:
        change.SetStyle(FontStyle::Italic, true);
        break;
      case kUnderline:
        change.SetStyle(FontStyle::Underline, true);
        break;
      case kStrikeOut:
        change.SetStyle(FontStyle::Strikeout, true);
        break;
      case kHighlight:
        change.SetBackgroundColor(Color::FromRgb(255, 255, 0));
        break;
      case kMonospace:
        change.SetName(QString::fromLatin1(kMonospaceFont));
        break;
      default:
        // This continues the loop over the rows, so an effect not listed here changes nothing.
        continue;
    }
    ApplyFontFormatting(doc, change);
  }

  const auto paragraphs = Query(database_, Sql(kParagraphsQuery, item.id, kParagraphsOrder));
  while (paragraphs && paragraphs->Step() == StatementResult::Row) {
    // Held within the text, so that a block is found for any stored position, even one past the
    // end.
    const int at = std::clamp(paragraphs->GetInt(0), 0, TextLength(doc));
    const int list = paragraphs->GetInt(1);
    const int indent = paragraphs->GetInt(2);
    const int align = paragraphs->GetInt(3);
    if (align == kAlignRight || align == kAlignCentre)
      SetParagraphLook(doc, doc.Document().findBlock(at), [align](RichParaStyle& look) {
        look.alignment = align == kAlignRight ? Qt::AlignRight : Qt::AlignHCenter;
      });
    // The list is applied at a caret without a selection, so it concerns the paragraph at this
    // position. 0 picks bullets and 1 numbers.
    if (list == kListBullets || list == kListNumbers) {
      QTextCursor caret(&doc.Document());
      caret.setPosition(at);
      doc.Caret() = caret;
      doc.ApplyList(list == kListBullets ? 0 : 1);
    }
    // Comes last so that the indent is added to the style the paragraph has after alignment and
    // list. An indent of 2 gives 128 pixels.
    if (indent != 0)
      SetParagraphLook(doc, doc.Document().findBlock(at), [indent](RichParaStyle& look) {
        look.firstIndent = int(std::lround(indent * kIndentPoints * kPixelsPerPoint));
      });
  }
  return WriteRtf(doc);
}

// An item without rows in TextFormat goes in as plain text and skips the document altogether.
void CintaNotesItemImporter::ImportText(const CintaNotesItem& item, const NoteFacade& note) {
  TextImporter importer(&note, session_.GetFileName(), session_.GetRichDocumentReader());
  if (!item.hasTextFormat) {
    importer.ImportText(item.text);
    return;
  }
  QByteArray rtf = FormatText(item);
  // The buffer reads from rtf without a copy, so rtf has to live until the import of the stream is
  // done.
  QBuffer stream(&rtf);
  stream.open(QIODevice::ReadOnly);
  importer.ImportRtf(stream);
}

// Expects the data still compressed. The room in the note is compared with the inflated size, as
// those are the bytes to be stored, and a file that does not fit is noted by name while the import
// goes on.
void CintaNotesItemImporter::AddAttachment(const NoteFacade& note, const QString& name,
                                           const KestrinCore::LargeObject& data) {
  const KestrinCore::DestroyingPtr<KestrinCore::LargeObject> inflated(
      DecompressZlibLargeObject(&data));
  if (!inflated) return;
  if (!note.CanAddBytes(inflated->GetSize())) {
    notAttached_ << name;
    return;
  }
  // The stream is given the bytes by address, so inflated must stay alive until AddResource has
  // returned.
  const ExternalMemoryStream stream(reinterpret_cast<const char*>(inflated->GetData()),
                                    qint64(inflated->GetSize()));
  // The stored name is split at its last dot: "report.final.docx" is added as "report.final" with
  // the extension "docx".
  const FileInfo info(name);
  note.AddResource(SystemAttributeIndex::kAttachments, stream, info.GetNameWithoutExtension(),
                   info.GetExtension(), QString());
}

// Files held in one piece are added as their rows come; the others are first put together from
// their pieces. Both ways end in AddAttachment, which inflates the data.
void CintaNotesItemImporter::ImportAttachments(const CintaNotesItem& item, const NoteFacade& note) {
  const auto single = Query(database_, Sql(kSinglePieceQuery, item.id, kSinglePieceTail));
  while (single && single->Step() == StatementResult::Row) {
    const QString name = Text(*single, 0);
    const KestrinCore::DestroyingPtr<KestrinCore::LargeObject> data(single->GetLargeObject(1));
    if (data) AddAttachment(note, name, *data);
  }
  const auto many = Query(database_, Sql(kManyPiecesQuery, item.id, kManyPiecesTail));
  while (many && many->Step() == StatementResult::Row) {
    const int32_t fileId = static_cast<int32_t>(many->GetInt64(0));
    const QString name = Text(*many, 3);
    // The compressed stream spans the pieces: joined in offset order, then inflated once.
    const uint64_t room = note.GetFreeBytes() + kCompressedSlack;
    QByteArray joined;
    bool fits = true;
    const auto pieces = Query(database_, Sql(kPiecesQuery, fileId, kPiecesOrder));
    while (pieces && pieces->Step() == StatementResult::Row) {
      const KestrinCore::DestroyingPtr<KestrinCore::LargeObject> piece(pieces->GetLargeObject(2));
      if (!piece) continue;
      // Tested before the piece is appended, so joined never grows beyond room.
      if (uint64_t(joined.size()) + piece->GetSize() > room) {
        fits = false;
        break;
      }
      joined.append(reinterpret_cast<const char*>(piece->GetData()), qsizetype(piece->GetSize()));
    }
    // A file given up halfway is reported by name, and the loop goes on with the next one.
    if (!fits) {
      notAttached_ << name;
      continue;
    }
    const KestrinCore::DestroyingPtr<KestrinCore::LargeObject> whole(
        CreateLargeObject(reinterpret_cast<const uint8_t*>(joined.constData()),
                          static_cast<uint32_t>(joined.size())));
    if (whole) AddAttachment(note, name, *whole);
  }
}

// The title is set even when empty; comment, link and text only when there is something to set.
void CintaNotesItemImporter::Import(const CintaNotesItem& item, const NoteFacade& note) {
  note.SetTitle(item.title);
  if (!item.comment.isEmpty()) note.SetComment(item.comment);
  if (!item.link.isEmpty()) note.SetUrl(item.link);
  if (!item.text.isEmpty()) ImportText(item, note);
  // The names go in as a list: the facade's tag text splits at ", " only, so "a,b," would be
  // one tag.
  QStringList tags;
  const auto names = Query(database_, Sql(kTagsQuery, item.id));
  while (names && names->Step() == StatementResult::Row) {
    // Names are trimmed before the test, so one made of spaces alone gives no tag.
    const QString name = Text(*names, 0).trimmed();
    if (!name.isEmpty()) tags << name;
  }
  if (!tags.isEmpty()) note.AddTags(tags);
  ImportAttachments(item, note);
  ApplyDefaultTemplate(note);
}

// Everything that can be refused or cancelled comes before the transaction: a file that does not
// open or is of another kind, one without sections, and the user's choice. The notebook is
// untouched by those returns, and no transaction stays open while the dialog waits.
ImportResult RunCintaNotesImport(CoreSession& session, const KestrinCore::Uuid& sectionGroupId,
                                 const QString& fileName, const ProgressFactory& progressFactory,
                                 const CintaNotesPrompts& prompts) {
  // Declared first and so destroyed last: the importer and the statements below use its database.
  DatabaseCopy copy(fileName);
  KestrinCore::Database* database = copy.Open();
  if (!database) return ImportResult::kFailed;
  ThirdPartySections sections;
  try {
    sections = ReadCintaNotesSections(*database);
  } catch (const std::exception&) {
    // A file that opens but holds no database of this kind.
    LogCurrentException("CintaNotes import", __FILE__, __LINE__);
    return ImportResult::kFailed;
  }
  if (sections.empty()) {
    ShowInformation(prompts, QString::fromLatin1(kCintaNotesEmptyMessage));
    return ImportResult::kFailed;
  }
  ThirdPartySections chosen;
  if (!ChooseSections(prompts, sections, chosen)) return ImportResult::kCancelled;

  // The factory may be empty or give nothing, so progress is tested at each use.
  std::unique_ptr<ProgressIndicator> progress = progressFactory ? progressFactory() : nullptr;
  KestrinCore::EntityManager* manager = session.GetEntityManager();
  // An exception from here on leaves the function without reaching CommitWithUndo, so notes made
  // up to then are not committed.
  ScopedTransaction transaction(&session);
  // One importer for all the sections, so that its list of files not attached covers the whole
  // run.
  CintaNotesItemImporter importer(*database, session);
  int count = 0;
  for (const ThirdPartySection& source : chosen) {
    // Made before its items are read, so a chosen section without notes still appears, empty.
    KestrinCore::Section* section = CreateSection(
        *manager, sectionGroupId, source.name, KestrinCore::PerspectiveType::List, *GetNullUuid());
    OutlineBuilderPtr builder = CreateOutlineBuilder(*manager->GetOutline(section->GetId()));
    CintaNotesItemEnumeratorPtr items = CreateCintaNotesItemEnumerator(*database, source.id);
    while (items->MoveNext()) {
      const NoteFacade note(builder->AddTopLevelNote(), manager);
      importer.Import(*items->GetCurrent(), note);
      // Counts across all the sections; the number shown does not start again with each one.
      ++count;
      if (progress) progress->ShowText(FormatImportProgressText(count));
    }
  }
  // One commit for the whole run makes it a single step to undo. The report of files left out
  // waits until after it, so the notes are stored before the user reads the message.
  transaction.CommitWithUndo(CommandIds::Application::Import, QString());
  if (progress) progress->Hide();
  if (!importer.GetFilesNotAttached().isEmpty())
    ReportFilesNotAttached(*manager, importer.GetFilesNotAttached());
  return ImportResult::kCommitted;
}

// The new sections go into the group of the section in view, or into the user's root group when
// that section cannot be found.
ImportResult ImportCintaNotesFile(FrameRole& context, const QString& fileName) {
  View* view = context.GetView();
  CoreSession* session = view->GetCoreSession();
  KestrinCore::EntityManager* manager = session->GetEntityManager();
  AutoUuid group(GetUserRootSectionGroupId());
  if (KestrinCore::Section* section = manager->GetSectionRepository()->Find(view->GetSectionId()))
    group = AutoUuid(section->GetSectionGroupId());
  // The refresh sits in a destructor so that it runs however the import ends, with a result or an
  // exception, and only after the import has finished.
  struct Reload {
    View* view;
    ~Reload() {
      if (NoteList* list = view->GetActiveNoteList()) list->Refresh();
    }
  } reload{view};
  return RunCintaNotesImport(*session, group.Get(), fileName, [&context] {
    return std::unique_ptr<ProgressIndicator>(context.NewImportProgress());
  });
}

}  // namespace Kestrin
