/*
 * Drives a note editor page inside a web view by sending it small script statements, and keeps a
 * local copy of what the page reports back. Commands build a statement and run it without waiting;
 * EvaluateScript is the path that waits for a value. Reports arrive as events at ReportWindow, go
 * by their path to a Handle method and update members such as font_, caret_ and editable_. Queries
 * answer from those members, so they show the last report and not a statement that was just sent.
 * A command without a browser or page does nothing.
 */
#include "editor/chromium_rich_editor_adaptor.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QMimeData>
#include <QThread>
#include <QUuid>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <cmath>
#include <exception>
#include <initializer_list>

#include "base/file_locations.h"
#include "base/format_text.h"
#include "base/formatting.h"
#include "base/held_input_wait.h"
#include "base/html_text.h"
#include "base/ui_texts.h"
#include "editor/browser_utils.h"
#include "editor/editor_page.h"
#include "editor/rich_text_io.h"
#include "editor/table_properties.h"
#include "interop/color_utils.h"
#include "interop/core_conversions.h"
#include "interop/inert_html.h"
#include "logging/logger.h"
#include "platform/res_string.h"
#include "settings/dictionary_packages.h"
#include "widgets/clipboard_formats.h"
#include "widgets/default_fonts.h"

namespace Kestrin {
namespace {

constexpr int kFirstClipboardRetryMs = 100;

// Does nothing when there is no logger or when its error level is off, so callers need no check of
// their own. File and line are passed in because they must name the place of the caller, not this
// helper.
void LogError(const QString& text, const char* file, int line) {
  Logger* logger = GetLogger();
  if (logger && logger->IsErrorEnabled()) logger->Error(text, file, line);
}

QString Utf8(const QByteArray& bytes) { return QString::fromUtf8(bytes); }

// A decimal number with "." whatever the user's locale.
bool ParseNumber(const QByteArray& text, double& value) {
  // On failure VALUE keeps what it held, and callers rely on that: a caret field then stays at its
  // default. The finite check is separate because "inf" and "nan" can parse as numbers, yet no
  // size or width can use them.
  bool ok = false;
  const double parsed = QLocale::c().toDouble(QString::fromLatin1(text).trimmed(), &ok);
  if (ok && std::isfinite(parsed)) value = parsed;
  return ok && std::isfinite(parsed);
}

// Drops the fraction towards zero: "12.9" gives 12 and "-12.9" gives -12. The range is checked
// before the cast, since casting a double that does not fit an int32_t is undefined. VALUE is
// written on success only.
bool ParseTruncated(const QByteArray& text, int32_t& value) {
  double number = 0;
  if (!ParseNumber(text, number) || std::fabs(number) > 2147483647.0) return false;
  value = static_cast<int32_t>(std::trunc(number));
  return true;
}

// KestrinCore's CSS colour parser; Color::kNone for what it cannot read.
Color ParseCssColor(const QByteArray& text) {
  // The parser hands over an object that must be destroyed, which the pointer does on every
  // return. Null and an empty colour both end as kNone, so an empty or unreadable text never
  // throws here by way of a missing result.
  const KestrinCore::DestroyingPtr<KestrinCore::Color> parsed(
      ParseColorString(*ToCoreStringFromUtf8(text)));
  if (!parsed || parsed->IsEmpty()) return Color(Color::kNone);
  return FromCoreColor(*parsed);
}

// Lowering first makes the result independent of the case the page reports: "ARIAL" and "arial"
// come out the same.
QString FontNameAsShown(const QString& name) { return CapitalizeWords(name.toLower()); }

// The numbers are those HandleParagraph stores for the same words, so the two lists must change
// together. Any other number, 0 included, throws before a statement is built.
QString AlignmentWord(int32_t alignment) {
  switch (alignment) {
    case 1:
      return QStringLiteral("left");
    case 2:
      return QStringLiteral("center");
    case 3:
      return QStringLiteral("right");
    case 4:
      return QStringLiteral("justify");
    default:
      throw InvalidArgumentException();
  }
}

// The name goes into the script unescaped, so it has to be a literal from this code and not text
// from a note or a user. Statement("undo") gives editor.undo();
QString Statement(const char* name) {
  return QStringLiteral("editor.%1();").arg(QLatin1String(name));
}

// Both values go into one arg call on purpose. Chained calls would search the text already put in
// for further place markers, so a note text holding "%2" would be changed; here it stays as typed.
// EscapeForScript makes the text fit between the single quotes.
QString TextStatement(const char* name, const QString& text) {
  return QStringLiteral("editor.%1('%2');").arg(QLatin1String(name), EscapeForScript(text));
}

// Whatever markup the page inserts goes there inert, as the note it loads does: the page itself
// inserts it as it is.
QString InsertStatement(const char* name, const QString& html) {
  // The order matters: the markup is made inert while it is still HTML, and only then escaped for
  // the script string. Escaped first, it would no longer be the markup that the page will insert.
  return TextStatement(name, MakeHtmlInert(html));
}

// An address that would run code goes to the page empty: the page links and shows nothing then.
QString SafeAddress(const QString& url) { return IsActiveHtmlAddress(url) ? QString() : url; }

QString IntStatement(const char* name, int32_t value) {
  return QStringLiteral("editor.%1(%2);").arg(QLatin1String(name)).arg(value);
}

QString BoolStatement(const char* name, bool value) {
  return QStringLiteral("editor.%1(%2);").arg(QLatin1String(name), BoolToScript(value));
}

// The words are part of the page's findAll interface. A kind without a case of its own is sent as
// "regular", so a new kind needs a case here to be told apart.
const char* PhraseKind(SearchPhrase::Kind kind) {
  switch (kind) {
    case SearchPhrase::Kind::Postfixed:
      return "postfixed";
    case SearchPhrase::Kind::Prefixed:
      return "prefixed";
    case SearchPhrase::Kind::Both:
      return "both";
    default:
      return "regular";
  }
}

// Null data counts as having no format, so callers may pass on the clipboard's answer unchecked.
bool HasType(const QMimeData* data, ClipboardFormat format) {
  return data && data->hasFormat(GetClipboardFormatName(format));
}

// How the page's caret report sets the caret state: one setter for each key it reports.
using CaretSetter = void (*)(CaretState& caret, const QByteArray& value);

// One row of the table that HandleCaret searches: the key as the page spells it and the function
// that stores its value. A plain function pointer is enough, as the lambdas in the table capture
// nothing.
struct CaretKey {
  const char* key;
  CaretSetter set;
};

struct CaretWord {
  const char* word;
  int value;
};

// The value of a word the page reports, or FALLBACK for one it does not name.
int CaretWordValue(const QByteArray& text, std::initializer_list<CaretWord> words, int fallback) {
  // The comparison is exact, so case and blanks count. With {"unordered", 1}, {"ordered", 2} and
  // fallback 0, "ordered" gives 2 and "Ordered" gives 0.
  for (const CaretWord& word : words) {
    if (text == word.word) return word.value;
  }
  return fallback;
}

// The caller chooses what "auto" means: the table border passes kColorAutomatic and the cells pass
// kNone. For the border, a text that cannot be read therefore gives kNone, which differs from
// "auto"; for the cells both come out alike.
Color CaretColour(const QByteArray& text, Color automatic) {
  return text == "auto" ? automatic : ParseCssColor(text);
}

// Made once for each field, so that a table row can name the member and needs no lambda. A text
// that is not a number leaves the field at the default of the fresh CaretState.
template <double CaretState::*kField>
void SetCaretNumber(CaretState& caret, const QByteArray& text) {
  ParseNumber(text, caret.*kField);
}

// A count the page could not give is -1, as before any report.
template <int CaretState::*kField>
void SetCaretInteger(CaretState& caret, const QByteArray& text) {
  // Unlike SetCaretNumber this writes on failure too, so an earlier value for the same key in one
  // report does not survive a bad later one. Only whole numbers pass: "3" gives 3, while "3.5" and
  // an empty text give -1.
  bool ok = false;
  const int value = QString::fromLatin1(text).trimmed().toInt(&ok);
  caret.*kField = ok ? value : -1;
}

// The page names a flag only when it holds.
template <bool CaretState::*kField>
void SetCaretFlag(CaretState& caret, const QByteArray&) {
  // The value is not looked at: the key alone sets the flag, whatever text comes with it. A flag
  // goes back to false because HandleCaret starts each report from a new CaretState.
  caret.*kField = true;
}

// Takes the bytes as UTF-8 and keeps them whole, without trimming. An empty value gives an empty
// text, the same as no text.
template <QString CaretState::*kField>
void SetCaretText(CaretState& caret, const QByteArray& text) {
  caret.*kField = Utf8(text);
}

// The keys the caret report may hold; a key with no row here is ignored, so a new one needs a row
// and a field in CaretState. The codes stored for objectType and listType are read again in
// IsCaretAt and have to match there.
const CaretKey kCaretKeys[] = {
    {"type",
     [](CaretState& caret, const QByteArray& text) {
       // A word not listed, or no "type" key at all, counts as 0, which IsCaretAt takes as plain
       // text.
       caret.objectType = CaretWordValue(
           text, {{"picture", 1}, {"horizontal-line", 2}, {"page-break", 3}, {"code-snippet", 4}},
           0);
     }},
    {"list",
     [](CaretState& caret, const QByteArray& text) {
       caret.listType = CaretWordValue(text, {{"unordered", 1}, {"ordered", 2}}, 0);
     }},
    {"is-table", SetCaretFlag<&CaretState::inTable>},
    {"table-width-points",
     [](CaretState& caret, const QByteArray& text) {
       // The two width keys share one field, and the key itself carries the unit. "50" under the
       // percent key stores 50 with tableWidthInPoints false; under the points key it stores 50
       // with the flag true. Were both reported, the later one would decide.
       ParseNumber(text, caret.tableWidth);
       caret.tableWidthInPoints = true;
     }},
    {"table-width-percent",
     [](CaretState& caret, const QByteArray& text) {
       ParseNumber(text, caret.tableWidth);
       caret.tableWidthInPoints = false;
     }},
    {"table-height-points", SetCaretNumber<&CaretState::tableHeight>},
    {"table-alignment",
     [](CaretState& caret, const QByteArray& text) {
       // Left has no word of its own in the list: it is the fallback 1, so an unknown or empty
       // alignment reads as left.
       caret.tableAlignment = CaretWordValue(text, {{"center", 2}, {"right", 3}}, 1);
     }},
    {"table-left-indent", SetCaretNumber<&CaretState::tableLeftIndent>},
    {"table-border-color",
     [](CaretState& caret, const QByteArray& text) {
       caret.tableBorderColor = CaretColour(text, Color(kColorAutomatic));
     }},
    {"table-border-width", SetCaretNumber<&CaretState::tableBorderWidth>},
    {"table-selection-start-col", SetCaretInteger<&CaretState::selectionStartColumn>},
    {"table-selection-end-col", SetCaretInteger<&CaretState::selectionEndColumn>},
    {"table-selection-start-row", SetCaretInteger<&CaretState::selectionStartRow>},
    {"table-selection-end-row", SetCaretInteger<&CaretState::selectionEndRow>},
    {"table-selection-row-height", SetCaretNumber<&CaretState::selectedRowsHeight>},
    {"table-selection-col-width-points",
     [](CaretState& caret, const QByteArray& text) {
       // Works like the table width above: one number for either unit, with the flag telling
       // which, so both must be read together.
       ParseNumber(text, caret.selectedColumnsWidth);
       caret.selectedColumnsWidthInPoints = true;
     }},
    {"table-selection-col-width-percent",
     [](CaretState& caret, const QByteArray& text) {
       ParseNumber(text, caret.selectedColumnsWidth);
       caret.selectedColumnsWidthInPoints = false;
     }},
    {"is-table-best-fit", SetCaretFlag<&CaretState::tableBestFit>},
    {"cells-color",
     [](CaretState& caret, const QByteArray& text) {
       caret.cellsColor = CaretColour(text, Color(Color::kNone));
     }},
    {"cells-vertical-alignment",
     [](CaretState& caret, const QByteArray& text) {
       // Here 0 stands for an alignment that is none of the three words, unlike the table
       // alignment, which falls back to a real one.
       caret.cellsVerticalAlignment =
           CaretWordValue(text, {{"top", 1}, {"middle", 2}, {"bottom", 3}}, 0);
     }},
    {"cells-vertical-padding", SetCaretNumber<&CaretState::cellsVerticalPadding>},
    {"cells-horizontal-padding", SetCaretNumber<&CaretState::cellsHorizontalPadding>},
    {"is-link", SetCaretFlag<&CaretState::isLink>},
    {"current-link", SetCaretText<&CaretState::currentLink>},
    {"current-link-caption", SetCaretText<&CaretState::currentLinkCaption>},
    {"resized-picture", SetCaretFlag<&CaretState::pictureResized>},
    {"picture-file-name", SetCaretText<&CaretState::pictureFileName>},
    {"picture-file-ext", SetCaretText<&CaretState::pictureFileExt>},
    {"bookmark", SetCaretText<&CaretState::bookmark>},
};

}  // namespace

// Takes the page's reports on the user-interface thread; a report whose handling fails is
// logged and dropped, the state changed up to there stays.
class ChromiumRichEditorAdaptor::ReportWindow : public QObject {
 public:
  // Only keeps the reference. The adaptor is still being built when it makes this object, so
  // nothing may be called on it here.
  explicit ReportWindow(ChromiumRichEditorAdaptor& adaptor) : adaptor_(adaptor) {}
  // Reports still in the queue are dropped, as handling them would reach into an adaptor that is
  // going away.
  ~ReportWindow() override { QCoreApplication::removePostedEvents(this, kEditorReportEvent); }

