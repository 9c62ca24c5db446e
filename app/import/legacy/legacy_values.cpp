/*
 * Converts texts from older topics into values, tags, queries and folders of the current program.
 * FixLegacyValue repairs a text and SetLegacyValue stores one on a note; they share ReadNumber and
 * the convention that an empty text means no value. The tag functions change their argument in
 * place, while the query and choice functions return new objects. Bad input leads to a fallback,
 * an empty text or no change rather than an error.
 */
#include "import/legacy/legacy_values.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <array>
#include <utility>

#include "base/shared_types.h"
#include "sessions/tag_parser.h"
#include "settings/options.h"

namespace Kestrin {
namespace {

constexpr int kBlankSeparated = 2;
constexpr int32_t kUserNumberColumn = 1;

struct IntRange {
  int low;
  int high;
  int fallback;
};

// The integer of the text, or the fallback when it is none or lies outside the range.
QString ClampedInteger(const QString& text, const IntRange& range) {
  bool ok = false;
  int value = text.trimmed().toInt(&ok);
  // A value outside the range takes the fallback, not the nearest bound: 150 in the range 0 to 100
  // with fallback 0 gives 0. Text that is no whole number, or too large for an int, goes the same
  // way.
  if (!ok || value < range.low || value > range.high) value = range.fallback;
  return QString::number(value);
}

bool ReadNumber(const QString& text, const QLocale& locale, double& value) {
  bool ok = false;
  value = locale.toDouble(text.trimmed(), &ok);
  return ok;
}

// Both characters become the same separator, so the text may hold only one of them to be readable
// afterwards: "1,5" becomes "1.5" where the decimal point is a point.
QString WithLocaleSeparators(QString text, const QLocale& locale) {
  const QString separator = locale.decimalPoint();
  text.replace(u',', separator);
  text.replace(u'.', separator);
  return text;
}

}  // namespace

QString FixLegacyValue(const QString& text, const AttributeTraits& traits, const QLocale& locale) {
  switch (traits.GetId()) {
    case static_cast<int32_t>(BuiltinAttributeType::Priority):
      return ClampedInteger(text, {0, 2, 1});
    case static_cast<int32_t>(BuiltinAttributeType::Sensitivity):
      return ClampedInteger(text, {0, 3, 0});
    case static_cast<int32_t>(BuiltinAttributeType::PercentCompleted):
      return ClampedInteger(text, {0, 100, 0});
    case kUserNumberColumn: {
      QString fixed = text;
      double value = 0;
      // The text is tried unchanged first, so one the locale already understands keeps its
      // spelling, including group separators. Only after a failure are the separators rewritten
      // and the text read again.
      if (!ReadNumber(fixed, locale, value)) {
        fixed = WithLocaleSeparators(fixed, locale);
        if (!ReadNumber(fixed, locale, value)) return QString();
      }
      return value == 0 ? QString() : fixed;
    }
    default:
      return text;
  }
}

void SetLegacyValue(const NoteFacade& note, const QString& text, const AttributeTraits& traits,
                    const QLocale& locale) {
  const int32_t id = traits.GetId();
  const bool derived = AttributeTraits::IsDerivedBuiltIn(id);
  // Handled before the column types, so an empty text in a boolean column removes the value
  // instead of storing false.
  if (text.isEmpty()) {
    if (!derived) note.RemoveValue(traits.GetAttributeId());
    return;
  }
  if (traits.IsTextValued()) {
    // Tags and Comment have setters of their own and are tested before the derived check, so they
    // are stored whatever IsDerivedBuiltIn says of them.
    if (id == static_cast<int32_t>(BuiltinAttributeType::Tags)) {
      note.SetTags(text);
    } else if (id == static_cast<int32_t>(BuiltinAttributeType::Comment)) {
      note.SetComment(text);
    } else if (!derived) {
      note.SetText(text, traits.GetAttributeId());
    }
  } else if (traits.IsBooleanValued()) {
    if (derived) return;
    // Any other non-empty text, such as "1", is stored as false.
    const bool checked = text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 ||
                         text.compare(QStringLiteral("yes"), Qt::CaseInsensitive) == 0 ||
                         text.compare(QStringLiteral("on"), Qt::CaseInsensitive) == 0;
    note.SetBoolean(checked, traits.GetAttributeId());
  } else if (traits.IsNumberValued()) {
    double value = 0;
    // An unreadable number leaves the value the note already has; only an empty text removes it.
    if (!ReadNumber(text, locale, value)) return;
    switch (static_cast<BuiltinAttributeType>(id)) {
      case BuiltinAttributeType::Sensitivity:
        note.SetSensitivity(static_cast<int>(value));
        break;
      case BuiltinAttributeType::PercentCompleted:
        note.SetPercentCompleted(static_cast<int>(value));
        break;
      case BuiltinAttributeType::Priority:
        note.SetPriority(static_cast<int>(value));
        break;
      default:
        if (!derived) note.SetDouble(value, traits.GetAttributeId());
    }
  }
}

void NormalizeLegacyTagSeparators(QString& text) {
  if (!text.isEmpty()) text.replace(QStringLiteral(" , "), QStringLiteral(", "));
}

void ConvertSpaceSeparatedTags(QString& text) {
  if (text.isEmpty()) return;
  // The parser drops repeated names, so "work  home Work" comes out as "work, home".
  TagParser parser(QString(), kBlankSeparated);
  parser.AddTags(text, kBlankSeparated);
  text = parser.GetText();
}

QString ConvertLegacySearchQuery(const QString& text) {
  static const std::array<std::pair<QString, QString>, 9> kFields = {{
      {QStringLiteral("attachment-name"), QStringLiteral("filename")},
      {QStringLiteral("attributes"), QStringLiteral("value")},
      {QStringLiteral("attribute"), QStringLiteral("value")},
      {QStringLiteral("body"), QStringLiteral("text")},
      {QStringLiteral("document"), QStringLiteral("title")},
      {QStringLiteral("file"), QStringLiteral("filename")},
      {QStringLiteral("link"), QStringLiteral("url")},
      {QStringLiteral("tags"), QStringLiteral("tag")},
      {QStringLiteral("user"), QStringLiteral("custom")},
  }};
  QString result = text;
  // The colon is part of the match, so "body cat" stays a plain search for two words. No
  // replacement produces text that a later pair would match, so a field is renamed once at most.
  for (const auto& [older, current] : kFields)
    result.replace(older + u':', current + u':', Qt::CaseInsensitive);
  // Case-sensitive, unlike the field names: "ADJ/2" becomes "NEAR", while "adj/2" stays an
  // ordinary word.
  static const QRegularExpression kProximity(QStringLiteral("((?:ADJ|NEAR)(?:/\\d+)?)"));
  result.replace(kProximity, QStringLiteral("NEAR"));
  return result;
}

QString GetLegacyTopicsFolder() {
  Options* options = GetOptions();
  const QString stored = options ? options->GetLegacyFileLocation() : QString();
  if (!stored.isEmpty()) return stored;
  QString documents = GetMyDocumentsFolder();
  // Prevents a doubled slash when the documents folder already ends with one.
  if (!documents.endsWith(u'/')) documents += u'/';
  return documents + QStringLiteral("My Topics");
}

QString GetLegacyPluginsFolder() { return GetLegacyDataFolder() + QStringLiteral("Plugins/"); }

}  // namespace Kestrin

