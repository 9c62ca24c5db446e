/*
 * Turns a TreePad file into notes in two stages. Prepare reads the text, splits it into nodes_,
 * asks for a password when the text is marked as protected, and adds the draft pad as a last node;
 * DoImport builds the notes from nodes_, so it needs Prepare to have run. The new ids are gathered
 * in node order, and nodes_[i] belongs to ids[i] when links and dates are resolved. Links wait
 * until the notes exist, because a node may point to one further down the file. Titles and
 * properties stay in the file's legacy bytes until they are used.
 */
#include "import/importers/treepad_import.h"

#include <tinyxml2.h>

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include "api/color.h"
#include "api/formatting.h"
#include "api/note.h"
#include "api/note_repository.h"
#include "base/legacy_encoding.h"
#include "base/ui_texts.h"
#include "base/xml_utils.h"
#include "commands/password_dialog.h"
#include "import/convert/markup_parsing.h"
#include "import/convert/text_importer.h"
#include "import/importers/binary_reader.h"
#include "import/importers/import_memory.h"
#include "import/importers/tpd_archive.h"
#include "import/importers/treepad_content.h"
#include "import/importers/treepad_protection.h"
#include "interop/core_strings.h"
#include "platform/res_string.h"
#include "sessions/app_link_utils.h"
#include "sessions/indent_outline_builder.h"
#include "sessions/note_facade.h"
#include "sessions/note_template_choice.h"
#include "sessions/note_value_texts.h"
#include "settings/options.h"
#include "startup/app.h"
#include "widgets/look_and_feel.h"