  bool event(QEvent* event) override {
    // Every other event type must go on to QObject, or its own handling of events would be lost.
    if (event->type() != kEditorReportEvent) return QObject::event(event);
    // An exception must not leave an event handler, since Qt's event loop does not support one
    // passing through it. The handlers do throw at times, for example through the conversions they
    // call, and the next report can still be handled.
    try {
      adaptor_.HandleReport(static_cast<EditorReportEvent*>(event)->record());
    } catch (const std::exception& error) {
      LogError(QStringLiteral("Handling a note editor event failed: %1")
                   .arg(QString::fromLocal8Bit(error.what())),
               __FILE__, __LINE__);
    }
    // The event counts as handled even after a failure; a report is not tried a second time.
    return true;
  }

 private:
  ChromiumRichEditorAdaptor& adaptor_;
};

// The report window has to exist before the body runs, because AttachToPage hands its address to
// the bridge. From then on reports can be posted to it; they are handled later, when the event
// loop delivers them.
ChromiumRichEditorAdaptor::ChromiumRichEditorAdaptor(QWebEngineView* browser,
                                                     SkippedPicturesReporter reportSkippedPictures)
    : browser_(browser),
      reportWindow_(std::make_unique<ReportWindow>(*this)),
      reportSkippedPictures_(std::move(reportSkippedPictures)) {
  AttachToPage();
}

// The receiver is cleared only if it is still this adaptor's own window. Another adaptor may have
// attached to the same page in the meantime, and clearing without the check would cut off its
// reports.
ChromiumRichEditorAdaptor::~ChromiumRichEditorAdaptor() {
  if (browser_) {
    if (EditorBridge* bridge = FindEditorBridge(browser_->page());
        bridge && bridge->ReportReceiver() == reportWindow_.get())
      bridge->SetReportReceiver(nullptr);
  }
}

// Registers with the bridge of the page the view holds at the time of the call. Without a browser
// or a bridge nothing is registered, and no reports come until a later call finds one.
void ChromiumRichEditorAdaptor::AttachToPage() {
  if (!browser_) return;
  if (EditorBridge* bridge = FindEditorBridge(browser_->page()))
    bridge->SetReportReceiver(reportWindow_.get());
}

// Gives the file name that SaveCurrentPictureTo stored under this id, and forgets it. Each id
// works once: a second call, or an id never given out, returns an empty name, so the caller has to
// treat empty as "save nothing".
QString ChromiumRichEditorAdaptor::TakePictureFileName(const QString& id) {
  const auto found = pictureTargets_.find(id);
  if (found == pictureTargets_.end()) return QString();
  QString fileName = found->second;
  pictureTargets_.erase(found);
  return fileName;
}

// --- reports -------------------------------------------------------------------------------------

void ChromiumRichEditorAdaptor::HandleReport(const EditorReport& report) {
  // Paths are compared whole, leading slash included, and a path with no branch is dropped without
  // a log entry.
  if (report.path == "/font")
    HandleFont(report.pairs);
  else if (report.path == "/paragraph")
    HandleParagraph(report.pairs);
  else if (report.path == "/caret")
    HandleCaret(report.pairs);
  else if (report.path == "/change")
    HandleChange(report.pairs);
  else if (report.path == "/selection")
    HandleSelection(report.pairs);
}

// A font report is complete in itself: what it leaves out is no longer known, so font_ is cleared
// first and not merged. GetFontFormatting depends on this to tell reported properties from missing
// ones.
void ChromiumRichEditorAdaptor::HandleFont(const QueryPairs& pairs) {
  static const std::pair<const char*, FontStyle> kStyles[] = {
      {"bold", FontStyle::Bold},           {"italic", FontStyle::Italic},
      {"underline", FontStyle::Underline}, {"strikethrough", FontStyle::Strikeout},
      {"subscript", FontStyle::Subscript}, {"superscript", FontStyle::Superscript},
  };
  font_.Clear();
  for (const QueryPair& pair : pairs) {
    // The colours set on the text; without one (empty) the automatic colour applies, which is
    // known too: none.
    if (pair.key == "bgcolor") {
      font_.SetBackgroundColor(ParseCssColor(pair.value));
    } else if (pair.key == "color") {
      font_.SetColor(ParseCssColor(pair.value));
    } else if (pair.key == "name") {
      font_.SetName(FontNameAsShown(Utf8(pair.value)));
    } else if (pair.key == "size") {
      // The font size is held in whole units, so a reported "10.5" is stored as 10. A size that
      // cannot be read is not set at all and stays unknown, rather than becoming 0.
      int32_t size = 0;
      if (ParseTruncated(pair.value, size)) font_.SetSize(size);
    } else {
      // The remaining keys are tried as style names. Only a true value sets a style; a false one
      // and an unknown key change nothing after the Clear above.
      for (const auto& [key, style] : kStyles) {
        if (pair.key == key && IsTrueText(pair.value)) font_.SetStyle(style, true);
      }
    }
  }
}

// Works as HandleFont does: clears, then sets what the report names. The numbers share one loop
// through member pointers, so a new numeric property needs just a row in kNumbers.
void ChromiumRichEditorAdaptor::HandleParagraph(const QueryPairs& pairs) {
  using Setter = void (ParagraphFormatting::*)(int32_t);
  static const std::pair<const char*, Setter> kNumbers[] = {
      {"firstIndent", &ParagraphFormatting::SetFirstIndent},
      {"leftIndent", &ParagraphFormatting::SetLeftIndent},
      {"lineSpacing", &ParagraphFormatting::SetLineSpacing},
      {"rightIndent", &ParagraphFormatting::SetRightIndent},
      {"spacingAfter", &ParagraphFormatting::SetSpacingAfter},
      {"spacingBefore", &ParagraphFormatting::SetSpacingBefore},
  };
  static const std::pair<const char*, int32_t> kAlignments[] = {
      {"left", 1}, {"center", 2}, {"right", 3}, {"justify", 4}};
  paragraph_.Clear();
  for (const QueryPair& pair : pairs) {
    if (pair.key == "alignment") {
      // A word outside the list sets nothing, so the alignment then stays unset, as after Clear.
      // The numbers are the ones AlignmentWord turns back into words.
      for (const auto& [word, alignment] : kAlignments) {
        if (pair.value == word) paragraph_.SetAlignment(alignment);
      }
      continue;
    }
    for (const auto& [key, setter] : kNumbers) {
      int32_t value = 0;
      // The key is tested first, so a value is parsed only for the setter it belongs to. "12.7"
      // under "leftIndent" sets 12; a text that is no number leaves the property unset.
      if (pair.key == key && ParseTruncated(pair.value, value)) (paragraph_.*setter)(value);
    }
  }
}

void ChromiumRichEditorAdaptor::HandleCaret(const QueryPairs& pairs) {
  // Filled apart and stored at the end. Keys the page leaves out fall back to their defaults this
  // way, and if a setter throws, caret_ still holds the whole previous report instead of a mix of
  // two.
  CaretState caret;
  for (const QueryPair& pair : pairs) {
    for (const CaretKey& key : kCaretKeys) {
      if (pair.key == key.key) key.set(caret, pair.value);
    }
  }
  caret_ = caret;
}

// Reports here are partial: a key that is missing leaves its member as it was. This differs from
// the font, paragraph and caret reports, which replace everything.
void ChromiumRichEditorAdaptor::HandleChange(const QueryPairs& pairs) {
  for (const QueryPair& pair : pairs) {
    const bool on = IsTrueText(pair.value);
    if (pair.key == "has-content")
      hasContent_ = on;
    else if (pair.key == "can-undo")
      canUndo_ = on;
    else if (pair.key == "can-redo")
      canRedo_ = on;
    else if (pair.key == "is-modified")
      modified_ = on;
    else if (pair.key == "is-editable")
      editable_ = on;
  }
}

// Partial like HandleChange, so an absent key keeps the earlier value. Both methods write
// editable_, and whichever report came last decides.
void ChromiumRichEditorAdaptor::HandleSelection(const QueryPairs& pairs) {
  for (const QueryPair& pair : pairs) {
    if (pair.key == "has-selection")
      hasSelection_ = IsTrueText(pair.value);
    else if (pair.key == "can-merge-cells")
      canMergeCells_ = IsTrueText(pair.value);
    else if (pair.key == "is-editable")
      editable_ = IsTrueText(pair.value);
    else if (pair.key == "clipped-selection")
      selectedText_ = Utf8(pair.value);
    else if (pair.key == "style-name")
      styleName_ = Utf8(pair.value);
    else if (pair.key == "code-snippet-language")
      codeSnippetLanguage_ = Utf8(pair.value);
  }
}

// --- queries -----------------------------------------------------------------------------------

bool ChromiumRichEditorAdaptor::CanPaste() {
  // Editable is tested first, so the clipboard is not touched at all while the note is read-only.
  return editable_ && !ClipboardHasNothingToPaste(ClipboardData());
}

// The web view may give the keyboard focus to a widget inside itself, so testing the view alone is
// not enough; a focused descendant counts as well. No focused widget at all gives false.
bool ChromiumRichEditorAdaptor::IsFocused() {
  if (!browser_) return false;
  QWidget* focus = QApplication::focusWidget();
  return focus && (focus == browser_ || browser_->isAncestorOf(focus));
}

// Answers from the last caret report and asks the page nothing, so it is cheap but may lag behind
// a statement just sent. Object type, link, table and list are separate fields: with the caret on
// a linked picture in a table, Picture, Table and Link can all be true, while Text is false.
bool ChromiumRichEditorAdaptor::IsCaretAt(CaretContext context) {
  switch (context) {
    case CaretContext::Text:
      return caret_.objectType == 0;
    case CaretContext::Picture:
      return caret_.objectType == 1;
    case CaretContext::Table:
      return caret_.inTable;
    case CaretContext::HorizontalLine:
      return caret_.objectType == 2;
    case CaretContext::PageBreak:
      return caret_.objectType == 3;
    case CaretContext::Link:
      return caret_.isLink;
    case CaretContext::List:
      return caret_.listType != 0;
    case CaretContext::UnorderedList:
      return caret_.listType == 1;
    case CaretContext::OrderedList:
      return caret_.listType == 2;
    // The caret report has no key for a misspelling, so this context is answered with false rather
    // than with the exception below.
    case CaretContext::Misspelling:
      return false;
    case CaretContext::Bookmark:
      return !GetCurrentBookmark().isEmpty();
    case CaretContext::CodeSnippet:
      return caret_.objectType == 4;
    default:
      throw NotImplementedException();
  }
}

// The caller marks the properties it wants and gets back those that are known. The loop counts
// through the enum, so it relies on BackgroundColor being the first property and Underline the
// last, with no gaps; a property added outside that range would keep its mark unchecked.
void ChromiumRichEditorAdaptor::GetFontFormatting(FontFormatting& formatting) {
  formatting.CopyRequestedFrom(font_);
  // A property the page did not report is not known: the request loses its mark.
  for (int p = static_cast<int>(FontProperty::BackgroundColor);
       p <= static_cast<int>(FontProperty::Underline); ++p) {
    const auto property = static_cast<FontProperty>(p);
    if (formatting.HasProperty(property) && !font_.HasProperty(property))
      formatting.RemoveProperty(property);
  }
}

void ChromiumRichEditorAdaptor::GetParagraphFormatting(ParagraphFormatting& formatting) {
  formatting.MergeFrom(paragraph_);
}

// --- formatting ----------------------------------------------------------------------------------

void ChromiumRichEditorAdaptor::ApplyFontFormatting(const FontFormatting& f) {
  auto style = [&](const char* name, FontStyle s) { return BoolStatement(name, f.HasStyle(s)); };
  QStringList statements;
  if (f.HasProperty(FontProperty::BackgroundColor))
    statements << TextStatement("setFontBackColor", ColorToHtmlHex(f.GetBackgroundColor()));
  if (f.HasProperty(FontProperty::Bold)) statements << style("setBold", FontStyle::Bold);
  if (f.HasProperty(FontProperty::Color))
    statements << TextStatement("setFontColor", ColorToHtmlHex(f.GetColor()));
  if (f.HasProperty(FontProperty::Italic)) statements << style("setItalic", FontStyle::Italic);
  // With its generic family, a face the desktop lacks draws as its kind.
  if (f.HasProperty(FontProperty::Name))
    statements << TextStatement("setFontName", CssFontFamilyList(f.GetName()));
  if (f.HasProperty(FontProperty::Size)) statements << IntStatement("setFontSizeInPt", f.GetSize());
  if (f.HasProperty(FontProperty::Strikeout))
    statements << style("setStrikeout", FontStyle::Strikeout);
  if (f.HasProperty(FontProperty::Subscript))
    statements << style("setSubscript", FontStyle::Subscript);
  if (f.HasProperty(FontProperty::Superscript))
    statements << style("setSuperscript", FontStyle::Superscript);
  if (f.HasProperty(FontProperty::Underline))
    statements << style("setUnderline", FontStyle::Underline);
  RunChangeTransaction(statements.join(u'\n'));
}

// Built like ApplyFontFormatting. AlignmentWord may throw for an unknown alignment; as the
// statements are collected first and sent together at the end, the page then gets none of them
// instead of a part.
void ChromiumRichEditorAdaptor::ApplyParagraphFormatting(const ParagraphFormatting& p) {
  QStringList statements;
  if (p.HasProperty(ParagraphProperty::Alignment))
    statements << TextStatement("setAlignment", AlignmentWord(p.GetAlignment()));
  if (p.HasProperty(ParagraphProperty::FirstIndent))
    statements << IntStatement("setFirstIndentInPt", p.GetFirstIndent());
  if (p.HasProperty(ParagraphProperty::LineSpacing))
    statements << IntStatement("setLineSpacingInPercent", p.GetLineSpacing());
  if (p.HasProperty(ParagraphProperty::LeftIndent))
    statements << IntStatement("setLeftIndentInPt", p.GetLeftIndent());
  if (p.HasProperty(ParagraphProperty::RightIndent))
    statements << IntStatement("setRightIndentInPt", p.GetRightIndent());
  if (p.HasProperty(ParagraphProperty::SpacingAfter))
    statements << IntStatement("setSpacingAfterInPt", p.GetSpacingAfter());
  if (p.HasProperty(ParagraphProperty::SpacingBefore))
    statements << IntStatement("setSpacingBeforeInPt", p.GetSpacingBefore());
  RunChangeTransaction(statements.join(u'\n'));
}

void ChromiumRichEditorAdaptor::ApplyStyle(const QString& name) {
  ExecuteScript(TextStatement("setStyle", name));
}

// --- running statements --------------------------------------------------------------------------

void ChromiumRichEditorAdaptor::ExecuteScript(const QString& script) {
  // Runs the script and returns at once: the result is dropped, and what changed shows only when
  // the page reports it. Code that must act on the outcome has to use EvaluateScript instead.
  if (!browser_ || !browser_->page()) return;
  browser_->page()->runJavaScript(OnlyWithEditor(script));
}

// Turns the asynchronous call into one that returns a value. The result is an invalid QVariant if
// there is no page or if TIMEOUTMS passes first, so callers must be ready for it. Unlike
// ExecuteScript it sends the script as given, without OnlyWithEditor.
QVariant ChromiumRichEditorAdaptor::EvaluateScript(const QString& script, int timeoutMs) {
  if (!browser_ || !browser_->page()) return QVariant();
  // The answer may come after this object is gone; the shared state outlives both.
  struct Answer {
    bool done = false;
    QVariant value;
  };
  // The callback holds its own share of the state. If the wait times out and the answer comes
  // later, it writes into memory that is still alive and that nobody reads; a local variable taken
  // by reference would be gone by then.
  auto answer = std::make_shared<Answer>();
  browser_->page()->runJavaScript(script, [answer](const QVariant& value) {
    // The value is stored before the flag is raised, so that whoever sees DONE finds the answer in
    // place.
    answer->value = value;
    answer->done = true;
  });
  // Keys and clicks wait for the answer: the command that asked is still under way.
  return WaitHoldingInput([&answer] { return answer->done; }, timeoutMs) ? answer->value
                                                                         : QVariant();
}

void ChromiumRichEditorAdaptor::RunChangeTransaction(const QString& statements) {
  // An empty list must stop here, or the page would open a transaction and signal a node change
  // for nothing. Otherwise the statements become the body of one function, with nodeChanged after
  // the last of them, so it sees all the changes made.
  if (statements.isEmpty()) return;
  ExecuteScript(QStringLiteral("editor.editorChangeTransaction(function() {\n%1\n"
                               "editor.editor_.nodeChanged();\n});")
                    .arg(statements));
}

const QMimeData* ChromiumRichEditorAdaptor::ClipboardData() { return CurrentClipboardData(); }

// Blocks the calling thread for the whole time, with no events handled meanwhile, so waits should
// stay short.
void ChromiumRichEditorAdaptor::WaitBeforeRetry(int milliseconds) { QThread::msleep(milliseconds); }

// --- plain editing -------------------------------------------------------------------------------

void ChromiumRichEditorAdaptor::SetEditable(bool editable) {
  // Set here as well as in the page, so that CanPaste gives the new answer at once. A later report
  // that carries "is-editable" overrides it.
  editable_ = editable;
  ExecuteScript(BoolStatement("setEditable", editable));
}

void ChromiumRichEditorAdaptor::SetFocus() {
  // A hidden view is left alone and the request is not remembered, so the caller has to ask again
  // once the view is shown.
  if (browser_ && browser_->isVisible()) browser_->setFocus();
}

// Takes plain text, not markup: the conversion to HTML happens here. InsertCodeHtml does the same
// conversion and differs only in the page call that receives it.
void ChromiumRichEditorAdaptor::InsertText(const QString& text) {
  ExecuteScript(InsertStatement("insertRawHtml", PlainTextToCodeHtml(text)));
}

void ChromiumRichEditorAdaptor::InsertCodeHtml(const QString& text) {
  ExecuteScript(InsertStatement("insertHtml", PlainTextToCodeHtml(text)));
}

void ChromiumRichEditorAdaptor::Undo() { ExecuteScript(Statement("undo")); }
void ChromiumRichEditorAdaptor::UndoAndWait() {
  // Goes through EvaluateScript for the sake of the wait alone; the value is not used. On return
  // the page has run the undo, or the time limit has passed, and the two cases are not told apart.
  if (browser_ && browser_->page()) EvaluateScript(Statement("undo"), kEditorAnswerTimeoutMs);
}
void ChromiumRichEditorAdaptor::Redo() { ExecuteScript(Statement("redo")); }
void ChromiumRichEditorAdaptor::Cut() { ExecuteScript(Statement("cut")); }
void ChromiumRichEditorAdaptor::Copy() { ExecuteScript(Statement("copy")); }
void ChromiumRichEditorAdaptor::Paste() { ExecuteScript(Statement("paste")); }
void ChromiumRichEditorAdaptor::DeleteSelection() { ExecuteScript(Statement("deleteSelection")); }
void ChromiumRichEditorAdaptor::SelectAll() { ExecuteScript(Statement("selectAll")); }
void ChromiumRichEditorAdaptor::Clear() { ExecuteScript(Statement("clear")); }

// Rewrites the whole dictionary with the word added. The word must not be blank, and one that is
// already listed is not added twice, though the file is still written and the languages are set
// again.
void ChromiumRichEditorAdaptor::AddWordToDictionary(const QString& word) {
  if (!browser_ || !browser_->page() || word.trimmed().isEmpty()) return;
  // The engine offers no call for it: the word joins the custom dictionary the engine reads,
  // and setting the languages again makes the checker read it anew.
  QStringList words;
  QFile file(GetCustomDictionaryFile());
  // A file that does not open counts as an empty list, as when no word has been added yet. The
  // checksum line is left out because it belongs to the file format and would otherwise come back
  // as a word.
  if (file.open(QIODevice::ReadOnly)) {
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
      const QString entry = line.trimmed();
      if (!entry.isEmpty() && !entry.startsWith(QLatin1String("checksum_v1"))) words << entry;
    }
    file.close();
  }
  if (!words.contains(word)) words << word;
  WriteCustomDictionary(words);
  QWebEngineProfile* profile = browser_->page()->profile();
  // Read before the list is emptied, or there would be nothing to put back. Setting it empty in
  // between makes the second call a real change.
  const QStringList languages = profile->spellCheckLanguages();
  profile->setSpellCheckLanguages({});
  profile->setSpellCheckLanguages(languages);
}

