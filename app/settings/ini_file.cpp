/*
 * Parses the text of an INI file into a map of sections and values, and reads numbers and booleans
 * out of stored text. The constructor does all the file reading and later lookups only search the
 * map. ReadBool goes through ReadInteger, which takes the text from the virtual ReadString and
 * hands it to ParseLegacyInteger, so a store that supplies text gets numbers without code of its
 * own. Text that is missing or is no number ends in the caller's default.
 */
#include "settings/ini_file.h"

#include <limits>

#include "base/file_utils.h"

namespace Kestrin {
namespace {

constexpr char16_t kCommentMark = u';';

// The length test keeps a single quote character from matching itself as both ends. Quotes of
// different kinds, or on one side only, stay part of the value.
QString Unquote(const QString& value) {
  if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
      value.back() == value.front())
    return value.mid(1, value.size() - 2);
  return value;
}

}  // namespace

// Writes value only on success; on failure the caller's variable keeps what it held.
bool ParseLegacyInteger(const QString& text, int32_t& value) {
  QString digits = text.trimmed();
  bool negative = false;
  // The sign comes before the base prefix, so "-$10" is -16.
  if (digits.startsWith(u'-') || digits.startsWith(u'+')) {
    negative = digits.front() == u'-';
    digits.remove(0, 1);
  }
  int base = 10;
  if (digits.startsWith(u'$')) {
    digits.remove(0, 1);
    base = 16;
  } else if (digits.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive)) {
    digits.remove(0, 2);
    base = 16;
  }
  // Texts such as "-", "$" and "0x" have nothing left at this point.
  if (digits.isEmpty()) return false;
  // Admits plain digits of the base alone, so a second sign, an inner blank or a second prefix as
  // in "$0x10" is refused before the conversion sees it.
  for (QChar c : digits) {
    const bool digit = c >= u'0' && c <= u'9';
    const bool hexDigit = (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    if (!digit && !(base == 16 && hexDigit)) return false;
  }
  bool ok = false;
  const qulonglong magnitude = digits.toULongLong(&ok, base);
  // Fails for a number that does not fit 64 bits; the tests below narrow the range to 32.
  if (!ok) return false;
  if (base == 16) {
    // A hexadecimal value is a bit pattern: "$FF000005" is a system colour.
    if (magnitude > std::numeric_limits<uint32_t>::max()) return false;
    // Negation is done unsigned, where it wraps instead of overflowing. "$FF000005" is 4278190085,
    // which becomes -16777211 as a signed number.
    const uint32_t bits = static_cast<uint32_t>(magnitude);
    value = static_cast<int32_t>(negative ? 0u - bits : bits);
    return true;
  }
  // The negative side reaches one further: 2147483648 is accepted with a minus and refused
  // without.
  const qulonglong limit = negative ? qulonglong(std::numeric_limits<int32_t>::max()) + 1
                                    : qulonglong(std::numeric_limits<int32_t>::max());
  if (magnitude > limit) return false;
  // Negated in 64 bits, because 2147483648 does not fit int32_t before the minus is applied.
  value = negative ? static_cast<int32_t>(-static_cast<long long>(magnitude))
                   : static_cast<int32_t>(magnitude);
  return true;
}

int32_t LegacySettingsStore::ReadInteger(const QString& section, const QString& name,
                                         int32_t defaultValue) const {
  int32_t value = defaultValue;
  if (!ParseLegacyInteger(ReadString(section, name, QString()), value)) return defaultValue;
  return value;
}

bool LegacySettingsStore::ReadBool(const QString& section, const QString& name,
                                   bool defaultValue) const {
  // Text such as "true" is no number and gives the default.
  return ReadInteger(section, name, defaultValue ? 1 : 0) != 0;
}

IniFile::IniFile(const QString& fileName) {
  // A missing or unreadable file reads as empty text: an empty store.
  const QString text = LoadTextFile(fileName);
  // Null until the first section line, so values above it are dropped. The pointer stays valid
  // while sections are added, because a std::map does not move its elements.
  std::map<QString, QString>* section = nullptr;
  for (const QString& rawLine : text.split(u'\n')) {
    const QString line = rawLine.trimmed();
    if (line.isEmpty() || line.front() == kCommentMark) continue;
    if (line.front() == u'[') {
      const qsizetype close = line.indexOf(u']');
      // Without a closing bracket the rest of the line is the name. In "[Tips]" the bracket is at
      // 5, so 4 characters are taken.
      const QString name = line.mid(1, close < 0 ? -1 : close - 1).trimmed().toLower();
      // A section that appears again continues the earlier one instead of replacing it.
      section = &sections_[name];
      continue;
    }
    const qsizetype equals = line.indexOf(u'=');
    // Drops lines without "=" and lines with nothing before it. The first "=" splits the line;
    // further ones belong to the value.
    if (section == nullptr || equals <= 0) continue;
    const QString name = line.left(equals).trimmed().toLower();
    // try_emplace leaves an existing value alone, which is what makes the first of two equal names
    // count.
    section->try_emplace(name, Unquote(line.mid(equals + 1).trimmed()));
  }
}

bool IniFile::ValueExists(const QString& section, const QString& name) const {
  const auto found = sections_.find(section.toLower());
  return found != sections_.end() && found->second.count(name.toLower()) != 0;
}

QString IniFile::ReadString(const QString& section, const QString& name,
                            const QString& defaultValue) const {
  const auto found = sections_.find(section.toLower());
  if (found == sections_.end()) return defaultValue;
  const auto value = found->second.find(name.toLower());
  return value == found->second.end() ? defaultValue : value->second;
}

}  // namespace Kestrin