namespace Kestrin {
namespace {

// Both marks are looked for anywhere in a line, not just at its start.
const QByteArray kNodeMark = "<node>";
// The whole string has to appear, so a node's text may hold "<end node>" by itself without being
// cut there.
const QByteArray kEndNodeMark = "<end node> 5P9i0s8y19Z";
constexpr int kTaskTemplate = 3;

struct Block {
  const char* open;
  const char* end;
};
// The order counts: ReadTreePadScrapbook and IsTreePadTextProtected recognise the draft pad by the
// address of the first entry.
constexpr Block kBlocks[] = {
    {"<scrpbk>", "<end scrpbk>"}, {"<bmarks>", "<end bmarks>"}, {"<options>", "<end options>"}};

// The block a line opens; null for any other line.
const Block* OpeningBlock(const QByteArray& line) {
  // Blanks around the opening mark are accepted, other text on the same line is not.
  const QByteArray trimmed = TrimTreePadText(line);
  for (const Block& block : kBlocks)
    if (trimmed == block.open) return &block;
  return nullptr;
}

// Reads past a block's lines and its end line into lines; false, with the reader where it was,
// when no end line follows.
bool SkipBlock(TreePadLineReader& reader, const Block& block, std::vector<QByteArray>* lines) {
  const qsizetype start = reader.GetPosition();
  QByteArray line;
  while (reader.ReadLine(line)) {
    // The end line is matched by its start, untrimmed; it is consumed but not added to lines.
    if (line.startsWith(block.end)) return true;
    if (lines) lines->push_back(line);
  }
  // Going back lets the caller read what follows an unclosed opening line as ordinary lines;
  // otherwise one stray mark would swallow the rest of the file.
  reader.SetPosition(start);
  if (lines) lines->clear();
  return false;
}

// Decimal digits with an optional sign, nothing else.
int ParseLevel(const QByteArray& line) {
  bool ok = false;
  const int level = line.toInt(&ok, 10);
  const char first = line.isEmpty() ? '\0' : line[0];
  // toInt skips leading blanks, hence the separate look at the first character: "-1" and "+2"
  // pass, while " 2" and an empty line raise the error.
  if (!ok || !(first == '-' || first == '+' || (first >= '0' && first <= '9'))) {
    throw ImportReadError(
        QStringLiteral("The TreePad level line \"%1\" is not a number").arg(DecodeAnsiText(line)));
  }
  return level;
}

QString PropertyValue(const QByteArray& properties, const char* key) {
  return GetKeyValue(DecodeAnsiText(properties), QString::fromLatin1(key));
}

// Hexadecimal as the whole value; false when empty or not hexadecimal.
bool ParseHex(const QString& value, qulonglong& out) {
  const QString trimmed = value.trimmed();
  if (trimmed.isEmpty()) return false;
  // The digits are checked first because toULongLong in base 16 would also take a "0x" prefix or a
  // sign.
  for (const QChar c : trimmed)
    if (!c.isDigit() && !(c.toLower() >= u'a' && c.toLower() <= u'f')) return false;
  bool ok = false;
  out = trimmed.toULongLong(&ok, 16);
  return ok;
}

// Red is the lowest byte: 0x0080FF gives red 255, green 128, blue 0. The caller owns the result
// and has to destroy it.
KestrinCore::Color* ToCoreColor(int windowsColor) {
  return CreateColor(static_cast<uint8_t>(windowsColor & 0xFF),
                     static_cast<uint8_t>((windowsColor >> 8) & 0xFF),
                     static_cast<uint8_t>((windowsColor >> 16) & 0xFF));
}

// The value is a list split at ";": hexadecimal flags, colour, hexadecimal size, a field not read
// here, font name. The high flag bits switch a part off, so a set bit means "leave it alone".
// "43;FF;A;0;Arial" gives bold and italic (0x01, 0x02), no colour (0x40 is set), size 10 and
// Arial. With fewer than three fields or unreadable flags nothing is applied.
void ApplyNodeFont(const QString& nft, KestrinCore::CharacterFormatting& formatting) {
  const QStringList fields = nft.split(u';');
  qulonglong flagValue = 0;
  if (fields.size() < 3 || !ParseHex(fields[0], flagValue)) return;
  const unsigned flags = static_cast<unsigned>(flagValue & 0xFF);
  if ((flags & 0x80) == 0) {
    // The four styles are set explicitly, off as well as on, unless 0x80 is present.
    formatting.SetBold((flags & 0x01) != 0);
    formatting.SetItalic((flags & 0x02) != 0);
    formatting.SetUnderline((flags & 0x04) != 0);
    formatting.SetStrikeout((flags & 0x08) != 0);
  }
  if ((flags & 0x40) == 0) {
    const int color = ParseTreePadColor(fields[1]);
    if (color >= 0) {
      const KestrinCore::DestroyingPtr<KestrinCore::Color> owned(ToCoreColor(color));
      formatting.SetColor(*owned);
    }
  }
  qulonglong size = 0;
  // The upper bound keeps the cast to int16_t from overflowing; zero counts as no size.
  if ((flags & 0x10) == 0 && ParseHex(fields[2], size) && size > 0 && size <= INT16_MAX) {
    formatting.SetFontSize(static_cast<int16_t>(size));
  }
  if ((flags & 0x20) == 0 && fields.size() >= 5 && !fields[4].trimmed().isEmpty()) {
    formatting.SetFontName(*ToCoreString(fields[4].trimmed()));
  }
}

// Nodes without "chkroot=1" are left alone. A ticked box completes the note at the node's change
// date, or now when that date cannot be read; an unticked one gives the note the task template
// instead.
void ApplyCheckBox(const NoteFacade& note, const QByteArray& properties) {
  if (PropertyValue(properties, "chkroot") != u"1") return;
  if (PropertyValue(properties, "chk") == u"1") {
    DateTime changed{0.0};
    if (!ParseCompactDateTime(PropertyValue(properties, "dtch"), changed))
      changed = DateTime::Now();
    note.SetCompletedAt(changed);
  } else {
    note.GetNote()->SetTemplateId(::GetSystemTemplateId(kTaskTemplate));
  }
}

void ApplyFormatting(const NoteFacade& note, const QByteArray& properties) {
  const KestrinCore::DestroyingPtr<KestrinCore::CharacterFormatting> formatting(
      MakeTreePadFormatting(properties));
  if (formatting) note.ApplyCharacterFormatting(*formatting);
  // "acl" colours the note itself, through the nearest palette entry, whereas "cl" in
  // MakeTreePadFormatting is the background of the text.
  const int background = ParseTreePadColor(PropertyValue(properties, "acl"));
  if (background < 0) return;
  const int code = FindNearestPaletteIndex(Color(static_cast<uint32_t>(background)));
  if (code != kNoColorCode) note.SetBackgroundColorCode(code);
}

// Rewrites links to TreePad nodes into links to their notes; others lose their target.
class TreePadLinkConverter : public tinyxml2::XMLVisitor {
 public:
  // Keeps a reference, so the targets must outlive the converter.
  explicit TreePadLinkConverter(const TreePadLinkTargets& targets) : targets_(targets) {}
  bool VisitEnter(const tinyxml2::XMLElement& constElement,
                  const tinyxml2::XMLAttribute*) override {
    // Returning true here keeps the visit going down into child elements, where links may be
    // nested.
    if (std::string_view(constElement.Name()) != "a") return true;
    const char* raw = constElement.Attribute("href");
    const QString href = QString::fromUtf8(raw ? raw : "");
    if (!href.startsWith(u"idnode://") && !href.startsWith(u"guidnode://")) return true;
    // The visitor interface hands out const elements, but ConvertLinks visits a document it
    // created as non-const, so changing it in place is allowed.
    auto& element = const_cast<tinyxml2::XMLElement&>(constElement);
    const auto target = targets_.find(href);
    if (target != targets_.end()) {
      element.SetAttribute("href",
                           CreateInternalAppLinkText(target->second.Get(), QString(), QString())
                               .toUtf8()
                               .constData());
    } else {
      element.DeleteAttribute("href");
    }
    // Set for removed targets too, since the note has to be written back in both cases.
    changed = true;
    return true;
  }
  bool changed = false;