void ChromiumRichEditorAdaptor::ReplaceMisspelling(const QString& word) {
  // Goes to the engine and not to the editor script: the engine knows which misspelled word is
  // meant, so only the replacement is passed.
  if (browser_ && browser_->page()) browser_->page()->replaceMisspelledWord(word);
}

// --- rich editing --------------------------------------------------------------------------------

void ChromiumRichEditorAdaptor::SetModified(bool modified) {
  ExecuteScript(BoolStatement("setModified", !modified));
}

void ChromiumRichEditorAdaptor::SetCheckSpellingAsYouType(bool on) {
  ExecuteScript(BoolStatement("setCheckSpellingAsYouType", on));
}

void ChromiumRichEditorAdaptor::MoveCaretTo(int32_t target) {
  // Two targets are known; any other value throws, and nothing is sent to the page.
  if (target == kCaretToDocumentStart)
    ExecuteScript(Statement("moveCaretToStart"));
  else if (target == kCaretToDocumentEnd)
    ExecuteScript(Statement("moveCaretToEnd"));
  else
    throw NotImplementedException();
}

void ChromiumRichEditorAdaptor::SelectCurrentWord() {
  ExecuteScript(Statement("selectCurrentWord"));
}
void ChromiumRichEditorAdaptor::ScrollToSelection() {
  ExecuteScript(Statement("scrollToSelection"));
}
void ChromiumRichEditorAdaptor::ScrollToFirstMarkedText() {
  ExecuteScript(Statement("scrollToFirstMarkedText"));
}

