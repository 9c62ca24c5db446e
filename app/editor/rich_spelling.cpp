/*
 * Checks words against a hunspell dictionary and underlines those that fail. OpenSystemDictionary
 * tries its folders in order and hands out only a checker that holds a dictionary. The highlighter
 * splits a block's text into words, asks the borrowed checker about them and leaves a private
 * format property on the misspelled ranges. IsMisspelledAt reads that property back from the
 * block's layout, so it needs no dictionary but knows only what the last highlighting run left
 * there.
 */
#include "editor/rich_spelling.h"

#include <hunspell/hunspell.h>

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextLayout>

namespace Kestrin {
namespace {

// The block's user state marks blocks with a misspelling, so a caret query finds the ranges.
constexpr int kMisspelledProperty = QTextFormat::UserProperty + 10;

// A word is a run of letters, combining marks and apostrophes: "don't" is one word, "well-known"
// is two and digits belong to none. The static keeps the pattern compiled once for all blocks.
const QRegularExpression& WordPattern() {
  static const QRegularExpression pattern(QStringLiteral("[\\p{L}\\p{M}']+"),
                                          QRegularExpression::UseUnicodePropertiesOption);
  return pattern;
}

}  // namespace

struct SpellChecker::Handle {
  Hunhandle* hunspell = nullptr;
};

SpellChecker::SpellChecker(const QString& basePath) {
  const QString aff = basePath + QStringLiteral(".aff");
  const QString dic = basePath + QStringLiteral(".dic");
  // Checked first because a handle from Hunspell_create is no proof that the files were there.
  if (!QFile::exists(aff) || !QFile::exists(dic)) return;
  Hunhandle* hunspell =
      Hunspell_create(QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData());
  if (!hunspell) return;
  handle_ = new Handle{hunspell};
  // Upper case lets a dictionary that declares "utf-8" match too. The flag decides how words are
  // converted for hunspell and how its suggestions are read back.
  utf8_ = QByteArray(Hunspell_get_dic_encoding(hunspell)).toUpper() == "UTF-8";
}

SpellChecker::~SpellChecker() {
  if (handle_) Hunspell_destroy(handle_->hunspell);
  delete handle_;
}

bool SpellChecker::IsCorrect(const QString& word) const {
  // An empty word passes as well, without reaching hunspell.
  if (!handle_ || word.isEmpty()) return true;
  const QByteArray bytes = utf8_ ? word.toUtf8() : word.toLatin1();
  return Hunspell_spell(handle_->hunspell, bytes.constData()) != 0;
}

QStringList SpellChecker::Suggestions(const QString& word) const {
  QStringList out;
  if (!handle_) return out;
  const QByteArray bytes = utf8_ ? word.toUtf8() : word.toLatin1();
  char** list = nullptr;
  const int count = Hunspell_suggest(handle_->hunspell, &list, bytes.constData());
  for (int i = 0; i < count; ++i)
    out << (utf8_ ? QString::fromUtf8(list[i]) : QString::fromLatin1(list[i]));
  // The list belongs to hunspell and goes back to it; the strings were copied into out before.
  Hunspell_free_list(handle_->hunspell, &list, count);
  return out;
}

std::unique_ptr<SpellChecker> OpenSystemDictionary(const QString& language) {
  for (const QString& folder :
       {QStringLiteral("/usr/share/hunspell"), QStringLiteral("/usr/share/myspell/dicts")}) {
    // The first folder with a usable dictionary wins; a checker that failed is destroyed before
    // the next folder is tried.
    auto checker = std::make_unique<SpellChecker>(folder + '/' + language);
    if (checker->IsValid()) return checker;
  }
  return nullptr;
}

SpellHighlighter::SpellHighlighter(QTextDocument* document, const SpellChecker& checker)
    : QSyntaxHighlighter(document), checker_(checker) {}

// QSyntaxHighlighter drops the block's earlier marks before it applies the new ones, so a
// corrected word needs no clearing here.
void SpellHighlighter::highlightBlock(const QString& text) {
  QTextCharFormat wrong;
  wrong.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
  wrong.setUnderlineColor(Qt::red);
  wrong.setProperty(kMisspelledProperty, true);
  auto match = WordPattern().globalMatch(text);
  while (match.hasNext()) {
    const QRegularExpressionMatch word = match.next();
    if (!checker_.IsCorrect(word.captured()))
      setFormat(int(word.capturedStart()), int(word.capturedLength()), wrong);
  }
}

bool SpellHighlighter::IsMisspelledAt(const QTextBlock& block, int positionInBlock) {
  if (!block.layout()) return false;
  // Both ends count, so a caret just behind the word still finds it: a word of 5 characters at 7
  // answers for positions 7 to 12.
  for (const QTextLayout::FormatRange& range : block.layout()->formats())
    if (range.format.boolProperty(kMisspelledProperty) && positionInBlock >= range.start &&
        positionInBlock <= range.start + range.length)
      return true;
  return false;
}

}  // namespace Kestrin