 private:
  const TreePadLinkTargets& targets_;
};

}  // namespace

// For "ab\r\ncd" the first call finds LF at 3, drops the CR, returns "ab" and moves to 4; the
// second finds no LF and returns "cd" up to the end. A CR at the very end without LF stays in the
// line. Text ending in LF yields no extra empty line.
bool TreePadLineReader::ReadLine(QByteArray& line) {
  if (position_ >= text_.size()) return false;
  qsizetype end = text_.indexOf('\n', position_);
  const qsizetype next = end < 0 ? text_.size() : end + 1;
  if (end < 0) end = text_.size();
  qsizetype stop = end;
  if (end < text_.size() && stop > position_ && text_[stop - 1] == '\r') --stop;
  line = text_.mid(position_, stop - position_);
  // The cut affects the returned text alone; position_ still moves past the full line.
  const qsizetype zero = line.indexOf('\0');
  if (zero >= 0) line.truncate(zero);
  position_ = next;
  return true;
}

QByteArray TrimTreePadText(const QByteArray& text) {
  qsizetype start = 0;
  qsizetype end = text.size();
  while (start < end && static_cast<uint8_t>(text[start]) <= 0x20) ++start;
  while (end > start && static_cast<uint8_t>(text[end - 1]) <= 0x20) --end;
  return text.mid(start, end - start);
}

// On a failed open, out keeps its former value.
bool ReadTreePadFile(const QString& path, QByteArray& out) {
  if (IsTpdArchive(path)) return ReadTpdTreeFile(path, out);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  out = file.readAll();
  return true;
}

bool IsTreePadText(const QByteArray& text) {
  TreePadLineReader reader(text);
  QByteArray header;
  if (!reader.ReadLine(header)) return false;
  // Lower-cases ASCII letters so that the name matches in any case; nothing beyond the first line
  // is examined.
  for (char& c : header)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return header.contains("treepad");
}

TreePadNodes ParseTreePadNodes(const QByteArray& text) {
  TreePadNodes nodes;
  if (!IsTreePadText(text)) return nodes;
  TreePadLineReader reader(text);
  QByteArray line;
  // Drops the header line, which would otherwise become a property of the first node.
  reader.ReadLine(line);
  for (;;) {
    TreePadNode node;
    bool found = false;
    while (reader.ReadLine(line)) {
      if (line.contains(kNodeMark)) {
        found = true;
        break;
      }
      const Block* block = OpeningBlock(line);
      // An unclosed block fails here, and its opening line falls through to be kept as a property
      // line.
      if (block && SkipBlock(reader, *block, nullptr)) continue;
      node.properties += line + '\n';
    }
    // Property lines after the last node have no node to belong to and are dropped with the
    // unfinished record.
    if (!found) break;
    QByteArray levelLine;
    // A record cut off before its title or level is discarded, while one lacking just its end mark
    // is kept with the text up to the end of the file.
    if (!reader.ReadLine(node.title) || !reader.ReadLine(levelLine)) break;
    node.level = ParseLevel(levelLine);
    while (reader.ReadLine(line) && !line.contains(kEndNodeMark)) node.content += line + '\n';
    nodes.push_back(std::move(node));
  }
  return nodes;
}

// Returns the first closed draft pad block before the first node, its lines joined by LF with none
// at the end: lines "a" and "b" give "a\nb". Other blocks are skipped whole, so marks inside them
// are not acted on.
QByteArray ReadTreePadScrapbook(const QByteArray& text) {
  TreePadLineReader reader(text);
  QByteArray line;
  while (reader.ReadLine(line) && !line.contains(kNodeMark)) {
    const Block* block = OpeningBlock(line);
    if (!block) continue;
    std::vector<QByteArray> lines;
    if (!SkipBlock(reader, *block, &lines)) continue;
    if (block == &kBlocks[0]) {
      QByteArray joined;
      for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) joined += '\n';
        joined += lines[i];
      }
      return joined;
    }
  }
  return QByteArray();
}

