// The fixed vocabularies behind field specifiers of the search language: aliases of the
// full-text columns, fields that stand for several columns, the words accepted after has and
// the tokens the index stores for them, the date fields, and the texts that make a query match
// every note or none. Keys are case-sensitive and compared byte for byte; every table is built
// once and read-only afterwards, so any thread may read it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "api/attribute_type.h"

namespace KestrinCore {

class Uuid;

// The last column of the full-text table; every indexed note carries AlwaysTrueToken in it.
inline constexpr char AlwaysTrueColumn[] = "alwaystrue";
inline constexpr char AlwaysTrueToken[] = "\xEE\x80\x80";  // U+E000
inline constexpr char NeverTrueToken[] = "\xEE\x80\x81";   // U+E001, which no note carries
// Stands for "/", the separator of a tag lineage, in the tags column and in tag searches.
inline constexpr char SlashSubstitute[] = "\xE1\x90\xA5";  // U+1425

// The tokens of the has column.
namespace HasTokenConstants {
inline constexpr char AppLink[] = "aln";
inline constexpr char Attachment[] = "att";
inline constexpr char Clone[] = "clo";
inline constexpr char Comment[] = "cmt";
inline constexpr char Completed[] = "cpl";
inline constexpr char CodeSnippet[] = "csn";
inline constexpr char TaskDone[] = "cto";
inline constexpr char DueDate[] = "due";
inline constexpr char Form[] = "frm";
inline constexpr char Icon[] = "ico";
inline constexpr char Image[] = "img";
inline constexpr char Locked[] = "lck";
inline constexpr char Link[] = "lnk";
inline constexpr char ExternalLink[] = "nln";
inline constexpr char Priority[] = "pri";
inline constexpr char Reminder[] = "rem";
inline constexpr char Sensitivity[] = "sen";
inline constexpr char Started[] = "sta";
inline constexpr char Tag[] = "tag";
inline constexpr char Text[] = "tex";
inline constexpr char Task[] = "tod";
inline constexpr char Url[] = "url";
inline constexpr char TaskUndone[] = "uto";
// Values of attributes that users made, by the attribute's type.
inline constexpr char UserCheckbox[] = "uch";
inline constexpr char UserCurrency[] = "ucu";
inline constexpr char UserDate[] = "udt";
inline constexpr char UserDuration[] = "udu";
inline constexpr char UserEmail[] = "uem";
inline constexpr char UserLocation[] = "ulo";
inline constexpr char UserMultiSelect[] = "ums";
inline constexpr char UserNumber[] = "unu";
inline constexpr char UserPhone[] = "uph";
inline constexpr char UserRating[] = "ura";
inline constexpr char UserSingleSelect[] = "uss";
inline constexpr char UserText[] = "ute";
inline constexpr char UserUrl[] = "uur";
}  // namespace HasTokenConstants

// Field as typed, to the field that replaces it (body to text, tag to tags, ...).
const std::map<std::string, std::string>& FieldAliases();
// A field that stands for several columns (after the aliases), to its FTS5 column filter.
const std::map<std::string, std::string>& ColumnSets();
// The lower-cased word after has, to its token.
const std::map<std::string, std::string>& HasTokens();
// In index order: a system attribute's index, to the token of a note with a value of it.
const std::vector<std::pair<int32_t, const char*>>& SystemAttributeHasTokens();
// In table order: the type of a user-made attribute, to the token of a note with a value of it.
const std::vector<std::pair<AttributeType, const char*>>& AttributeTypeHasTokens();

// A date field of the language: the system attribute it searches and the alias its values are
// joined under in SQL.
struct SearchAttribute {
  const Uuid& AttributeId;  // the library's fixed id
  std::string TableAlias;
};

// The date fields by their specifier (completed, created, due, duedate, reminder, started,
// updated). Built on the first call, safely under concurrent first calls; never freed.
const std::map<std::string, SearchAttribute>& GetKnownSearchAttributes();

}  // namespace KestrinCore