// Clipboard programs often offer one content in several formats, so the order of the tests is the
// order of preference: HTML, RTF, text, picture. The first match decides and the later formats are
// not tried. A text with a picture beside it is therefore pasted as text.
void ChromiumRichEditorAdaptor::PasteFromClipboard(const NoteFacade& note,
                                                   const QString& notebookFileName,
                                                   CancelableProgressIndicator* /*progress*/) {
  const QMimeData* data = ClipboardData();
  if (!data) return;
  // The importer returns how many pictures it left out. Nothing is reported for 0, and the
  // callback itself is optional.
  auto report = [this](int skipped) {
    if (skipped > 0 && reportSkippedPictures_) reportSkippedPictures_(skipped);
  };
  EditorClipboardImporter* importer = clipboardImporter_;
  // HTML that comes together with the owner-link format is passed over here, and the content is
  // then taken from one of the formats below.
  if (HasType(data, HtmlClipboardFormat()) && !HasType(data, OwnerLinkClipboardFormat())) {
    if (importer)
      report(importer->PasteHtml(*this, note, notebookFileName));
    else
      ExecuteScript(InsertStatement("insertHtml", data->html()));
    return;
  }
  if (HasType(data, RtfClipboardFormat())) {
    if (importer) report(importer->PasteRtf(*this, note, notebookFileName));
    return;
  }
  if (data->hasText()) {
    PasteText(0);
    return;
  }
  if (HasType(data, JpegClipboardFormat()) || HasType(data, PngClipboardFormat()) ||
      data->hasImage()) {
    if (importer) report(importer->PastePicture(*this, note));
  }
}

