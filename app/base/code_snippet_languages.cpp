/*
 * Answers questions about code languages from one constant table. Three kinds of key lead into it:
 * a file extension, an id or alias id (through ById), and a display name; each scan runs from the
 * top and compares through Same. The lookups that find a language return its id, never an alias,
 * and that id fits the functions that take one. The last three functions replace an empty answer
 * with a default.
 */
#include "base/code_snippet_languages.h"

#include <vector>

#include "base/formatting.h"
#include "base/ui_texts.h"

namespace Kestrin {
namespace {

// One row of the table. Extensions select the language, while masks only serve the file dialog, so
// the two lists may differ: Objective-C has the mask *.m but no extensions, and m selects MATLAB.
struct Language {
  const char* name;
  const char* id;
  std::vector<const char*> aliases;
  std::vector<const char*> extensions;
  // Without a dot; empty for some languages, such as Bash, and not always among the extensions:
  // Objective-C has m here.
  const char* defaultExtension;
  std::vector<const char*> masks;
};

// Built once on the first call and never changed, so the pointers that ById returns stay valid.
// Row order is also the order of the lists handed out, and it decides which row wins should two
// share a key.
const std::vector<Language>& Languages() {
  static const std::vector<Language> table{
      {"AmiBroker (AFL)", "afl", {}, {"afl"}, "afl", {"*.afl"}},
      {"AsciiDoc", "asciidoc", {"adoc"}, {"adoc"}, "adoc", {"*.adoc"}},
      {"Apache Config", "apacheconf", {}, {}, "", {}},
      {"AutoHotkey", "autohotkey", {}, {"ahk"}, "ahk", {"*.ahk"}},
      {"Bash", "bash", {"sh", "shell"}, {}, "", {}},
      {"Batch", "batch", {}, {"bat", "cmd"}, "bat", {"*.bat", "*.cmd"}},
      {"C", "c", {}, {"c", "h"}, "c", {"*.c", "*.h"}},
      {"CMake", "cmake", {}, {"cmake"}, "cmake", {"*.cmake"}},
      {"C++",
       "cpp",
       {},
       {"cpp", "hpp", "cc", "cxx"},
       "cpp",
       {"*.cpp", "*.h", "*.hpp", "*.cc", "*.cxx"}},
      {"C#", "csharp", {"cs", "dotnet"}, {"cs"}, "cs", {"*.cs"}},
      {"CSS", "css", {}, {"css"}, "css", {"*.css"}},
      {"Dart", "dart", {}, {"dart"}, "dart", {"*.dart"}},
      {"Diff", "diff", {}, {"diff"}, "diff", {"*.diff"}},
      {"Docker", "docker", {"dockerfile"}, {"dockerfile"}, "dockerfile", {"*.dockerfile"}},
      {"Go", "go", {}, {"go"}, "go", {"*.go"}},
      {"GraphQL", "graphql", {}, {"graphql", "gql"}, "graphql", {"*.graphql", "*.gql"}},
      {"HTML", "html", {}, {"html", "htm", "xhtml"}, "html", {"*.html", "*.htm", "*.xhtml"}},
      {".ignore", "ignore", {"gitignore", "hgignore", "npmignore"}, {}, "", {}},
      {"Ini", "ini", {}, {"ini", "cfg"}, "ini", {"*.ini", "*.cfg"}},
      {"Java", "java", {}, {"java"}, "java", {"*.java"}},
      {"JavaScript", "javascript", {"js"}, {"js"}, "js", {"*.js"}},
      {"JSON", "json", {"webmanifest"}, {"json"}, "json", {"*.json"}},
      {"Kotlin", "kotlin", {"kt", "kts"}, {"kt", "ktm", "kts"}, "kt", {"*.kt", "*.ktm", "*.kts"}},
      {"LaTeX", "latex", {"tex", "context"}, {"tex", "ltx"}, "tex", {"*.tex", "*.ltx"}},
      {"Less", "less", {}, {"less"}, "less", {"*.less"}},
      {"Lua", "lua", {}, {"lua"}, "lua", {"*.lua"}},
      {"Makefile", "makefile", {}, {"mak", "mk", "mkfile"}, "mak", {"*.mak", "*.mk", "*.mkfile"}},
      {"Markdown",
       "markdown",
       {"md"},
       {"md", "markdown", "mkdown", "mkd", "mkdn"},
       "md",
       {"*.md", "*.markdown", "*.mkdown", "*.mkd", "*.mkdn"}},
      {"MATLAB", "matlab", {}, {"matlab", "m"}, "matlab", {"*.matlab", "*.m"}},
      {"NASM", "nasm", {}, {"asm", "nasm"}, "asm", {"*.asm", "*.nasm"}},
      {"Nginx Config", "nginx", {}, {}, "", {}},
      {"Objective-C", "objectivec", {"objc"}, {}, "m", {"*.m", "*.h"}},
      {"Pascal (Delphi/Lazarus)",
       "pascal",
       {"objectpascal"},
       {"pas", "drp", "lpr"},
       "pas",
       {"*.pas", "*.drp", "*.lpr"}},
      {"Perl", "perl", {}, {"pl", "perl"}, "pl", {"*.pl", "*.perl"}},
      {"PHP", "php", {}, {"php"}, "php", {"*.php"}},
      {"Plain Text", "none", {"plain", "plaintext", "text"}, {"txt"}, "txt", {"*.txt"}},
      {"PowerShell", "powershell", {}, {"ps1"}, "ps1", {"*.ps1"}},
      {"Python", "python", {"py"}, {"py"}, "py", {"*.py"}},
      {"R", "r", {}, {"r"}, "r", {"*.r"}},
      {"Ruby", "ruby", {"rb"}, {"rb"}, "rb", {"*.rb"}},
      {"Rust", "rust", {}, {"rs"}, "rs", {"*.rs"}},
      {"Scala", "scala", {}, {"sc", "scala"}, "sc", {"*.sc", "*.scala"}},
      {"Sass (SCSS)", "scss", {}, {"scss"}, "scss", {"*.scss"}},
      {"SQL", "sql", {}, {"sql", "ddl"}, "sql", {"*.sql", "*.ddl"}},
      {"SVG", "svg", {}, {"svg"}, "svg", {"*.svg"}},
      {"Swift", "swift", {}, {"swift"}, "swift", {"*.swift"}},
      {"TOML", "toml", {}, {"toml"}, "toml", {"*.toml"}},
      {"TypeScript", "typescript", {"ts"}, {"ts", "tsx"}, "ts", {"*.ts", "*.tsx"}},
      {"Visual Basic",
       "visual-basic",
       {"vb", "vba"},
       {"vb", "bas", "vba"},
       "vb",
       {"*.vb", "*.bas", "*.vba"}},
      {"XML", "xml", {}, {"xml", "xsd"}, "xml", {"*.xml", "*.xsd"}},
      {"YAML", "yaml", {"yml"}, {"yml", "yaml"}, "yml", {"*.yml", "*.yaml"}},
  };
  return table;
}

// Reads the entry as Latin-1, which fits as the table's entries are ASCII.
bool Same(const QString& text, const char* entry) {
  return text.compare(QLatin1String(entry), Qt::CaseInsensitive) == 0;
}

// The language whose id or one of whose alias ids is the text.
const Language* ById(const QString& id) {
  if (id.isEmpty()) return nullptr;
  // A row's id and aliases are tried before the next row: dotnet matches nothing until the C# row,
  // where the second alias hits.
  for (const Language& language : Languages()) {
    if (Same(id, language.id)) return &language;
    for (const char* alias : language.aliases)
      if (Same(id, alias)) return &language;
  }
  return nullptr;
}

}  // namespace

// Aliases are not consulted: sh is an alias of Bash but no extension, so it answers empty, as does
// .py with its dot.
QString CodeSnippetLanguageByExtension(const QString& extension) {
  if (extension.isEmpty()) return QString();
  for (const Language& language : Languages())
    for (const char* ext : language.extensions)
      if (Same(extension, ext)) return QString::fromLatin1(language.id);
  return QString();
}

// True also for txt: it selects the id none, which is a text like the other ids and not an empty
// answer.
bool IsCodeFileExtension(const QString& extension) {
  return !CodeSnippetLanguageByExtension(extension).isEmpty();
}

QString CodeSnippetLanguageName(const QString& languageId) {
  const Language* language = ById(languageId);
  return language ? QString::fromUtf8(language->name) : QString();
}

QString CodeSnippetLanguageExtension(const QString& languageId) {
  const Language* language = ById(languageId);
  return language ? QString::fromLatin1(language->defaultExtension) : QString();
}

QString CodeSnippetLanguageMasks(const QString& languageId) {
  const Language* language = ById(languageId);
  if (!language || language->masks.empty()) return QString();
  QStringList shown;
  QString pattern;
  // One pass fills both halves: the shown masks are joined with commas later, while each mask in
  // the pattern gets a semicolon, the last one too. Rust gives (*.rs)|*.rs; as its result.
  for (const char* mask : language->masks) {
    shown << QString::fromLatin1(mask);
    pattern += QString::fromLatin1(mask) + QLatin1Char(';');
  }
  return QLatin1Char('(') + shown.join(QLatin1Char(',')) + QStringLiteral(")|") + pattern;
}

QStringList CodeSnippetLanguageDisplayNames() {
  QStringList names;
  for (const Language& language : Languages()) names << QString::fromUtf8(language.name);
  return names;
}

// Matches display names only: c# gives csharp, while the alias cs gives the empty text.
QString CodeSnippetLanguageByDisplayName(const QString& name) {
  for (const Language& language : Languages())
    if (Same(name, language.name)) return QString::fromLatin1(language.id);
  return QString();
}

QStringList CodeSnippetLanguageIds() {
  QStringList ids;
  for (const Language& language : Languages()) {
    ids << QString::fromLatin1(language.id);
    for (const char* alias : language.aliases) ids << QString::fromLatin1(alias);
  }
  return ids;
}

QStringList CodeSnippetFileExtensions() {
  QStringList extensions;
  for (const Language& language : Languages())
    for (const char* ext : language.extensions) extensions << QString::fromLatin1(ext);
  return extensions;
}

QString CodeSnippetLanguageFileFilter(const QString& languageId) {
  const QString name = CodeSnippetLanguageName(languageId);
  const QString masks = CodeSnippetLanguageMasks(languageId);
  // An unknown id fails on the name, and a language without masks, such as Nginx Config, on the
  // masks.
  if (name.isEmpty() || masks.isEmpty()) return LoadResString(Reconst::AllFilesFileFilter);
  return FormatFileFilter(name, masks);
}

// Takes an extension, not a language name: py gives python, but python is no extension and gives
// none.
QString CodeSnippetLanguageByName(const QString& extension) {
  const QString id = CodeSnippetLanguageByExtension(extension);
  return id.isEmpty() ? QString::fromLatin1(kDefaultCodeSnippetLanguage) : id;
}

QString CodeSnippetLanguageDisplayName(const QString& languageId) {
  const QString name = CodeSnippetLanguageName(languageId);
  // The default id is a row of the table, so this second lookup finds Plain Text and the result is
  // never empty.
  return name.isEmpty() ? CodeSnippetLanguageName(QString::fromLatin1(kDefaultCodeSnippetLanguage))
                        : name;
}

}  // namespace Kestrin