bool IsTreePadTextProtected(const QByteArray& text) {
  TreePadLineReader reader(text);
  QByteArray line;
  while (reader.ReadLine(line) && !line.contains(kNodeMark)) {
    const Block* block = OpeningBlock(line);
    // The draft pad is the user's own text and could contain a line starting with "cy=", so it
    // must not be searched.
    if (block == &kBlocks[0] && SkipBlock(reader, *block, nullptr)) continue;
    if (line.startsWith("cy=")) {
      // "cy=" and "cy= 0" mean unprotected, any other value protected.
      const QByteArray rest = TrimTreePadText(line.mid(3));
      if (!rest.isEmpty() && rest != "0") return true;
    }
  }
  return false;
}

// A blank text adds nothing. Levels 0, 1, 1 have a single root, so the draft pad goes below it at
// level 1; levels 0, 1, 0 have two roots, so it joins them at level 0. Without nodes it stays at
// level 0.
void AddTreePadDraftPadNode(TreePadNodes& nodes, const QByteArray& text, const QByteArray& title) {
  if (TrimTreePadText(text).isEmpty()) return;
  TreePadNode node;
  node.title = title;
  node.content = text;
  if (!nodes.empty()) {
    const int first = nodes.front().level;
    bool singleRoot = true;
    for (size_t i = 1; i < nodes.size() && singleRoot; ++i) singleRoot = nodes[i].level > first;
    node.level = singleRoot ? first + 1 : first;
  }
  nodes.push_back(std::move(node));
}

// The two flags tell whether each date could be read; the dates count only with them.
ImportedNoteDates GetTreePadNodeDates(const QByteArray& properties) {
  ImportedNoteDates dates;
  dates.hasCreated = ParseCompactDateTime(PropertyValue(properties, "dtcr"), dates.created);
  dates.hasUpdated = ParseCompactDateTime(PropertyValue(properties, "dtch"), dates.updated);
  return dates;
}