void ChromiumRichEditorAdaptor::PasteText(int32_t mode) {
  QString text;
  // Another program may hold the clipboard for a moment. Missing data is turned into the busy
  // exception so that it is tried again like any other refused access, with WaitBeforeRetry
  // between the attempts. TEXT is set inside the callback and read after the call.
  RetryClipboardAccess(
      [&] {
        const QMimeData* data = ClipboardData();
        if (!data) throw ClipboardBusyException();
        text = data->text();
      },
      [this](int milliseconds) { WaitBeforeRetry(milliseconds); });
  // Nothing to paste replaces no selection.
  if (text.isEmpty()) return;
  // Mode 1 inserts through insertRawHtml and every other mode through insertHtml;
  // PasteFromClipboard uses 0.
  if (mode == 1)
    InsertText(text);
  else
    InsertCodeHtml(text);
}

QString ChromiumRichEditorAdaptor::InsertHtml(const QByteArray& html, const QString& /*sourceUrl*/,
                                              const QString& /*notebookFileName*/,
                                              CancelableProgressIndicator* /*progress*/) {
  // The bytes are read as UTF-8. The script is not waited for, and the returned text is empty in
  // every case, so it tells nothing about the result.
  ExecuteScript(InsertStatement("insertHtml", QString::fromUtf8(html)));
  return QString();
}

