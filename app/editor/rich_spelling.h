// The engine's live spelling: a hunspell dictionary checked word by word, misspellings drawn
// with a wavy underline.
#pragma once

#include <QString>
#include <QSyntaxHighlighter>
#include <memory>

namespace Kestrin {

class SpellChecker {
 public:
  // The dictionary's two files (".aff" and ".dic") without their extension; not valid when
  // they cannot be read.
  explicit SpellChecker(const QString& basePath);
  ~SpellChecker();
  SpellChecker(const SpellChecker&) = delete;
  SpellChecker& operator=(const SpellChecker&) = delete;

  bool IsValid() const { return handle_ != nullptr; }
  // Without a dictionary every word passes.
  bool IsCorrect(const QString& word) const;
  QStringList Suggestions(const QString& word) const;

 private:
  struct Handle;
  Handle* handle_ = nullptr;
  bool utf8_ = true;
};

// The installed dictionary of the language ("en_US"), searched in the system's folders; null
// when none is there.
std::unique_ptr<SpellChecker> OpenSystemDictionary(const QString& language);

class SpellHighlighter : public QSyntaxHighlighter {
 public:
  // The checker is borrowed for the highlighter's life.
  SpellHighlighter(QTextDocument* document, const SpellChecker& checker);
  // The misspelled word at the position of the block's text; false on a correct word.
  static bool IsMisspelledAt(const QTextBlock& block, int positionInBlock);

 protected:
  void highlightBlock(const QString& text) override;

 private:
  const SpellChecker& checker_;
};

}  // namespace Kestrin
