/*
 * Checks the language table through its public functions: single lookups, the sizes of the lists
 * with the file filters, and the ids against an installed PrismJS. The counts are exact, so adding
 * or removing a language, alias or extension means changing them here too. The last test reads
 * files under /usr/share and fails where they are not installed.
 */
#include "base/code_snippet_languages.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

namespace Kestrin {
namespace {

TEST(CodeSnippetLanguagesTest, Lookups) {
  struct Case {
    // A function pointer, so one list of cases can drive the lookups that share this signature.
    QString (*lookup)(const QString&);
    QString input;
    QString expected;
  };
  const Case cases[] = {
      {CodeSnippetLanguageByExtension, "PY", "python"},
      {CodeSnippetLanguageByExtension, "h", "c"},
      {CodeSnippetLanguageByExtension, "m", "matlab"},
      {CodeSnippetLanguageByExtension, "sh", ""},
      {CodeSnippetLanguageByExtension, ".py", ""},
      {CodeSnippetLanguageName, "dotnet", "C#"},
      {CodeSnippetLanguageName, "cobol", ""},
      {CodeSnippetLanguageExtension, "bash", ""},
      {CodeSnippetLanguageExtension, "objc", "m"},
      {CodeSnippetLanguageMasks, "nginx", ""},
      {CodeSnippetLanguageMasks, "cpp", "(*.cpp,*.h,*.hpp,*.cc,*.cxx)|*.cpp;*.h;*.hpp;*.cc;*.cxx;"},
      {CodeSnippetLanguageByName, "md", "markdown"},
      {CodeSnippetLanguageByName, "unknown", "none"},
      {CodeSnippetLanguageDisplayName, "unknown", "Plain Text"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.lookup(c.input), c.expected) << c.input.toStdString();
  const QStringList names = CodeSnippetLanguageDisplayNames();
  EXPECT_EQ(names.size(), 51);
  EXPECT_EQ(names.first(), "AmiBroker (AFL)");
  EXPECT_EQ(CodeSnippetLanguageByDisplayName("c++"), "cpp");
}

TEST(CodeSnippetLanguagesTest, ListsAndFilters) {
  const QStringList ids = CodeSnippetLanguageIds();
  // Counted per id and alias, not per language: of the 78, nine have no masks (apacheconf, nginx,
  // bash with two aliases, ignore with three), which leaves 69.
  int withMasks = 0;
  for (const QString& id : ids) {
    EXPECT_FALSE(CodeSnippetLanguageName(id).isEmpty()) << id.toStdString();
    if (!CodeSnippetLanguageMasks(id).isEmpty()) ++withMasks;
  }
  EXPECT_EQ(ids.size(), 78);
  EXPECT_EQ(CodeSnippetFileExtensions().size(), 76);
  EXPECT_EQ(withMasks, 69);
  // Every extension names a language id, never an alias.
  for (const QString& ext : CodeSnippetFileExtensions())
    EXPECT_TRUE(CodeSnippetLanguageDisplayNames().contains(
        CodeSnippetLanguageName(CodeSnippetLanguageByExtension(ext))));
  EXPECT_EQ(CodeSnippetLanguageFileFilter("python"), "Python Files (*.py)|*.py;");
  // Nginx has a name but no masks and cobol is unknown; both end at the all-files filter.
  EXPECT_EQ(CodeSnippetLanguageFileFilter("nginx"), "All Files (*.*)|*.*");
  EXPECT_EQ(CodeSnippetLanguageFileFilter("cobol"), "All Files (*.*)|*.*");
}

// The editor page highlights snippets with the installed PrismJS, so every id must name one of
// its grammars or aliases.
TEST(CodeSnippetLanguagesTest, EveryIdIsAPrismLanguage) {
  const QString dir = QStringLiteral("/usr/share/nodejs/prismjs/");
  QFile components(dir + QStringLiteral("components.json"));
  ASSERT_TRUE(components.open(QIODevice::ReadOnly));
  const QJsonObject languages =
      QJsonDocument::fromJson(components.readAll()).object().value("languages").toObject();
  QSet<QString> known;
  for (auto it = languages.begin(); it != languages.end(); ++it) {
    known.insert(it.key());
    const QJsonValue alias = it.value().toObject().value("alias");
    if (alias.isString()) known.insert(alias.toString());
    // An alias may be one string or an array of them; toArray gives an empty array for anything
    // else, so this loop then does nothing.
    for (const QJsonValue& name : alias.toArray()) known.insert(name.toString());
  }
  // The plain-text grammars live in Prism's core, not in the component list.
  QFile core(dir + QStringLiteral("prism.js"));
  ASSERT_TRUE(core.open(QIODevice::ReadOnly));
  // The multiline option lets ^ match at each line start; the group captures the grammar's name
  // before the colon.
  const QRegularExpression plain(QStringLiteral("^\\s*(\\w+): plainTextGrammar,"),
                                 QRegularExpression::MultilineOption);
  for (auto match = plain.globalMatch(QString::fromUtf8(core.readAll())); match.hasNext();)
    known.insert(match.next().captured(1));
  // Stops here when the plain-text grammars were not found, so that the loop below does not fail
  // for each of their ids instead.
  ASSERT_TRUE(known.contains("plaintext"));
  // "none" is Prism's class for code left unhighlighted; Prism has no AmiBroker grammar, so
  // such snippets show unhighlighted too.
  const QSet<QString> unhighlighted{"none", "afl"};
  for (const QString& id : CodeSnippetLanguageIds())
    EXPECT_TRUE(known.contains(id) || unhighlighted.contains(id)) << id.toStdString();
}

}  // namespace
}  // namespace Kestrin
