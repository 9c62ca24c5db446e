// SQL text from templates: tables named by placeholders in braces ("{note}"), values written
// into format specifiers ("%s", "%u", "%Ld", "%z", "%[0]s", "%%").
#pragma once

#include <string>

#include <Poco/Any.h>

namespace KestrinCore {

// A fixed key of the library (a config key, a name from a table of constants) that may stand
// between quotes in a template. Never made from a caller's text.
struct SqlKey {
  const char* text;
};

// Replaces every table placeholder of the template by its table name ("{search_note}" names
// search_note_vtable); any other text in braces stays as written.
std::string ExpandTablePlaceholders(std::string sqlTemplate);

// Expands the placeholders, then writes the values into the specifiers the way Poco's format
// prints them. Values are never searched for placeholders or specifiers, and nothing is
// escaped: a text inlined between quotes must be an identifier, a number or escaped already.
// Each specifier takes a value of exactly its type (%s std::string, %d int, %u unsigned int,
// %Ld Poco::Int64, %z std::size_t, ...); one without an index takes the next value, "%[n]"
// takes value n without moving that order on. Values that no specifier takes are ignored
// (callers pass empty Poco::Any objects or 0 there). A "%s" between single quotes ('%s') takes
// only an identifier's canonical text or an SqlKey: any other text must be bound as a parameter.
// Throws std::invalid_argument when a specifier meets an empty value or one of another type, a
// quoted slot meets another text, or an index goes beyond the eight values.
std::string FormatSql(std::string sqlTemplate, const Poco::Any& value1 = Poco::Any(),
                      const Poco::Any& value2 = Poco::Any(), const Poco::Any& value3 = Poco::Any(),
                      const Poco::Any& value4 = Poco::Any(), const Poco::Any& value5 = Poco::Any(),
                      const Poco::Any& value6 = Poco::Any(), const Poco::Any& value7 = Poco::Any(),
                      const Poco::Any& value8 = Poco::Any());

}  // namespace KestrinCore
