/*
 * Turns the content of a TreePad node into note content. Content that starts as RTF is first
 * patched as raw bytes and then imported with its styles; anything else is decoded and imported as
 * plain text. Horizontal lines pass through the RTF import as a placeholder text, which is
 * exchanged for an hr element once the note has its markup. The constructor unpacks the pictures
 * into a temporary folder that the destructor deletes, so the object has to live until the last
 * node of the file is imported.
 */
#include "import/importers/treepad_content.h"

#include <tinyxml2.h>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "base/file_locations.h"
#include "base/file_utils.h"
#include "base/legacy_encoding.h"
#include "base/xml_utils.h"
#include "import/convert/markup_parsing.h"
#include "import/convert/text_importer.h"
#include "import/importers/import_dates.h"
#include "import/importers/tpd_archive.h"
#include "import/importers/treepad_import.h"
#include "import/zip/zip_archive.h"
#include "interop/unique_names.h"
#include "logging/logger.h"

namespace Kestrin {
namespace {

// The name by which PlaceholderFont recognises its entry, so a font table that already holds it
// gets no second one.
const QByteArray kFontName = "DXKHXVLXTX";
const QByteArray kColorEntry = "\\red170\\green255\\blue212;";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The "}" closing the group whose "{" is at open; every brace counts. -1 without one.
qsizetype GroupEnd(const QByteArray& text, qsizetype open) {
  int depth = 0;
  for (qsizetype i = open; i < text.size(); ++i) {
    if (text[i] == '{') {
      ++depth;
    } else if (text[i] == '}') {
      if (depth == 1) return i;
      --depth;
    }
  }
  return -1;
}

// The number of a "\f" control word at position, or -1.
int FontNumberAt(const QByteArray& text, qsizetype position) {
  // The digit right after the "f" is what tells a font number from other words: "\f12" gives 12,
  // while "\fonttbl" and "\fs20" give -1.
  if (position + 2 >= text.size() || text[position] != '\\' || text[position + 1] != 'f' ||
      !IsDigit(text[position + 2])) {
    return -1;
  }
  int number = 0;
  // The bound stops long runs of digits at 999999 at the latest, so the int cannot overflow.
  for (qsizetype i = position + 2; i < text.size() && IsDigit(text[i]) && number < 100000; ++i)
    number = number * 10 + (text[i] - '0');
  return number;
}

// Returns the number of the placeholder font and adds the font when the table lacks it: a table
// with \f0 and \f1 gets \f2 before its closing brace. Without a closed font table the text stays
// as it is and the result is 0.
int PlaceholderFont(QByteArray& rtf) {
  const qsizetype table = rtf.indexOf("{\\fonttbl");
  if (table < 0) return 0;
  const qsizetype end = GroupEnd(rtf, table);
  if (end < 0) return 0;
  const qsizetype name = rtf.indexOf(kFontName, table);
  if (name >= 0 && name < end) {
    // Goes back from the name to the nearest font number, which is the one of the same entry.
    for (qsizetype p = name; p >= table; --p) {
      const int number = FontNumberAt(rtf, p);
      if (number >= 0) return number;
    }
  }
  // One above the highest number in use avoids a clash even when the numbers have gaps; an empty
  // table starts at 0.
  int highest = -1;
  for (qsizetype p = table; p < end; ++p) highest = std::max(highest, FontNumberAt(rtf, p));
  const int number = highest + 1;
  rtf.insert(end, "{\\f" + QByteArray::number(number) + "\\fnil\\fcharset0 " + kFontName + ";}");
  return number;
}

// RTF numbers colours by position, so an index is the count of semicolons before the entry.
// "{\colortbl;\red0\green0\blue0;}" has two, so an entry added at its end becomes colour 2.
int PlaceholderColor(QByteArray& rtf) {
  const qsizetype table = rtf.indexOf("{\\colortbl");
  if (table < 0) return 0;
  const qsizetype end = GroupEnd(rtf, table);
  if (end < 0) return 0;
  const qsizetype entry = rtf.indexOf(kColorEntry, table);
  if (entry >= 0 && entry < end) return static_cast<int>(rtf.mid(table, entry - table).count(';'));
  const int index = static_cast<int>(rtf.mid(table, end - table).count(';'));
  rtf.insert(end, kColorEntry);
  return index;
}

// The start text must include the opening brace, because GroupEnd counts from there. After a
// removal the search goes on at the same position, where the following text has moved up; a group
// that is not closed ends the work.
void RemoveGroups(QByteArray& rtf, const QByteArray& start) {
  qsizetype from = 0;
  for (qsizetype p; (p = rtf.indexOf(start, from)) >= 0;) {
    const qsizetype end = GroupEnd(rtf, p);
    if (end < 0) return;
    rtf.remove(p, end - p + 1);
    from = p;
  }
}

QByteArray DoubleBackslashes(QByteArray text) { return text.replace("\\", "\\\\"); }

// The smallest position found of the texts from position, or -1.
qsizetype FirstOf(const QByteArray& rtf, std::initializer_list<const char*> texts, qsizetype from) {
  qsizetype first = -1;
  for (const char* text : texts) {
    const qsizetype p = rtf.indexOf(text, from);
    if (p >= 0 && (first < 0 || p < first)) first = p;
  }
  return first;
}

void ConvertHiddenLinks(QByteArray& rtf) {
  qsizetype from = 0;
  for (qsizetype b; (b = rtf.indexOf("\\uldb ", from)) >= 0;) {
    const qsizetype d = b + 6;
    const qsizetype a = rtf.indexOf("\\plain", d);
    const qsizetype v = rtf.indexOf("\\v ", d);
    const qsizetype p = rtf.indexOf("\\par", d);
    from = b + 1;
    if (a < 0 || v < 0 || a >= v || (p >= 0 && p < v)) continue;
    const qsizetype targetEnd = FirstOf(rtf, {"\\plain", "\\par", "}"}, v + 3);
    if (targetEnd < 0) continue;
    const QByteArray target = rtf.mid(v + 3, targetEnd - (v + 3));
    const QByteArray visible = rtf.mid(d, a - d);
    if (target.isEmpty() || visible.isEmpty()) continue;
    // A closing "\plain" is part of the link and is replaced with it, while "\par" or "}" belongs
    // to the text around it and has to stay.
    const qsizetype end = rtf.mid(targetEnd, 6) == "\\plain" ? targetEnd + 6 : targetEnd;
    const QByteArray field = "{\\field{\\*\\fldinst HYPERLINK \"" + DoubleBackslashes(target) +
                             "\"}{\\fldrslt " + visible + "}}";
    rtf.replace(b, end - b, field);
    from = b + field.size();
  }
}

void ReplaceHorizontalLines(QByteArray& rtf) {
  qsizetype from = 0;
  for (qsizetype p; (p = rtf.indexOf("{\\*\\wptools", from)) >= 0;) {
    const qsizetype end = GroupEnd(rtf, p);
    if (end < 0) return;
    // The hex text tells the group of a line from other \wptools groups, which are kept. It must
    // lie before this group's end, since the search may run on into a later one.
    const qsizetype mark = rtf.indexOf("5457504f486f727a4c696e65", p);
    if (mark >= 0 && mark < end) {
      rtf.replace(p, end - p + 1, kTreePadHorizontalRulePlaceholder);
      // sizeof counts the terminating null of the placeholder, hence the 1 taken off.
      from = p + static_cast<qsizetype>(sizeof(kTreePadHorizontalRulePlaceholder)) - 1;
    } else {
      from = end + 1;
    }
  }
}

// The end of the group enclosing position; a backslash makes the next byte plain. -1 at the end.
qsizetype EnclosingGroupEnd(const QByteArray& rtf, qsizetype from) {
  int depth = 0;
  for (qsizetype i = from; i < rtf.size(); ++i) {
    const char c = rtf[i];
    if (c == '\\') {
      // Skips the escaped byte, so "\{" and "\}" do not change the depth here, unlike in GroupEnd.
      ++i;
    } else if (c == '{') {
      ++depth;
    } else if (c == '}') {
      if (depth == 0) return i;
      --depth;
    }
  }
  return -1;
}

// "\par" not followed by a lower-case letter.
qsizetype NextPar(const QByteArray& rtf, qsizetype from) {
  for (qsizetype p; (p = rtf.indexOf("\\par", from)) >= 0; from = p + 1) {
    // A lower-case letter would make it a longer control word such as "\pard"; a "\par" at the
    // very end of the text counts.
    if (p + 4 >= rtf.size() || rtf[p + 4] < 'a' || rtf[p + 4] > 'z') return p;
  }
  return -1;
}

// Adds the "\par" a numbered paragraph lacks, so that its text does not run into the next item:
// "{\pntext 1.}\plain one{\pntext 2.}\plain two}" becomes "{\pntext 1.}\plain one\par{\pntext
// 2.}\plain two\par}".
void CloseNumberedParagraphs(QByteArray& rtf) {
  qsizetype from = 0;
  for (qsizetype a; (a = rtf.indexOf("{\\pntext", from)) >= 0;) {
    const qsizetype plain = rtf.indexOf("\\plain", a);
    const qsizetype c = plain < 0 ? -1 : rtf.indexOf(' ', plain);
    if (c < 0) {
      from = a + 1;
      continue;
    }
    const qsizetype e = EnclosingGroupEnd(rtf, c);
    // The paragraph ends at whichever comes first: the end of the enclosing group, the next number
    // or a "\pard".
    qsizetype f = e;
    for (const qsizetype candidate : {rtf.indexOf("{\\pntext", c), rtf.indexOf("\\pard", c)})
      if (candidate >= 0 && (f < 0 || candidate < f)) f = candidate;
    const qsizetype h = NextPar(rtf, c);
    // A "\par" up to that point already closes the paragraph, and without an enclosing group's end
    // nothing is inserted.
    if (e < 0 || (h >= 0 && h <= f)) {
      from = c + 1;
      continue;
    }
    rtf.insert(f, "\\par");
    from = f + 4;
  }
}

// Searches at all depths, because the placeholder may sit inside inline elements of a paragraph.
bool ContainsPlaceholder(const tinyxml2::XMLNode& node) {
  for (const tinyxml2::XMLNode* child = node.FirstChild(); child; child = child->NextSibling()) {
    if (const tinyxml2::XMLText* text = child->ToText()) {
      if (std::string_view(text->Value()).find(kTreePadHorizontalRulePlaceholder) !=
          std::string_view::npos) {
        return true;
      }
    } else if (ContainsPlaceholder(*child)) {
      return true;
    }
  }
  return false;
}

// true when a paragraph below was replaced.
bool ReplaceRuleParagraphs(tinyxml2::XMLDocument& document, tinyxml2::XMLNode& node) {
  bool replaced = false;
  for (tinyxml2::XMLNode* child = node.FirstChild(); child;) {
    // Fetched first, since DeleteChild frees the child and its link to the next node.
    tinyxml2::XMLNode* next = child->NextSibling();
    tinyxml2::XMLElement* element = child->ToElement();
    if (element && std::string_view(element->Name()) == "p" && ContainsPlaceholder(*element)) {
      // The rule goes in while the paragraph still marks the place. The whole paragraph is
      // replaced, along with anything else in it.
      node.InsertAfterChild(child, document.NewElement("hr"));
      node.DeleteChild(child);
      replaced = true;
    } else if (element) {
      // The call stands before the "||" so that it runs even when an earlier paragraph was already
      // replaced.
      replaced = ReplaceRuleParagraphs(document, *child) || replaced;
    }
    child = next;
  }
  return replaced;
}

// The Lite export writes node texts in UTF-8: a text that is well-formed UTF-8 with bytes above
// ASCII is read as such, any other in the legacy code page.
QString DecodeNodeText(const QByteArray& text) {
  const bool wide = std::any_of(text.begin(), text.end(),
                                [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  return wide && IsValidUtf8(text) ? DecodeUtf8Text(text) : DecodeAnsiText(text);
}

}  // namespace

QByteArray PrepareTreePadRtf(QByteArray rtf) {
  const int font = PlaceholderFont(rtf);
  const int color = PlaceholderColor(rtf);
  // This needs both numbers, so the tables are completed first. With font 2 and colour 3 the run
  // becomes "\plain\f2\fs1734\cf3".
  rtf.replace("\\plain\\f1\\fs20\\cf0",
              "\\plain\\f" + QByteArray::number(font) + "\\fs1734\\cf" + QByteArray::number(color));
  RemoveGroups(rtf, "{\\*\\listtable");
  RemoveGroups(rtf, "{\\*\\listoverridetable");
  ConvertHiddenLinks(rtf);
  ReplaceHorizontalLines(rtf);
  CloseNumberedParagraphs(rtf);
  return rtf;
}

// Works in two passes: paragraphs holding the placeholder are replaced in the parsed document, and
// then any placeholder still in the text is exchanged directly. The second pass also serves markup
// that cannot be parsed, and without a replaced paragraph the original bytes are not printed anew.
QByteArray ReplaceTreePadHorizontalRules(const QByteArray& markup) {
  QByteArray result = markup;
  // Entities are left undecoded and white space is kept, so the text around the rules goes through
  // the parser unchanged.
  tinyxml2::XMLDocument document(false, tinyxml2::PRESERVE_WHITESPACE);
  if (ReadNoteMarkupDocument(document, markup, KestrinCore::MarkupRepair::Refused) &&
      ReplaceRuleParagraphs(document, document)) {
    Html5Printer printer(nullptr, true);
    document.Accept(&printer);
    // CStrSize includes the terminating null, which must not get into the markup.
    result = QByteArray(printer.CStr(), printer.CStrSize() - 1);
  }
  return result.replace(kTreePadHorizontalRulePlaceholder, "<hr />");
}

TreePadNodeContentImporter::TreePadNodeContentImporter(const QString& notebookFileName,
                                                       const QString& path,
                                                       RichDocumentReader* reader)
    : notebookFileName_(notebookFileName), reader_(reader) {
  const bool tpd = IsTpdArchive(path);
  const QFileInfo info(path);
  // The picture archive is looked for beside the file under the same name: "my.notes.hjt" goes
  // with "my.notes.tpz". When it is absent no folder is made.
  const QString zipPath = info.path() + u'/' + info.completeBaseName() + QStringLiteral(".tpz");
  if (!tpd && !QFileInfo(zipPath).isFile()) return;
  // The pictures are the user's: only inside the private temporary folder, made so before
  // anything is made in it.
  const QString importFolder = GetTempImportFolder();
  extractionFolder_ = MakeUniqueFolderForFile(importFolder, tpd ? path : zipPath);
  if (!PrepareTempFolder() || !QDir().mkpath(extractionFolder_)) {
    if (Logger* logger = GetLogger()) {
      logger->Error(QStringLiteral("Cannot make the folder \"%1\" for the pictures of \"%2\"")
                        .arg(extractionFolder_, path),
                    __FILE__, __LINE__);
    }
    // Cleared so that the destructor does not try to delete a folder this object could not set up.
    extractionFolder_.clear();
    return;
  }
  if (tpd) {
    ExtractTpdImages(path, extractionFolder_);
    pictureFolder_ = extractionFolder_;
    return;
  }
  ZipArchive archive;
  if (archive.Open(zipPath)) {
    try {
      archive.ExtractAll(extractionFolder_);
    } catch (const ZipArchiveException& error) {
      // A refused archive costs the nodes their pictures, not the nodes themselves.
      if (Logger* logger = GetLogger()) {
        logger->Error(
            QStringLiteral("The pictures of \"%1\" are left out: %2").arg(path, error.Message()),
            __FILE__, __LINE__);
      }
      // pictureFolder_ stays empty, but extractionFolder_ keeps its value, so the destructor still
      // removes whatever was unpacked before the refusal.
      return;
    }
    archive.Close();
  }
  // No separator is added here, so the path relies on the extraction folder's name ending in one.
  pictureFolder_ = extractionFolder_ + QStringLiteral("1/bin/");
}

TreePadNodeContentImporter::~TreePadNodeContentImporter() {
  if (!extractionFolder_.isEmpty()) DeleteFolderIfExists(extractionFolder_);
}

void TreePadNodeContentImporter::Import(const NoteFacade& note, const TreePadNode& node) {
  if (node.content.isEmpty()) return;
  TextImporter importer(&note, notebookFileName_, reader_);
  if (node.content.left(6).toLower() != "{\\rtf1") {
    importer.ImportText(DecodeNodeText(node.content));
    return;
  }
  // A changed copy, since the node is const. QBuffer reads from this array without copying it, so
  // the array has to outlive the stream.
  QByteArray rtf = PrepareTreePadRtf(node.content);
  QBuffer stream(&rtf);
  stream.open(QIODevice::ReadOnly);
  importer.SetPictureFolder(pictureFolder_);
  importer.ImportRtfWithStyles(stream);
  // Read back from the note because the importer writes there; a note without the placeholder is
  // not written a second time.
  const QByteArray markup = note.GetContentUtf8();
  if (markup.contains(kTreePadHorizontalRulePlaceholder))
    note.SetContentUtf8(ReplaceTreePadHorizontalRules(markup));
}

}  // namespace Kestrin