int ParseTreePadColor(const QString& value) {
  qulonglong color = 0;
  // The range is tested before narrowing to int, and -1 marks "no colour" because 0 is a valid
  // one, black.
  if (!ParseHex(value, color) || color > 0xFFFFFF) return -1;
  return static_cast<int>(color);
}

KestrinCore::CharacterFormatting* MakeTreePadFormatting(const QByteArray& properties) {
  KestrinCore::DestroyingPtr<KestrinCore::CharacterFormatting> formatting(
      CreateCharacterFormatting());
  ApplyNodeFont(PropertyValue(properties, "nft"), *formatting);
  const int background = ParseTreePadColor(PropertyValue(properties, "cl"));
  if (background >= 0) {
    const KestrinCore::DestroyingPtr<KestrinCore::Color> owned(ToCoreColor(background));
    formatting->SetBackgroundColor(*owned);
  }
  // The caller takes ownership of a non-null result.
  return formatting->HasAnyFormatting() ? formatting.release() : nullptr;
}

TreePadTransactedImport::TreePadTransactedImport(ViewFrameCore& context, const QString& path)
    : TransactedImport(context), path_(path) {}

TreePadTransactedImport::~TreePadTransactedImport() = default;

ImportResult TreePadTransactedImport::Prepare() {
  // The whole text and a copy of every node are held at once.
  const qint64 size = std::max<qint64>(QFileInfo(path_).size(), 0);
  // Checked before reading, so that a huge file ends in a clear message and not in a failed
  // allocation.
  if (!CanReserveForSize(kRichFileFactors, static_cast<uint64_t>(size))) {
    throw ImportReadError(
        QStringLiteral("There is not enough memory to import the TreePad file \"%1\"").arg(path_));
  }
  QByteArray text;
  if (!ReadTreePadFile(path_, text) || !IsTreePadText(text)) return ImportResult::kFailed;
  nodes_ = ParseTreePadNodes(text);
  QByteArray draftPad = ReadTreePadScrapbook(text);
  // The draft pad is decrypted along with the nodes, so this has to come before it is added as a
  // node, where its emptiness is tested.
  if (IsTreePadTextProtected(text) && !AskPassword(draftPad)) return ImportResult::kCancelled;
  // The title is encoded to legacy bytes because ImportNodes decodes node titles on the way out.
  AddTreePadDraftPadNode(nodes_, draftPad,
                         EncodeLegacyText(LoadResString(Reconst::ImportTreePadDraftPadNoteTitle)));
  return ImportResult::kCommitted;
}

bool TreePadTransactedImport::AskPassword(QByteArray& draftPad) {
  TGetPasswordDialog dialog(QApplication::activeWindow(), path_);
  dialog.setWindowTitle(LoadResString(Reconst::ImportTreePadPasswordDialogCaption));
  dialog.PasswordProtectedMessage->setText(
      LoadResString(Reconst::ImportTreePadPasswordDialogMessage));
  for (;;) {
    if (dialog.exec() != kModalOk) return false;
    const QString password = dialog.TakePassword();
    // Each attempt works on the same nodes_ and draftPad, so retrying relies on a failed one
    // leaving them unchanged.
    if (DecryptTreePadNodes(nodes_, draftPad, EncodeLegacyText(password))) return true;
    ShowWrongPassword();
    // The rejected password is put back selected, to be corrected or typed over.
    dialog.PasswordEdit->setText(password);
    dialog.PasswordEdit->selectAll();
  }
}

// Virtual, so a subclass can replace the message. Without an application object nothing is shown
// and the dialog simply opens again.
void TreePadTransactedImport::ShowWrongPassword() {
  if (theApp) theApp->ShowInformation(LoadResString(Reconst::ErrorInvalidPassword));
}