namespace Kestrin {

QStringList SplitLegacyChoices(const QString& text) {
  QStringList items;
  const qsizetype size = text.size();
  qsizetype i = 0;
  auto isSeparator = [](QChar c) { return c.unicode() <= u' '; };
  // Each pass consumes at least one character, be it item text, a quote or a comma, so the loop
  // ends even for input like ",,".
  while (i < size) {
    while (i < size && isSeparator(text[i])) ++i;
    if (i >= size) break;
    QString item;
    if (text[i] == u'"') {
      ++i;
      // Commas and blanks are ordinary text here. A quote that is never closed takes everything up
      // to the end of the text.
      while (i < size) {
        if (text[i] == u'"') {
          if (i + 1 < size && text[i + 1] == u'"') {
            item += u'"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        item += text[i++];
      }
    }
    while (i < size && text[i] != u',' && !isSeparator(text[i])) item += text[i++];
    // Text directly after a closing quote has joined the item by now: "a" in quotes followed by b
    // gives ab.
    if (!item.isEmpty()) items.append(item);
    while (i < size && isSeparator(text[i])) ++i;
    // Takes one comma only; a second one starts a pass that yields an empty item, which is
    // dropped.
    if (i < size && text[i] == u',') ++i;
  }
  return items;
}

}  // namespace Kestrin