void ChromiumRichEditorAdaptor::InsertTextFromStream(QIODevice& stream) {
  QString text = DecodePlainText(stream.readAll());
  // Read as lines: a last line break ends the last line and adds none.
  if (text.endsWith(u'\n')) text.chop(1);
  text.replace(u'\n', QStringLiteral("\r\n"));
  InsertText(text);
}

void ChromiumRichEditorAdaptor::InsertTextFile(const QString& fileName) {
  QFile file(fileName);
  // A file that cannot be opened throws before anything reaches the page, so the note and its
  // selection stay as they were.
  if (!file.open(QIODevice::ReadOnly)) throw FileNotFoundException();
  InsertTextFromStream(file);
}

bool ChromiumRichEditorAdaptor::FindText(const QString& text, bool wholeWord, bool matchCase,
                                         bool forward) {
  // The page takes matchCase before wholeWord, the reverse of the parameters here. All four values
  // go into one arg call, so a search text such as "%3" is not mistaken for a place marker.
  ExecuteScript(QStringLiteral("editor.%1('%2', %3, %4);")
                    .arg(forward ? QStringLiteral("findNext") : QStringLiteral("findPrevious"),
                         EscapeForScript(text), BoolToScript(matchCase), BoolToScript(wholeWord)));
  // The search runs later in the page and its outcome is not awaited, so true means that the
  // request was made, not that the text was found.
  return true;
}