ImportResult TreePadTransactedImport::DoImport() {
  TreePadImportOptions options;
  options.baseLevel = GetImportParentLevel();
  options.parentNote = GetImportParentNote();
  options.noteTemplateId = AutoUuid(ChooseNoteTemplateId(*entityManager, GetSectionId()));
  std::vector<AutoUuid> ids;
  if (!ImportNodes(options, ids)) return ImportResult::kCancelled;
  // A file without nodes leaves firstNoteId_ at its default.
  if (!ids.empty()) firstNoteId_ = ids.front();

  const Options* settings = GetOptions();
  if (settings && settings->preserveImportedDates) {
    ImportedNoteDatesForNotes dates;
    for (size_t i = 0; i < nodes_.size() && i < ids.size(); ++i)
      dates.emplace_back(ids[i].Get(), GetTreePadNodeDates(nodes_[i].properties));
    // Dates are applied after texts, titles and links have been written.
    ApplyImportedNoteDatesToNotes(entityManager, dates);
  }
  return ImportResult::kCommitted;
}

bool TreePadTransactedImport::ImportNodes(const TreePadImportOptions& options,
                                          std::vector<AutoUuid>& ids) {
  // Created once, outside the loop, because its picture folder serves the whole file and is
  // removed with it.
  TreePadNodeContentImporter content(coreSession->GetFileName(), path_,
                                     coreSession->GetRichDocumentReader());
  IndentOutlineBuilder builder(*entityManager->GetOutline(GetSectionId()), *options.parentNote,
                               options.noteTemplateId.Get());
  for (const TreePadNode& node : nodes_) {
    const NoteFacade note(builder.AddAtLevel(node.level + options.baseLevel), entityManager);
    content.Import(note, node);
    note.SetTitle(DecodeAnsiText(node.title));
    ApplyCheckBox(note, node.properties);
    ApplyDefaultTemplate(note);
    ApplyFormatting(note, node.properties);
    ids.emplace_back(note.GetId());
    // The text stays the plain count; Esc is still polled between nodes.
    Progress().ShowText(FormatImportProgressText(static_cast<int>(ids.size())));
    // Tested after a node is finished, so notes made so far already exist when false is returned
    // and links are not converted.
    if (Progress().IsCancelled()) return false;
  }

  TreePadLinkTargets targets;
  for (size_t i = 0; i < ids.size(); ++i) {
    const QString id = PropertyValue(nodes_[i].properties, "id");
    // When two nodes share a key, the later one wins. The draft pad has no properties and so
    // cannot be a link target.
    if (!id.isEmpty()) targets[QStringLiteral("idnode://") + id] = ids[i];
    const QString guid = PropertyValue(nodes_[i].properties, "nodeguid");
    if (!guid.isEmpty()) targets[QStringLiteral("guidnode://") + guid] = ids[i];
  }
  ConvertLinks(targets, ids);
  return true;
}

void TreePadTransactedImport::ConvertLinks(const TreePadLinkTargets& targets,
                                           const std::vector<AutoUuid>& ids) {
  for (const AutoUuid& id : ids) {
    const NoteFacade note = NoteFacade::FromNoteId(*entityManager, id.Get());
    const QByteArray markup = note.GetContentUtf8();
    // A cheap byte search spares notes without node links the XML parse.
    if (!markup.contains("idnode://") && !markup.contains("guidnode://")) continue;
    // Entities stay undecoded and white space is kept, so that text outside the links is not
    // altered by the round trip.
    tinyxml2::XMLDocument document(false, tinyxml2::PRESERVE_WHITESPACE);
    // Markup that cannot be read without repair is left as it is, links included.
    if (!ReadNoteMarkupDocument(document, markup, KestrinCore::MarkupRepair::Refused)) continue;
    TreePadLinkConverter converter(targets);
    document.Accept(&converter);
    if (!converter.changed) continue;
    Html5Printer printer(nullptr, true);
    document.Accept(&printer);
    // CStrSize counts the terminating zero, which must not end up in the note.
    note.SetContentUtf8(QByteArray(printer.CStr(), printer.CStrSize() - 1));
  }
}

ImportResult ImportTreePadFile(ViewFrameCore& context, const QString& path) {
  TreePadTransactedImport import(context, path);
  return import.Run();
}

}  // namespace Kestrin
