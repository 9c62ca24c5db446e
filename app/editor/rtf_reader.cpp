// The RTF reader: a tokenizer over the bytes, a stack of group states, and the destinations
// the engine keeps (fonts, colours, lists, pictures, fields, the body).
#include <QRegularExpression>
#include <QStringDecoder>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "editor/document_units.h"
#include "editor/rich_doc_builder.h"
#include "editor/rtf_codec.h"

namespace Kestrin {
namespace {

constexpr int kDefaultHalfPoints = 24;
constexpr int kDefaultCodePage = 1252;
constexpr int kLevelFormatBullet = 23;
// Deeper tables than this are read as at this depth.
constexpr int kMaxTableDepth = 32;

enum class Dest {
  Body,
  Skip,
  FontTable,
  ColorTable,
  ListTable,
  OverrideTable,
  Picture,
  FieldInst,
  StyleSheet,
  // The row properties of a nested table, whose "\nestrow" ends that table's row.
  NestedRow,
  // A picture's properties ("\*\picprop"), each a name ("\sn") and a value ("\sv").
  PictureProperties,
  PropertyName,
  PropertyValue
};

// A property the source did not set (no font, size or colour; \cf0 the automatic colour) takes
// the document's normal text look, so pasted text takes the note's own.
struct CharState {
  int font = -1;
  int halfPoints = 0;  // none set
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  int shift = 0;
  int color = 0;
  int back = 0;
};

struct ParaState {
  Qt::Alignment alignment = Qt::AlignLeft;
  int fi = 0, li = 0, ri = 0, sb = 0, sa = 0, sl = 0;
  bool slMult = false;
  int ls = -1;
  int ilvl = 0;
  // The paragraph style's number and the paragraph's own outline level (-1: the style's).
  int style = 0;
  int outline = -1;
  bool inTable = false;
  // How deep in tables the paragraph stands ("\itap"), when it is in one.
  int tableDepth = 1;
  bool pageBreakBefore = false;
};

struct Group {
  CharState ch;
  Dest dest = Dest::Body;
  int uc = 1;
  QString tag;
  // This group opened the picture, the field or the list entry its destination belongs to.
  bool owner = false;
  // This group holds a shape's text box, whose last paragraph ends with it.
  bool shapeText = false;
};

struct Font {
  QString name;
  int codePage = 0;
  // The generic family the font table files it under; empty for none.
  QString generic;
};

struct CharWord {
  QByteArray word;
  bool hasParam;
  int param;
};

// A paragraph style of the style sheet: its name, outline level, base and the character
// properties it sets.
struct StyleEntry {
  int outline = -1;
  int basedOn = -1;
  QByteArray name;
  std::vector<CharWord> charWords;
};

// Applies a character property; false for a word that is none.
bool ApplyCharWord(CharState& ch, const QByteArray& word, bool hasParam, int param,
                   int defaultFont) {
  const bool on = !hasParam || param != 0;
  if (word == "plain") {
    ch = CharState();
    ch.font = defaultFont;
  } else if (word == "b")
    ch.bold = on;
  else if (word == "i")
    ch.italic = on;
  else if (word == "ulnone")
    ch.underline = false;
  else if (word.startsWith("ul") && word != "ulc")
    ch.underline = on;
  else if (word == "strike" || word == "striked")
    ch.strike = on;
  else if (word == "super")
    ch.shift = 25;
  else if (word == "sub")
    ch.shift = -25;
  else if (word == "nosupersub")
    ch.shift = 0;
  else if (word == "up")
    ch.shift = on ? 25 : 0;
  else if (word == "dn")
    ch.shift = on ? -25 : 0;
  else if (word == "f")
    ch.font = param;
  else if (word == "fs")
    ch.halfPoints = std::max(param, 0);
  else if (word == "cf")
    ch.color = param;
  else if (word == "cb" || word == "highlight" || word == "chcbpat")
    ch.back = param;
  else
    return false;
  return true;
}

constexpr int kBodyTextOutline = 9;

struct PictureState {
  QByteArray bytes;
  QString kind;
  int picw = 0, pich = 0, goalw = 0, goalh = 0, scalex = 100, scaley = 100;
  int pendingNibble = -1;
  // Its description, the property "wzDescription".
  QString description;
};

int CodePageOfCharset(int charset) {
  static const std::map<int, int> table{
      {0, 1252},   {1, 0},      {2, 1252},   {77, 10000}, {128, 932},  {129, 949},
      {134, 936},  {136, 950},  {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255},
      {178, 1256}, {186, 1257}, {204, 1251}, {222, 874},  {238, 1250}};
  const auto found = table.find(charset);
  return found == table.end() ? 0 : found->second;
}

// Windows-1252's C1 row, for a desktop whose converters lack the code page.
QString DecodeCp1252(const QByteArray& bytes) {
  static const char16_t row[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
  QString out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    out += b >= 0x80 && b < 0xA0 ? QChar(row[b - 0x80]) : QChar(b);
  }
  return out;
}

QString DecodeCodePage(const QByteArray& bytes, int codePage) {
  if (codePage == kDefaultCodePage || codePage == 0) return DecodeCp1252(bytes);
  if (codePage == 65001) return QString::fromUtf8(bytes);
  const QByteArray name = codePage == 10000 ? QByteArray("macintosh")
                          : codePage >= 1250 && codePage <= 1258
                              ? "windows-" + QByteArray::number(codePage)
                              : "cp" + QByteArray::number(codePage);
  QStringDecoder decoder(name.constData());
  if (!decoder.isValid()) return DecodeCp1252(bytes);
  return decoder.decode(bytes);
}

QString HyperlinkTarget(const QString& instruction) {
  static const QRegularExpression pattern(
      QStringLiteral(
          R"re(^\s*HYPERLINK\s+(?:\\[a-z]\s+)*(?:"([^"]*)"|(\S+))(?:\s+\\l\s+"([^"]*)")?)re"),
      QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch match = pattern.match(instruction);
  if (!match.hasMatch()) return QString();
  QString target = match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
  if (instruction.contains(QStringLiteral("\\l")) && !match.captured(3).isEmpty())
    target += QStringLiteral("#") + match.captured(3);
  else if (QRegularExpression(QStringLiteral(R"(^\s*HYPERLINK\s+\\l\s)"),
                              QRegularExpression::CaseInsensitiveOption)
               .match(instruction)
               .hasMatch())
    target = QStringLiteral("#") + target;
  return target;
}

// The text a MACROBUTTON field shows in place of a result: what follows the macro's name.
QString MacroButtonText(const QString& instruction) {
  static const QRegularExpression pattern(
      QStringLiteral(R"re(^\s*MACROBUTTON\s+\S+\s+(.*\S))re"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  const QRegularExpressionMatch match = pattern.match(instruction);
  return match.hasMatch() ? match.captured(1) : QString();
}

class RtfReader {
 public:
  RtfReader(const QByteArray& rtf, RichDoc& doc, const RichReadHandlers& handlers)
      : in_(rtf), builder_(doc), handlers_(handlers), normal_(doc.Styles().TextStyle(0)) {}

  RtfReadResult Run() {
    int start = 0;
    while (start < in_.size() &&
           (in_[start] == ' ' || in_[start] == '\r' || in_[start] == '\n' || in_[start] == '\t'))
      ++start;
    if (!in_.mid(start, 5).startsWith("{\\rtf")) return RtfReadResult::NotRtf;
    pos_ = start;
    groups_.push_back(Group{});
    groups_.back().dest = Dest::Skip;  // outside the document
    while (pos_ < in_.size()) {
      const char c = in_[pos_];
      if (c == '{') {
        ++pos_;
        FlushText();
        Group next = groups_.back();
        next.owner = false;
        next.shapeText = false;
        if (groups_.size() == 1) next.dest = Dest::Body;
        groups_.push_back(next);
      } else if (c == '}') {
        ++pos_;
        FlushText();
        CloseGroup();
        if (groups_.size() == 1) break;
      } else if (c == '\\') {
        ControlWord();
      } else if (c == '\r' || c == '\n') {
        ++pos_;
      } else {
        ++pos_;
        Byte(c);
      }
    }
    FlushText();
    builder_.Finish(ParagraphLook());
    return listError_ ? RtfReadResult::ListIndexError : RtfReadResult::Read;
  }

 private:
  Group& G() { return groups_.back(); }

  void CloseGroup() {
    if (groups_.size() <= 1) return;
    const Group closing = groups_.back();
    groups_.pop_back();
    if (closing.owner && closing.dest == Dest::Picture) EmitPicture();
    if (closing.owner && closing.dest == Dest::PictureProperties &&
        propertyName_.trimmed() == QLatin1String("wzDescription"))
      picture_.description = propertyValue_.trimmed();
    if (closing.owner && closing.dest == Dest::FontTable && fontId_ >= 0) StoreFont();
    if (closing.dest == Dest::StyleSheet && int(groups_.size()) == styleSheetDepth_ + 1)
      StartStyle();
    if (closing.owner && !fields_.empty() && fields_.back().depth == int(groups_.size())) {
      const Field field = fields_.back();
      fields_.pop_back();
      // A field without a result shows what its instruction says, as a template's placeholders.
      if (!field.result && G().dest == Dest::Body) {
        pendingText_ = MacroButtonText(field.instruction);
        FlushText();
      }
    }
    if (closing.shapeText && !builder_.ParagraphEmpty()) EndParagraph();
  }

  void ControlWord() {
    ++pos_;  // the backslash
    if (pos_ >= in_.size()) return;
    const char c = in_[pos_];
    if (!std::isalpha(static_cast<unsigned char>(c))) {
      ++pos_;
      Symbol(c);
      return;
    }
    const int wordStart = pos_;
    while (pos_ < in_.size() && std::isalpha(static_cast<unsigned char>(in_[pos_]))) ++pos_;
    const QByteArray word = in_.mid(wordStart, pos_ - wordStart);
    bool hasParam = false;
    int param = 0;
    const int numberStart = pos_;
    if (pos_ < in_.size() &&
        (in_[pos_] == '-' || std::isdigit(static_cast<unsigned char>(in_[pos_])))) {
      ++pos_;
      while (pos_ < in_.size() && std::isdigit(static_cast<unsigned char>(in_[pos_]))) ++pos_;
      bool ok = false;
      const long long value = in_.mid(numberStart, pos_ - numberStart).toLongLong(&ok);
      hasParam = ok;
      param = ok ? int(std::clamp<long long>(value, INT32_MIN, INT32_MAX)) : 0;
    }
    if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
    Word(word, hasParam, param);
  }

  void Symbol(char c) {
    switch (c) {
      case '\\':
      case '{':
      case '}':
        Byte(c);
        return;
      case '~':
        Char(QChar(0x00A0));
        return;
      case '_':
        Char(QChar(0x2011));
        return;
      case '-':
        return;  // optional hyphen
      case '\r':
      case '\n':
        Word("par", false, 0);
        return;
      case '\'': {
        if (pos_ + 2 > in_.size()) return;
        bool ok = false;
        const int value = in_.mid(pos_, 2).toInt(&ok, 16);
        pos_ += 2;
        if (ok) Byte(char(value));
        return;
      }
      case '*':
        starred_ = true;
        return;
      default:
        return;
    }
  }

  // Text bytes of the current destination.
  void Byte(char c) {
    switch (G().dest) {
      case Dest::Body:
      case Dest::FieldInst:
      case Dest::PropertyName:
      case Dest::PropertyValue:
        if (skipCount_ > 0) {
          --skipCount_;
          return;
        }
        pendingBytes_ += c;
        return;
      case Dest::FontTable:
        if (c == ';')
          StoreFont();
        else
          fontName_ += c;
        return;
      case Dest::StyleSheet:
        if (c == ';')
          StoreStyle();
        else
          style_.name += c;
        return;
      case Dest::ColorTable:
        if (c == ';') {
          colors_.push_back(colorSet_ ? QColor(red_, green_, blue_) : QColor());
          red_ = green_ = blue_ = 0;
          colorSet_ = false;
        }
        return;
      case Dest::Picture: {
        const int nibble = QByteArray(1, c).toInt(nullptr, 16);
        const bool hex = std::isxdigit(static_cast<unsigned char>(c));
        if (!hex) return;
        if (picture_.pendingNibble < 0) {
          picture_.pendingNibble = nibble;
        } else {
          picture_.bytes += char(picture_.pendingNibble * 16 + nibble);
          picture_.pendingNibble = -1;
        }
        return;
      }
      default:
        return;
    }
  }

  // "\uN": the character, then as many characters of the code page as "\uc" says are skipped.
  void UnicodeChar(int param) {
    DecodePending();
    pendingText_ += QChar(char16_t(param < 0 ? param + 65536 : param));
    skipCount_ = G().uc;
  }

  void Char(QChar c) {
    if (G().dest != Dest::Body && G().dest != Dest::FieldInst && G().dest != Dest::PropertyName &&
        G().dest != Dest::PropertyValue)
      return;
    DecodePending();
    pendingText_ += c;
  }

  int CodePage() {
    const auto found = fonts_.find(G().ch.font);
    if (found != fonts_.end() && found->second.codePage != 0) return found->second.codePage;
    return codePage_;
  }

  void DecodePending() {
    if (pendingBytes_.isEmpty()) return;
    pendingText_ += DecodeCodePage(pendingBytes_, CodePage());
    pendingBytes_.clear();
  }

  void FlushText() {
    DecodePending();
    if (pendingText_.isEmpty()) return;
    if (G().dest == Dest::FieldInst) {
      if (!fields_.empty()) fields_.back().instruction += pendingText_;
    } else if (G().dest == Dest::PropertyName) {
      propertyName_ += pendingText_;
    } else if (G().dest == Dest::PropertyValue) {
      propertyValue_ += pendingText_;
    } else if (G().dest == Dest::Body) {
      EnsureTable();
      builder_.Text(pendingText_, Look(), G().tag);
    }
    pendingText_.clear();
  }

  RichTextStyle Look() {
    // Text of a named paragraph style that sets no colour has the style's, so that it still
    // reads as that style.
    if (para_.style == 0 || paraStyles_.find(para_.style) == paraStyles_.end())
      return LookOf(G().ch, normal_);
    RichTextStyle unset = normal_;
    unset.color = StyleLook(para_.style).color;
    return LookOf(G().ch, unset);
  }

  RichTextStyle LookOf(const CharState& ch, const RichTextStyle& unset) {
    RichTextStyle look;
    look.fontName = unset.fontName;
    look.fontGeneric = unset.fontGeneric;
    look.sizeDoubled = unset.sizeDoubled;
    look.color = unset.color;
    const auto font = fonts_.find(ch.font);
    look.name = QStringLiteral("Normal");
    if (font != fonts_.end() && !font->second.name.isEmpty()) {
      look.fontName = font->second.name;
      look.fontGeneric = font->second.generic;
    }
    if (ch.halfPoints > 0) look.sizeDoubled = std::clamp(ch.halfPoints, 2, 3276);
    look.bold = ch.bold;
    look.italic = ch.italic;
    look.underline = ch.underline;
    look.strikeOut = ch.strike;
    look.verticalShift = ch.shift;
    if (ch.color > 0 && ch.color < int(colors_.size()) && colors_[ch.color].isValid())
      look.color = colors_[ch.color];
    if (ch.back > 0 && ch.back < int(colors_.size())) look.backgroundColor = colors_[ch.back];
    return look;
  }

  RichParagraphLook ParagraphLook() {
    RichParagraphLook look;
    look.style.alignment = para_.alignment;
    look.style.firstIndent = para_.fi / kTwipsPerPixel;
    look.style.leftIndent = para_.li / kTwipsPerPixel;
    look.style.rightIndent = para_.ri / kTwipsPerPixel;
    look.style.spaceBefore = para_.sb / kTwipsPerPixel;
    look.style.spaceAfter = para_.sa / kTwipsPerPixel;
    if (para_.sl > 0 && para_.slMult)
      look.style.lineSpacing = std::clamp(para_.sl * 100 / kSingleLineTwips, 50, 400);
    const int outline = para_.outline >= 0 ? para_.outline : StyleOutline(para_.style);
    look.style.outlineLevel = outline >= 0 && outline < kBodyTextOutline ? outline + 1 : 0;
    // Style 0 is the document's default.
    if (const auto named = paraStyles_.find(para_.style);
        para_.style != 0 && named != paraStyles_.end()) {
      look.styleName = DecodeCodePage(named->second.name, codePage_).trimmed();
      look.styleText = StyleLook(para_.style);
    }
    look.pageBreakBefore = para_.pageBreakBefore || pageBreakNext_;
    if (para_.ls >= 0) {
      const auto found = overrides_.find(para_.ls);
      if (found == overrides_.end()) {
        listError_ = true;
      } else {
        look.listStyle = found->second;
        look.listLevel = std::clamp(para_.ilvl, 0, 8);
        look.listKey = QString::number(para_.ls);
      }
    }
    return look;
  }

  // Opens and closes tables until the builder stands in a cell at the paragraph's depth, with
  // the rows and cells that the levels still wait for begun.
  void EnsureTable() {
    const size_t depth = para_.inTable ? size_t(std::max(1, para_.tableDepth)) : 0;
    while (tables_.size() > depth) {
      builder_.EndTable();
      tables_.pop_back();
    }
    for (size_t level = 0; level < depth; ++level) {
      if (level == tables_.size()) {
        builder_.BeginTable();
        tables_.push_back(TableLevel());
      }
      // Only the innermost level can wait: an outer one stands in the cell holding the inner.
      TableLevel& open = tables_[level];
      if (open.needRow && level == 0) {
        // Writers put one table right after another with no paragraph between: a row of other
        // edges starts a table of its own.
        if (open.rightEdge >= 0 && rowEdge_ >= 0 && rowEdge_ != open.rightEdge) {
          builder_.EndTable();
          builder_.BeginTable();
          open = TableLevel();
        }
        open.rightEdge = rowEdge_;
        open.rowCells = rowCells_;
      }
      if (open.needRow) {
        builder_.BeginRow();
        open.cellsEnded = 0;
      }
      if (open.needRow || open.needCell) builder_.BeginCell();
      open.needRow = open.needCell = false;
    }
  }

  void EndCell() {
    FlushText();
    para_.inTable = true;
    EnsureTable();
    builder_.EndCell(ParagraphLook());
    tables_.back().needCell = true;
    ++tables_.back().cellsEnded;
  }

  void EndRow() {
    FlushText();
    if (tables_.empty()) return;
    tables_.back().needRow = true;
    tables_.back().needCell = false;
  }

  void EndParagraph() {
    FlushText();
    if (G().dest != Dest::Body) return;
    EnsureTable();
    builder_.EndParagraph(ParagraphLook());
    pageBreakNext_ = false;
  }

  void StartStyle() {
    style_ = StyleEntry();
    styleNumber_ = 0;
    styleIsParagraph_ = true;
  }

  void StoreStyle() {
    if (styleIsParagraph_) paraStyles_[styleNumber_] = style_;
    StartStyle();
  }

  void StyleWord(const QByteArray& word, bool hasParam, int param, bool starred) {
    if (starred) {
      G().dest = Dest::Skip;
      return;
    }
    CharState probe;
    if (word != "plain" && ApplyCharWord(probe, word, hasParam, param, defaultFont_))
      style_.charWords.push_back({word, hasParam, param});
    if (word == "s")
      styleNumber_ = param;
    else if (word == "cs" || word == "ds" || word == "ts" || word == "tsrowd")
      styleIsParagraph_ = false;
    else if (word == "outlinelevel")
      style_.outline = param;
    else if (word == "sbasedon")
      style_.basedOn = param;
  }

  // The text look a paragraph style gives: plain text, then the character properties of its
  // bases, the farthest first, then its own (RTF writers set only what differs from the base).
  RichTextStyle StyleLook(int number) {
    std::vector<const StyleEntry*> chain;
    for (int guard = 0; guard < 16; ++guard) {
      const auto found = paraStyles_.find(number);
      if (found == paraStyles_.end()) break;
      chain.insert(chain.begin(), &found->second);
      if (found->second.basedOn < 0 || found->second.basedOn == number) break;
      number = found->second.basedOn;
    }
    CharState ch;
    ch.font = defaultFont_;
    for (const StyleEntry* entry : chain)
      for (const CharWord& w : entry->charWords)
        ApplyCharWord(ch, w.word, w.hasParam, w.param, defaultFont_);
    // A named style is a look of its own: what it leaves unset is plain RTF text's.
    RichTextStyle plain;
    plain.sizeDoubled = kDefaultHalfPoints;
    return LookOf(ch, plain);
  }

  // The outline level a paragraph style gives (0 the top, 9 body text), -1 for none. Writers
  // that leave it out of a built-in heading style still name the style "heading N", and a
  // style based on another takes the level of its base.
  int StyleOutline(int number) const {
    for (int guard = 0; guard < 16; ++guard) {
      const auto found = paraStyles_.find(number);
      if (found == paraStyles_.end()) return -1;
      const StyleEntry& entry = found->second;
      if (entry.outline >= 0) return entry.outline;
      static const QRegularExpression heading(QStringLiteral("^heading ([1-9])$"),
                                              QRegularExpression::CaseInsensitiveOption);
      const QRegularExpressionMatch match =
          heading.match(QString::fromLatin1(entry.name).trimmed());
      if (match.hasMatch()) return match.captured(1).toInt() - 1;
      if (entry.basedOn < 0 || entry.basedOn == number) return -1;
      number = entry.basedOn;
    }
    return -1;
  }

  void StoreFont() {
    if (fontId_ < 0) return;
    Font& font = fonts_[fontId_];
    font.name = QString::fromLatin1(fontName_).trimmed();
    font.codePage = fontCodePage_;
    font.generic = fontGeneric_;
    fontName_.clear();
    fontId_ = -1;
    fontCodePage_ = 0;
    fontGeneric_.clear();
  }

  void EmitPicture() {
    PictureState picture = std::move(picture_);
    picture_ = PictureState();
    if (picture.kind.isEmpty() || picture.bytes.isEmpty()) return;
    int width = picture.goalw > 0 ? picture.goalw / kTwipsPerPixel : 0;
    int height = picture.goalh > 0 ? picture.goalh / kTwipsPerPixel : 0;
    if (picture.kind == QLatin1String("wmf")) {
      // The group holds the metafile without its placeable header; the kept bytes carry one
      // again so that the picture stands alone.
      picture.bytes = PlaceableHeader(picture) + picture.bytes;
      if (width == 0) width = picture.picw * 96 / 2540;  // MM_ANISOTROPIC sizes in 0.01 mm
      if (height == 0) height = picture.pich * 96 / 2540;
    } else if (picture.kind == QLatin1String("emf")) {
      if (width == 0) width = picture.picw * 96 / 2540;
      if (height == 0) height = picture.pich * 96 / 2540;
    }
    width = width * picture.scalex / 100;
    height = height * picture.scaley / 100;
    EnsureTable();
    builder_.Picture(picture.bytes, QSize(std::max(0, width), std::max(0, height)),
                     picture.description);
  }

  static QByteArray PlaceableHeader(const PictureState& picture) {
    QByteArray header(22, '\0');
    auto put16 = [&](int at, int value) {
      header[at] = char(value & 0xFF);
      header[at + 1] = char((value >> 8) & 0xFF);
    };
    put16(0, 0xCDD7);
    put16(2, 0x9AC6);
    const int inch = 1440;
    const int width = picture.goalw > 0 ? picture.goalw : picture.picw;
    const int height = picture.goalh > 0 ? picture.goalh : picture.pich;
    put16(10, std::clamp(width, 0, 0x7FFF));
    put16(12, std::clamp(height, 0, 0x7FFF));
    put16(14, inch);
    int sum = 0;
    for (int i = 0; i < 20; i += 2)
      sum ^= (static_cast<unsigned char>(header[i]) |
              (static_cast<unsigned char>(header[i + 1]) << 8));
    put16(20, sum);
    return header;
  }

  void StartDestination(Dest dest) {
    FlushText();
    G().dest = dest;
    G().owner = true;
  }

  void Word(const QByteArray& word, bool hasParam, int param) {
    const bool starred = starred_;
    starred_ = false;
    const Dest dest = G().dest;
    if (word == "bin") {
      const int count = std::clamp(param, 0, int(in_.size() - pos_));
      if (dest == Dest::Picture) picture_.bytes += in_.mid(pos_, count);
      pos_ += count;
      return;
    }
    if (dest == Dest::Skip) return;
    if (dest == Dest::NestedRow) {
      if (word == "nestrow") EndRow();
      return;
    }
    if (dest == Dest::FontTable) return FontWord(word, param);
    if (dest == Dest::StyleSheet) return StyleWord(word, hasParam, param, starred);
    if (dest == Dest::ColorTable) return ColorWord(word, param);
    if (dest == Dest::ListTable) return ListWord(word, param);
    if (dest == Dest::OverrideTable) return OverrideWord(word, param);
    if (dest == Dest::PictureProperties) return PicturePropertyWord(word);
    if (dest == Dest::PropertyName || dest == Dest::PropertyValue) {
      if (word == "u") UnicodeChar(param);
      return;
    }
    if (dest == Dest::Picture) return PictureGroupWord(word, param, starred);
    DocumentWord(word, hasParam, param, starred);
  }

  // A word of the document itself: one that starts a destination, or one of its text.
  void DocumentWord(const QByteArray& word, bool hasParam, int param, bool starred) {
    if (word == "fonttbl") return StartDestination(Dest::FontTable);
    if (word == "colortbl") return StartDestination(Dest::ColorTable);
    if (word == "stylesheet") {
      StartDestination(Dest::StyleSheet);
      styleSheetDepth_ = int(groups_.size()) - 1;
      StartStyle();
      return;
    }
    if (word == "listtable") return StartDestination(Dest::ListTable);
    if (word == "listoverridetable") return StartDestination(Dest::OverrideTable);
    if (word == "pict") {
      StartDestination(Dest::Picture);
      picture_ = PictureState();
      return;
    }
    if (word == "shppict" || word == "result" || word == "object") return;
    if (word == "field") {
      FlushText();
      G().owner = true;
      fields_.push_back({QString(), int(groups_.size()) - 1, false});
      return;
    }
    if (word == "fldinst") return StartDestination(Dest::FieldInst);
    if (word == "fldrslt") {
      FlushText();
      if (!fields_.empty()) {
        fields_.back().result = true;
        const QString target = HyperlinkTarget(fields_.back().instruction);
        if (!target.isEmpty())
          G().tag = handlers_.readHyperlink ? handlers_.readHyperlink(target) : target;
      }
      return;
    }
    // A shape's instructions hold the words of its text box, each paragraph of them one of the
    // document's; its properties are no text.
    if (word == "shpinst") return FlushText();
    if (word == "shptxt") {
      if (!builder_.ParagraphEmpty()) EndParagraph();
      G().shapeText = true;
      return;
    }
    static const std::set<QByteArray> skipped{
        "info", "header", "footer", "headerl", "headerr", "headerf", "footerl", "footerr",
        "footerf", "footnote", "annotation", "pntext", "listtext", "nonshppict", "objdata", "xe",
        "tc", "txe", "rxe", "private", "themedata", "colorschememapping", "datastore",
        "latentstyles", "fldtype", "pn", "sp",
        // What a reader without nested tables shows in their place.
        "nonesttables"};
    if (word == "nesttableprops") {
      FlushText();
      G().dest = Dest::NestedRow;
      return;
    }
    if (starred || skipped.count(word)) {
      FlushText();
      G().dest = Dest::Skip;
      return;
    }
    BodyWord(word, hasParam, param);
  }

  void ColorWord(const QByteArray& word, int param) {
    colorSet_ = true;
    if (word == "red")
      red_ = std::clamp(param, 0, 255);
    else if (word == "green")
      green_ = std::clamp(param, 0, 255);
    else if (word == "blue")
      blue_ = std::clamp(param, 0, 255);
  }

  void OverrideWord(const QByteArray& word, int param) {
    if (word == "listid") overrideList_ = param;
    if (word == "ls") {
      const auto found = listFormats_.find(overrideList_);
      overrides_[param] =
          found == listFormats_.end() || found->second == kLevelFormatBullet ? 0 : 1;
    }
  }

  void PicturePropertyWord(const QByteArray& word) {
    if (word == "sp") {
      G().owner = true;
      propertyName_.clear();
      propertyValue_.clear();
    } else if (word == "sn") {
      G().dest = Dest::PropertyName;
    } else if (word == "sv") {
      G().dest = Dest::PropertyValue;
    }
  }

  void PictureGroupWord(const QByteArray& word, int param, bool starred) {
    if (word == "picprop") {
      G().dest = Dest::PictureProperties;
      return;
    }
    // Another starred group inside the picture, such as {\*\blipuid ...}, holds its id, not
    // its data.
    if (starred && !G().owner) {
      G().dest = Dest::Skip;
      return;
    }
    return PictureWord(word, param);
  }

  void FontWord(const QByteArray& word, int param) {
    if (word == "f") {
      if (fontId_ >= 0) StoreFont();
      fontId_ = param;
      G().owner = true;
    } else if (word == "froman") {
      fontGeneric_ = QStringLiteral("serif");
    } else if (word == "fswiss") {
      fontGeneric_ = QStringLiteral("sans-serif");
    } else if (word == "fmodern") {
      fontGeneric_ = QStringLiteral("monospace");
    } else if (word == "fcharset") {
      fontCodePage_ = CodePageOfCharset(param);
    } else if (word == "cpg") {
      fontCodePage_ = param;
    }
  }

  void ListWord(const QByteArray& word, int param) {
    if (word == "list") {
      listLevels_ = 0;
      listFirstFormat_ = -1;
    } else if (word == "listlevel") {
      ++listLevels_;
    } else if ((word == "levelnfc" || word == "levelnfcn") && listLevels_ == 1 &&
               listFirstFormat_ < 0) {
      listFirstFormat_ = param;
    } else if (word == "listid" && listLevels_ > 0) {
      listFormats_[param] = listFirstFormat_;
    }
  }

  void PictureWord(const QByteArray& word, int param) {
    if (word == "pngblip")
      picture_.kind = QStringLiteral("png");
    else if (word == "jpegblip")
      picture_.kind = QStringLiteral("jpeg");
    else if (word == "wmetafile")
      picture_.kind = QStringLiteral("wmf");
    else if (word == "emfblip")
      picture_.kind = QStringLiteral("emf");
    else if (word == "dibitmap" || word == "wbitmap" || word == "macpict")
      picture_.kind.clear();
    else if (word == "picw")
      picture_.picw = param;
    else if (word == "pich")
      picture_.pich = param;
    else if (word == "picwgoal")
      picture_.goalw = param;
    else if (word == "pichgoal")
      picture_.goalh = param;
    else if (word == "picscalex")
      picture_.scalex = std::clamp(param, 1, 1000);
    else if (word == "picscaley")
      picture_.scaley = std::clamp(param, 1, 1000);
  }

  void BodyWord(const QByteArray& word, bool hasParam, int param) {
    CharState& ch = G().ch;
    const bool on = !hasParam || param != 0;
    if (word == "par" || word == "sect") return EndParagraph();
    if (word == "line") {
      FlushText();
      EnsureTable();
      builder_.LineBreak();
      return;
    }
    if (word == "tab") return Char(QChar('\t'));
    if (word == "page") {
      EndParagraph();
      pageBreakNext_ = true;
      return;
    }
    if (word == "cell" || word == "nestcell") return EndCell();
    if (word == "row" || word == "nestrow") return EndRow();
    if (word == "u") return UnicodeChar(param);
    static const std::map<QByteArray, char16_t> symbols{
        {"emdash", 0x2014},  {"endash", 0x2013},    {"bullet", 0x2022},    {"lquote", 0x2018},
        {"rquote", 0x2019},  {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"emspace", 0x2003},
        {"enspace", 0x2002}, {"qmspace", 0x2005}};
    if (const auto symbol = symbols.find(word); symbol != symbols.end())
      return Char(QChar(symbol->second));

    FlushText();
    if (word == "uc")
      G().uc = std::clamp(param, 0, 8);
    else if (word == "ansicpg")
      codePage_ = param;
    else if (word == "deff")
      defaultFont_ = param, ch.font = ch.font < 0 ? param : ch.font;
    else if (ApplyCharWord(ch, word, hasParam, param, defaultFont_))
      return;
    else if (word == "pard")
      para_ = ParaState();
    else if (word == "ql")
      para_.alignment = Qt::AlignLeft;
    else if (word == "qc")
      para_.alignment = Qt::AlignHCenter;
    else if (word == "qr")
      para_.alignment = Qt::AlignRight;
    else if (word == "qj")
      para_.alignment = Qt::AlignJustify;
    else if (word == "fi")
      para_.fi = param;
    else if (word == "li" || word == "lin")
      para_.li = param;
    else if (word == "ri" || word == "rin")
      para_.ri = param;
    else if (word == "sb")
      para_.sb = std::max(0, param);
    else if (word == "sa")
      para_.sa = std::max(0, param);
    else if (word == "sl")
      para_.sl = std::abs(param);
    else if (word == "slmult")
      para_.slMult = on;
    else if (word == "ls")
      para_.ls = param;
    else if (word == "ilvl")
      para_.ilvl = param;
    else if (word == "s")
      para_.style = param;
    else if (word == "outlinelevel")
      para_.outline = param;
    else if (word == "intbl")
      para_.inTable = true;
    else if (word == "itap") {
      para_.tableDepth = std::clamp(param, 0, kMaxTableDepth);
      if (param == 0) para_.inTable = false;
    } else if (word == "pagebb")
      para_.pageBreakBefore = on;
    else if (word == "trowd") {
      rowEdge_ = -1;
      rowCells_ = 0;
      // A definition after a row that had all its cells but no end starts the next row; one
      // in the middle of a row (written again after a nested table) changes nothing.
      if (tables_.size() == 1 && !tables_.back().needRow &&
          tables_.back().cellsEnded >= std::max(1, tables_.back().rowCells))
        tables_.back().needRow = true;
    } else if (word == "cellx") {
      rowEdge_ = param;
      ++rowCells_;
    }
  }

  struct Field {
    QString instruction;
    int depth;
    bool result = false;
  };

  const QByteArray& in_;
  int pos_ = 0;
  RichDocBuilder builder_;
  const RichReadHandlers& handlers_;
  // The document's normal text, which takes what a run leaves unset.
  const RichTextStyle normal_;
  std::vector<Group> groups_;
  ParaState para_;
  bool starred_ = false;
  int skipCount_ = 0;
  QByteArray pendingBytes_;
  QString pendingText_;
  int codePage_ = kDefaultCodePage;
  int defaultFont_ = 0;
  std::map<int, Font> fonts_;
  int fontId_ = -1;
  int fontCodePage_ = 0;
  QString fontGeneric_;
  QByteArray fontName_;
  std::vector<QColor> colors_;
  std::map<int, StyleEntry> paraStyles_;
  StyleEntry style_;
  int styleNumber_ = 0;
  bool styleIsParagraph_ = true;
  int styleSheetDepth_ = -1;
  int red_ = 0, green_ = 0, blue_ = 0;
  bool colorSet_ = false;
  std::map<int, int> listFormats_;
  int listLevels_ = 0;
  int listFirstFormat_ = -1;
  int overrideList_ = 0;
  std::map<int, int> overrides_;
  bool listError_ = false;
  PictureState picture_;
  QString propertyName_;
  QString propertyValue_;
  std::vector<Field> fields_;
  struct TableLevel {
    bool needRow = true;
    bool needCell = true;
    // The right edge and the number of cells its current row's definition gave (outermost
    // table only; -1 and 0 when none was given), and the cells that row has ended.
    int rightEdge = -1;
    int rowCells = 0;
    int cellsEnded = 0;
  };
  // The right edge and cell count of the last outermost row definition read.
  int rowEdge_ = -1;
  int rowCells_ = 0;
  // One per table the builder holds open, the outermost first.
  std::vector<TableLevel> tables_;
  bool pageBreakNext_ = false;
};

}  // namespace

RtfReadResult ReadRtf(const QByteArray& rtf, RichDoc& doc, const RichReadHandlers& handlers) {
  return RtfReader(rtf, doc, handlers).Run();
}

}  // namespace Kestrin