void ChromiumRichEditorAdaptor::FindAll(const std::vector<SearchPhrase>& phrases) {
  // Builds a script array with one object for each phrase, in the given order: "cat" of kind
  // Prefixed becomes {string: 'cat', type: 'prefixed'}. No phrases give editor.findAll([]), which
  // is still sent.
  QStringList items;
  for (const SearchPhrase& phrase : phrases) {
    items << QStringLiteral("{string: '%1', type: '%2'}")
                 .arg(EscapeForScript(phrase.text), QLatin1String(PhraseKind(phrase.kind)));
  }
  ExecuteScript(QStringLiteral("editor.findAll([%1]);").arg(items.join(u',')));
}

int32_t ChromiumRichEditorAdaptor::ReplaceAll(const QString& text, const QString& replacement,
                                              bool wholeWord, bool matchCase, bool forward) {
  // The page counts its replacements and honours whole words, so that replace-all matches what
  // find finds; the count comes back as the statement's value.
  const QVariant count = EvaluateScript(
      QStringLiteral("editor.replaceAll('%1', '%2', %3, '%4', %5);")
          .arg(EscapeForScript(text), EscapeForScript(replacement), BoolToScript(matchCase),
               forward ? QStringLiteral("down") : QStringLiteral("up"), BoolToScript(wholeWord)),
      kEditorAnswerTimeoutMs);
  // An answer that did not come in time is an invalid QVariant, which does not convert. It becomes
  // -1, so that it can be told from 0, a run that replaced nothing. The page may still carry out
  // the replacement after a timeout.
  bool ok = false;
  const int value = count.toInt(&ok);
  return ok ? value : -1;
}

void ChromiumRichEditorAdaptor::ClearFormatting() { ExecuteScript(Statement("clearFormatting")); }

bool ChromiumRichEditorAdaptor::IncreaseIndent(int32_t step) {
  // Two statements whose order counts: the step must be in place before the indent that follows.
  // The step stays set in the page afterwards, which is why DecreaseIndent sends its own each
  // time.
  ExecuteScript(IntStatement("setIndentationInPx", step));
  ExecuteScript(Statement("indentSelection"));
  return true;
}

bool ChromiumRichEditorAdaptor::DecreaseIndent(int32_t step) {
  ExecuteScript(IntStatement("setIndentationInPx", step));
  ExecuteScript(Statement("outdentSelection"));
  return true;
}

void ChromiumRichEditorAdaptor::InitLinkInsert() { ExecuteScript(Statement("initLinkInsert")); }

void ChromiumRichEditorAdaptor::InsertLink(const QString& caption, const QString& url) {
  // The page takes the address first and the caption second, the reverse of the parameters here.
  // InsertOrUpdateLink follows the same order.
  ExecuteScript(QStringLiteral("editor.insertLink('%1', '%2');")
                    .arg(EscapeForScript(SafeAddress(url)), EscapeForScript(caption)));
}

void ChromiumRichEditorAdaptor::InsertOrUpdateLink(const QString& caption, const QString& url) {
  ExecuteScript(QStringLiteral("editor.insertOrUpdateLink('%1', '%2');")
                    .arg(EscapeForScript(SafeAddress(url)), EscapeForScript(caption)));
}

void ChromiumRichEditorAdaptor::InsertSourceUrl(const QString& /*label*/, const QString& url) {
  // Both places of the line are the URL, escaped for the attribute and the text alike.
  const QString escaped = EscapeHtml(url);
  ExecuteScript(InsertStatement(
      "insertHtml", FormatText(LoadResString(Reconst::SourceLinkHtml), {escaped, escaped})));
}

void ChromiumRichEditorAdaptor::RemoveCurrentLink() {
  ExecuteScript(Statement("removeCurrentLink"));
}

void ChromiumRichEditorAdaptor::InsertPicture(const QImage& picture, const QString& url) {
  ExecuteScript(QStringLiteral("editor.insertPicture('%1', %2, %3);")
                    .arg(EscapeForScript(SafeAddress(url)))
                    .arg(picture.width())
                    .arg(picture.height()));
}

void ChromiumRichEditorAdaptor::InsertPictureFromFile(const QString& /*fileName*/) {
  throw NotImplementedException();
}

void ChromiumRichEditorAdaptor::ResetCurrentPicture() {
  ExecuteScript(Statement("resetCurrentPicture"));
}

void ChromiumRichEditorAdaptor::SaveCurrentPictureTo(const QString& fileName) {
  // The page gets a fresh id and never learns the file name; TakePictureFileName turns the id back
  // into the name. The entry is stored before the script is sent, so it is there whenever the
  // answer comes. It stays in the map until it is taken.
  const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
  pictureTargets_[id] = fileName;
  ExecuteScript(TextStatement("saveCurrentPictureTo", id));
}

void ChromiumRichEditorAdaptor::ToggleUnorderedList() {
  ExecuteScript(Statement("toggleUnorderedList"));
}
void ChromiumRichEditorAdaptor::ToggleOrderedList() {
  ExecuteScript(Statement("toggleOrderedList"));
}

// A list is removed by toggling its own kind, so the kind has to be known: toggling the other one
// would not take the list away. It comes from the last caret report, and outside a list nothing is
// sent.
void ChromiumRichEditorAdaptor::RemoveList() {
  if (IsCaretAt(CaretContext::UnorderedList))
    ToggleUnorderedList();
  else if (IsCaretAt(CaretContext::OrderedList))
    ToggleOrderedList();
}

