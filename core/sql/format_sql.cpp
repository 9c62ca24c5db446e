/*
 * Turns an SQL template into its final text in two stages: table placeholders are replaced first,
 * then one scan from left to right copies plain characters and handles the "%" specifiers. For a
 * specifier the scan finds the value's index, parses the rest, works out which type the letter
 * demands and checks the value against it, and only then lets Poco print that single specifier. A
 * wrong value thus ends in an exception instead of a wrong text. The parsing here has to agree
 * with Poco's, because both read the same specifier.
 */
#include "sql/format_sql.h"

#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <typeinfo>
#include <vector>

#include <Poco/Format.h>
#include <Poco/Types.h>

#include "sql/database_constants.h"

namespace KestrinCore {
namespace {

// Equals the number of value parameters of FormatSql, so the valid indexes are 0 to 7.
constexpr size_t kValueCount = 8;

struct Placeholder {
  std::string_view text;
  const std::string* table;
};

// Expanded in this order, each in its own pass over the whole text.
const std::array<Placeholder, 28> kPlaceholders = {{
    {"{attribute_value}", &DatabaseConstants::AttributeValueTable},
    {"{attribute}", &DatabaseConstants::AttributeTable},
    {"{config}", &DatabaseConstants::ConfigTable},
    {"{criteria_list}", &DatabaseConstants::CriteriaListTable},
    {"{criteria_list_item}", &DatabaseConstants::CriteriaListItemTable},
    {"{form_field}", &DatabaseConstants::FormFieldTable},
    {"{form}", &DatabaseConstants::FormTable},
    {"{formatting_rule}", &DatabaseConstants::FormattingRuleTable},
    {"{notebook}", &DatabaseConstants::NotebookTable},
    {"{note}", &DatabaseConstants::NoteTable},
    {"{order_spec}", &DatabaseConstants::OrderSpecTable},
    {"{perspective}", &DatabaseConstants::PerspectiveTable},
    {"{perspective_attribute}", &DatabaseConstants::PerspectiveAttributeTable},
    {"{plot_field}", &DatabaseConstants::PlotFieldTable},
    {"{resource_data}", &DatabaseConstants::ResourceDataTable},
    {"{resource}", &DatabaseConstants::ResourceTable},
    {"{revision}", &DatabaseConstants::RevisionTable},
    {"{revision_item}", &DatabaseConstants::RevisionItemTable},
    {"{search_note}", &DatabaseConstants::SearchNoteTable},
    {"{search_note_data}", &DatabaseConstants::SearchNoteDataTable},
    {"{section_group}", &DatabaseConstants::SectionGroupTable},
    {"{section}", &DatabaseConstants::SectionTable},
    {"{tag}", &DatabaseConstants::TagTable},
    {"{tag_lineage}", &DatabaseConstants::TagLineageView},
    {"{text_style}", &DatabaseConstants::TextStyleTable},
    {"{tree}", &DatabaseConstants::TreeView},
    {"{tree_position}", &DatabaseConstants::TreePositionTempTable},
    {"{user_note}", &DatabaseConstants::UserNoteTable},
}};

// Gives error messages a readable name, because what type_info::name() returns depends on the
// compiler. That name is still the fallback for types outside the list, such as SqlKey.
std::string TypeName(const std::type_info& type) {
  struct Known {
    const std::type_info& type;
    const char* name;
  };
  static const Known known[] = {
      {typeid(void), "nothing"},
      {typeid(std::string), "std::string"},
      {typeid(const char*), "const char*"},
      {typeid(char*), "char*"},
      {typeid(bool), "bool"},
      {typeid(char), "char"},
      {typeid(signed char), "signed char"},
      {typeid(unsigned char), "unsigned char"},
      {typeid(short), "short"},
      {typeid(unsigned short), "unsigned short"},
      {typeid(int), "int"},
      {typeid(unsigned int), "unsigned int"},
      {typeid(long), "long"},
      {typeid(unsigned long), "unsigned long"},
      {typeid(long long), "long long"},
      {typeid(unsigned long long), "unsigned long long"},
      {typeid(float), "float"},
      {typeid(double), "double"},
      {typeid(long double), "long double"},
  };
  for (const Known& k : known) {
    if (k.type == type) return k.name;
  }
  return type.name();
}

// Poco::Int64 and Poco::UInt64 are aliases whose underlying type depends on the platform. Where
// one of them equals long or unsigned long, the list holds that type twice, which does no harm.
bool IsAnyInteger(const std::type_info& type) {
  static const std::type_info* const integers[] = {
      &typeid(char),           &typeid(signed char), &typeid(unsigned char), &typeid(short),
      &typeid(unsigned short), &typeid(int),         &typeid(unsigned int),  &typeid(long),
      &typeid(unsigned long),  &typeid(Poco::Int64), &typeid(Poco::UInt64),  &typeid(bool)};
  for (const std::type_info* t : integers) {
    if (*t == type) return true;
  }
  return false;
}

// What Poco's format takes for a type letter and its length modifier.
struct Expected {
  bool takesValue = false;
  bool anyInteger = false;  // the "?" modifier
  // Stays null when any integer fits or no value is taken, so test the two flags before
  // dereferencing it.
  const std::type_info* type = nullptr;
};

// The modifier counts only for the integer and floating-point letters; with the others it is
// ignored, so "%ls" takes a std::string just as "%s" does. The types are exact: "%d" wants int and
// "%u" unsigned int, with no conversion between them.
Expected ExpectedFor(char type, char mod) {
  const auto exactly = [](const std::type_info& t) { return Expected{true, false, &t}; };
  switch (type) {
    case 'b':
      return exactly(typeid(bool));
    case 'c':
      return exactly(typeid(char));
    case 'd':
    case 'i':
      switch (mod) {
        case 'l':
          return exactly(typeid(long));
        case 'L':
          return exactly(typeid(Poco::Int64));
        case 'h':
          return exactly(typeid(short));
        case '?':
          return Expected{true, true, nullptr};
        default:
          return exactly(typeid(int));
      }
    case 'o':
    case 'u':
    case 'x':
    case 'X':
      switch (mod) {
        case 'l':
          return exactly(typeid(unsigned long));
        case 'L':
          return exactly(typeid(Poco::UInt64));
        case 'h':
          return exactly(typeid(unsigned short));
        case '?':
          return Expected{true, true, nullptr};
        default:
          return exactly(typeid(unsigned int));
      }
    case 'e':
    case 'E':
    case 'f':
      switch (mod) {
        case 'l':
        case 'L':
          return exactly(typeid(long double));
        case 'h':
          return exactly(typeid(float));
        default:
          return exactly(typeid(double));
      }
    case 's':
      return exactly(typeid(std::string));
    case 'z':
      return exactly(typeid(std::size_t));
    default:
      return Expected{};  // printed as the letter itself, "%%" among them
  }
}

// One specifier after its "%" (and after "[n]" for an indexed one): flags, width, precision,
// length modifier and type letter, read as Poco's format reads them.
struct Specifier {
  size_t end = 0;  // one past the type letter, or the end of the text when it has none
  char mod = 0;
  char type = 0;  // 0 when the text ends first
  bool star = false;
};

// POS is just past the "%" or the index. For "%05d" the flag loop takes "0", the width takes "5",
// no modifier follows and the type is 'd'. Each part is optional, and each read checks the end of
// the text first, so a specifier cut short leaves type at 0.
Specifier ParseSpecifier(std::string_view text, size_t pos) {
  Specifier parsed;
  while (pos < text.size() &&
         (text[pos] == '-' || text[pos] == '+' || text[pos] == '0' || text[pos] == '#')) {
    ++pos;
  }
  const auto number = [&] {
    if (pos < text.size() && text[pos] == '*') {
      parsed.star = true;
      ++pos;
    }
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
  };
  number();
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    number();
  }
  // At most one modifier is read. In "%lld" the second 'l' becomes the type letter, which takes no
  // value, and the "d" is left as plain text; a 64-bit value needs "%Ld".
  if (pos < text.size() &&
      (text[pos] == 'l' || text[pos] == 'h' || text[pos] == 'L' || text[pos] == '?')) {
    parsed.mod = text[pos++];
  }
  if (pos < text.size()) parsed.type = text[pos++];
  parsed.end = pos;
  return parsed;
}

// TEXT is the template after placeholder expansion, so the offset counts in the expanded text
// shown in the message and can differ from the position in the caller's template.
[[noreturn]] void Fail(std::string_view text, size_t offset, const std::string& problem) {
  throw std::invalid_argument("FormatSql: " + problem + " (specifier at offset " +
                              std::to_string(offset) + " of \"" + std::string(text) + "\")");
}

// The 8-4-4-4-12 hexadecimal form that identifiers print as: nothing in it can end a quote.
bool IsCanonicalUuidText(const std::string& text) {
  constexpr size_t kLength = 36;
  if (text.size() != kLength) return false;
  for (size_t i = 0; i < kLength; ++i) {
    const char c = text[i];
    // The dashes follow groups of 8, 4, 4 and 4 digits: 8, then 8+1+4 = 13, then 18 and 23. With
    // the last 12 digits that makes 36 characters.
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    // The cast is needed because isxdigit is undefined for a negative char. Digits of either case
    // pass.
    if (dash ? c != '-' : !std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

std::string SpecifierText(std::string_view text, size_t start, size_t end) {
  return std::string(text.substr(start, end - start));
}

// The value index of "%[n]" at POS (its "["), which moves past it.
size_t ReadValueIndex(std::string_view text, size_t& pos, size_t offset) {
  size_t valueIndex = 0;
  for (++pos; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
    valueIndex = valueIndex * 10 + static_cast<size_t>(text[pos] - '0');
    // Stopping at the first value beyond the range keeps a long run of digits from overflowing:
    // "[123]" ends at 12 and fails below.
    if (valueIndex >= kValueCount) break;
  }
  if (valueIndex >= kValueCount) Fail(text, offset, "value index out of range");
  if (pos < text.size() && text[pos] == ']') ++pos;
  return valueIndex;
}

// Fails unless the value at VALUEINDEX is of the type the specifier prints; between quotes only
// an identifier's text may go in.
void CheckValue(std::string_view text, size_t offset, const std::string& specifier,
                const Expected& expected, const Poco::Any& value, size_t valueIndex, bool quoted) {
  const std::type_info& actual = value.type();
  // The flag has to be tested first, since expected.type is null when any integer will do.
  const bool fits = expected.anyInteger ? IsAnyInteger(actual) : actual == *expected.type;
  if (!fits) {
    Fail(text, offset,
         specifier + " takes " + (expected.anyInteger ? "an integer" : TypeName(*expected.type)) +
             ", but the value at position " + std::to_string(valueIndex) + " is " +
             TypeName(actual));
  }
  // The cast cannot fail here: quoted is set only for 's', and the check above has already shown
  // that the value is a std::string.
  if (quoted && !IsCanonicalUuidText(Poco::AnyCast<std::string>(value))) {
    Fail(text, offset,
         "a quoted " + specifier +
             " takes an identifier or a fixed key, not a text (bind "
             "the text as a parameter)");
  }
}

}  // namespace

// Moving past the inserted name keeps a pass from reading its own output, but later passes do read
// it. "{{tree}_position}" becomes "{tree_position}" in the pass for "{tree}" and "tree_position"
// in the next, so the order of the table matters. The closing brace is part of the match, which
// keeps "{note}" from matching in "{notebook}".
std::string ExpandTablePlaceholders(std::string sql) {
  for (const Placeholder& placeholder : kPlaceholders) {
    size_t pos = 0;
    while ((pos = sql.find(placeholder.text, pos)) != std::string::npos) {
      sql.replace(pos, placeholder.text.size(), *placeholder.table);
      pos += placeholder.table->size();
    }
  }
  return sql;
}

std::string FormatSql(std::string sqlTemplate, const Poco::Any& value1, const Poco::Any& value2,
                      const Poco::Any& value3, const Poco::Any& value4, const Poco::Any& value5,
                      const Poco::Any& value6, const Poco::Any& value7, const Poco::Any& value8) {
  const std::array<const Poco::Any*, kValueCount> values = {&value1, &value2, &value3, &value4,
                                                            &value5, &value6, &value7, &value8};
  // Expansion has to come before any value is written; afterwards it would also replace braces
  // that belong to a value.
  const std::string text = ExpandTablePlaceholders(std::move(sqlTemplate));
  std::string result;
  result.reserve(text.size());
  size_t next = 0;  // the value a specifier without an index takes
  size_t pos = 0;
  while (pos < text.size()) {
    if (text[pos] != '%') {
      result.push_back(text[pos++]);
      continue;
    }
    const size_t offset = pos++;
    if (pos == text.size()) break;  // a final lone "%" prints nothing
    const bool indexed = text[pos] == '[';
    // Can be 8 once all values are taken; the test of next below leaves this round of the loop
    // before the array is read with it.
    const size_t valueIndex = indexed ? ReadValueIndex(text, pos, offset) : next;
    const Specifier parsed = ParseSpecifier(text, pos);
    const Expected expected = ExpectedFor(parsed.type, parsed.mod);
    // A "*" would take a second value for the width, while Poco is handed only one value at a time
    // below.
    if (parsed.star) Fail(text, offset, "a width or precision from a value is not supported");
    if (!indexed && next == kValueCount) {
      // All eight values taken: what follows the "%" is printed as it stands.
      if (expected.takesValue) Fail(text, offset, "more specifiers than values");
      // Only the character after the "%" is copied and the loop goes on behind it, so "%%" still
      // gives "%". Indexed specifiers do not come here and keep working.
      result.push_back(text[pos++]);
      continue;
    }
    // The index is left out, so "%[1]s" becomes "%s": Poco gets a list of one value, in which
    // index 1 would not exist.
    const std::string specifier = "%" + SpecifierText(text, pos, parsed.end);
    pos = parsed.end;
    if (parsed.type == 0) continue;  // a specifier cut off by the end prints nothing
    if (!expected.takesValue) {
      // "%%" and unknown letters print the letter (padded to a width, if any).
      std::vector<Poco::Any> none{Poco::Any()};
      Poco::format(result, specifier, none);
      continue;
    }
    const Poco::Any& value = *values[valueIndex];
    if (value.empty()) {
      Fail(text, offset,
           specifier + " has no value (position " + std::to_string(valueIndex) + " is empty)");
    }
    // Both quotes must touch the specifier, and pos already stands behind it. In '%s%%' the next
    // character is "%", so that slot gets the type check alone.
    const bool quoted = parsed.type == 's' && offset > 0 && text[offset - 1] == '\'' &&
                        pos < text.size() && text[pos] == '\'';
    // An SqlKey is accepted only in a quoted slot. Anywhere else it reaches CheckValue and fails,
    // because it is not a std::string.
    if (quoted && value.type() == typeid(SqlKey)) {
      result += Poco::AnyCast<SqlKey>(value).text;
    } else {
      CheckValue(text, offset, specifier, expected, value, valueIndex, quoted);
      std::vector<Poco::Any> one{value};
      Poco::format(result, specifier, one);
    }
    // Reached only after a value was printed, so "%%" and indexed specifiers leave the order
    // alone: "%s %[0]s %s" takes values 0, 0 and 1.
    if (!indexed) ++next;
  }
  return result;
}

}  // namespace KestrinCore