void ChromiumRichEditorAdaptor::SelectTable() { ExecuteScript(Statement("selectCurrentTable")); }
void ChromiumRichEditorAdaptor::SelectTableColumn() {
  ExecuteScript(Statement("selectCurrentCol"));
}
void ChromiumRichEditorAdaptor::SelectTableRow() { ExecuteScript(Statement("selectCurrentRow")); }

void ChromiumRichEditorAdaptor::InsertTable(int32_t rows, int32_t columns, bool autoFit,
                                            int32_t columnWidth) {
  // autoFit goes over as 1 or 0, not as a script boolean: 2 rows, 3 columns, auto fit and width 0
  // give editor.insertTable(2, 3, 1, 0);
  ExecuteScript(QStringLiteral("editor.insertTable(%1, %2, %3, %4);")
                    .arg(rows)
                    .arg(columns)
                    .arg(autoFit ? 1 : 0)
                    .arg(columnWidth));
}

void ChromiumRichEditorAdaptor::InsertColumnsRight() {
  ExecuteScript(Statement("insertTableColumnAfter"));
}
void ChromiumRichEditorAdaptor::InsertColumnsLeft() {
  ExecuteScript(Statement("insertTableColumnBefore"));
}
void ChromiumRichEditorAdaptor::InsertRowsAbove() {
  ExecuteScript(Statement("insertTableRowBefore"));
}
void ChromiumRichEditorAdaptor::InsertRowsBelow() {
  ExecuteScript(Statement("insertTableRowAfter"));
}

void ChromiumRichEditorAdaptor::SetCellsColor(Color color) {
  ExecuteScript(TextStatement("setSelectedCellsColor", ColorToCssRgb(color)));
}

void ChromiumRichEditorAdaptor::SetCellsVerticalAlignment(int32_t alignment) {
  // The alignment number becomes a word for the page through CellAlignmentWord. The caret report
  // uses 1 for top, 2 for middle and 3 for bottom.
  ExecuteScript(TextStatement("setSelectedCellsVerticalAlignment", CellAlignmentWord(alignment)));
}

void ChromiumRichEditorAdaptor::DeleteTable() { ExecuteScript(Statement("deleteCurrentTable")); }
void ChromiumRichEditorAdaptor::DeleteTableColumns() {
  ExecuteScript(Statement("deleteCurrentTableColumns"));
}
void ChromiumRichEditorAdaptor::DeleteTableRows() {
  ExecuteScript(Statement("deleteCurrentTableRows"));
}
void ChromiumRichEditorAdaptor::ToggleTableAutoFit() {
  ExecuteScript(Statement("toggleCurrentTableAutoFit"));
}
void ChromiumRichEditorAdaptor::MergeCells() { ExecuteScript(Statement("mergeSelectedCells")); }

void ChromiumRichEditorAdaptor::SplitCells() {
  // Sent only if the last caret report was inside a table; the other table commands leave that
  // test to the page.
  if (IsCaretAt(CaretContext::Table)) ExecuteScript(Statement("splitSelectedCells"));
}

void ChromiumRichEditorAdaptor::ShowTableProperties() {
  const TablePropertiesDialogRunner& runner = dialogs_.tableProperties;
  // The dialog is supplied from outside and may be missing. That is logged, not thrown, and the
  // table stays as it is.
  if (!runner) {
    LogError(QStringLiteral("No table properties dialog is installed"), __FILE__, __LINE__);
    return;
  }
  // Two copies are kept: the dialog edits CONFIRMED in place, and FILLED stays as the state before
  // it, so that the two can be compared. A runner that returns false means the dialog was not
  // confirmed, and nothing is sent.
  const TablePropertiesValues filled = FillTableProperties(caret_);
  TablePropertiesValues confirmed = filled;
  if (!runner(confirmed)) return;
  // All the changes go to the page as one transaction; an empty list of statements sends nothing.
  RunChangeTransaction(CollectTablePropertyStatements(caret_, filled, confirmed).join(u'\n'));
}

void ChromiumRichEditorAdaptor::InsertHorizontalLine() {
  ExecuteScript(Statement("insertHorizontalLine"));
}
void ChromiumRichEditorAdaptor::InsertCheckbox() { ExecuteScript(Statement("insertCheckbox")); }

void ChromiumRichEditorAdaptor::InitInsertCodeSnippetFromSelection() {
  ExecuteScript(Statement("initInsertCodeSnippetFromSelection"));
}

void ChromiumRichEditorAdaptor::InsertOrUpdateCodeSnippet(const QString& language,
                                                          const QString& code) {
  // Code may hold quotes, line breaks and backslashes, so both values are escaped for the script
  // string. It is sent as plain text and not passed through MakeHtmlInert, which is for markup.
  ExecuteScript(QStringLiteral("editor.insertOrUpdateCodeSnippet('%1', '%2');")
                    .arg(EscapeForScript(language), EscapeForScript(code)));
}

void ChromiumRichEditorAdaptor::EditCodeSnippet() { ExecuteScript(Statement("editCodeSnippet")); }
void ChromiumRichEditorAdaptor::ExportCodeSnippet() {
  ExecuteScript(Statement("exportCodeSnippet"));
}
void ChromiumRichEditorAdaptor::ConvertCodeSnippetToText() {
  ExecuteScript(Statement("convertCodeSnippetToText"));
}

void ChromiumRichEditorAdaptor::InsertBookmark(const QString& name) {
  ExecuteScript(TextStatement("insertBookmark", name));
}
void ChromiumRichEditorAdaptor::RemoveCurrentBookmark() {
  ExecuteScript(Statement("removeCurrentBookmark"));
}
void ChromiumRichEditorAdaptor::ScrollToBookmark(const QString& name) {
  ExecuteScript(TextStatement("scrollToBookmarkAndMoveCaret", name));
}
void ChromiumRichEditorAdaptor::TogglePageBreak() { ExecuteScript(Statement("togglePageBreak")); }

void ChromiumRichEditorAdaptor::ScrollToXpath(const QString& xpath) {
  ExecuteScript(QStringLiteral("editor.scrollToXpath('%1', 0, true);").arg(EscapeForScript(xpath)));
}

void ChromiumRichEditorAdaptor::CollectAndSendHeadings() {
  // Only asks the page to start. The headings are not returned here, and HandleReport has no
  // branch for them.
  ExecuteScript(Statement("collectAndSendHeadings"));
}

}  // namespace Kestrin
