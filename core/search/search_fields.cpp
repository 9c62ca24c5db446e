/*
 * Holds the lookup tables that take a field or a has word from the query language to what the
 * index and the SQL understand. A typed field passes through the aliases first and may then name a
 * column set; date fields lead to an attribute id and a join alias instead. The has tokens appear
 * in three tables, one for the words of a search and two for the values of a note, and these must
 * agree. Each table is a function-local static, which C++ initializes once even under concurrent
 * first calls.
 */
#include "search/search_fields.h"

#include "schema/system_attributes.h"

namespace KestrinCore {

const std::map<std::string, std::string>& FieldAliases() {
  // No replacement is itself a key, so one lookup is enough. "attributes" becomes "value", which
  // ColumnSets then widens to its columns.
  static const std::map<std::string, std::string> aliases = {
      {"attachment-name", "filename"},
      {"attribute", "value"},
      {"attributes", "value"},
      {"body", "text"},
      {"document", "title"},
      {"filecontent", "attachments"},
      {"link", "url"},
      {"picture", "image"},
      {"tag", "tags"},
      {"user", "custom"},
  };
  return aliases;
}

const std::map<std::string, std::string>& ColumnSets() {
  // The braces are FTS5's column filter syntax, and FTS5 rejects a query that names a column the
  // table lacks. "value" is "system" plus custom; neither reaches the note's text or its
  // attachments.
  static const std::map<std::string, std::string> sets = {
      {"anycontent", "{text attachments}"},
      {"file", "{filename filetype attachments}"},
      {"filemeta", "{filename filetype}"},
      {"system", "{title tags template comment url filename filetype}"},
      {"value", "{title tags template comment url filename filetype custom}"},
  };
  return sets;
}

const std::map<std::string, std::string>& HasTokens() {
  using namespace HasTokenConstants;
  static const std::map<std::string, std::string> tokens = {
      {"applink", AppLink},
      {"applinks", AppLink},
      {"attachment", Attachment},
      {"attachments", Attachment},
      {"checkbox", UserCheckbox},
      {"clone", Clone},
      {"clones", Clone},
      {"code", CodeSnippet},
      {"snippet", CodeSnippet},
      {"snippets", CodeSnippet},
      {"comment", Comment},
      {"completed", Completed},
      {"currency", UserCurrency},
      {"done", TaskDone},
      {"duedate", DueDate},
      {"duration", UserDuration},
      {"email", UserEmail},
      {"extlink", ExternalLink},
      {"extlinks", ExternalLink},
      {"form", Form},
      {"icon", Icon},
      {"image", Image},
      {"images", Image},
      {"picture", Image},
      {"pictures", Image},
      {"link", Link},
      {"links", Link},
      {"location", UserLocation},
      {"lock", Locked},
      {"multi", UserMultiSelect},
      {"number", UserNumber},
      {"phone", UserPhone},
      {"priority", Priority},
      {"rating", UserRating},
      {"reminder", Reminder},
      {"sensitivity", Sensitivity},
      {"single", UserSingleSelect},
      {"started", Started},
      {"tag", Tag},
      {"tags", Tag},
      {"task", Task},
      {"tasks", Task},
      {"text", Text},
      {"todo", TaskUndone},
      {"undone", TaskUndone},
      {"url", Url},
      {"userdate", UserDate},
      {"usertext", UserText},
      {"userurl", UserUrl},
  };
  return tokens;
}

const std::vector<std::pair<int32_t, const char*>>& SystemAttributeHasTokens() {
  using namespace HasTokenConstants;
  namespace S = SystemAttribute;
  // A token added here needs a word in HasTokens too, or no has search could reach it. Created and
  // Updated have no entry.
  static const std::vector<std::pair<int32_t, const char*>> tokens = {
      {S::Attachments, Attachment},
      {S::CloneGroup, Clone},
      {S::Comment, Comment},
      {S::CompletedAt, Completed},
      {S::DueDate, DueDate},
      {S::Form, Form},
      {S::Icon, Icon},
      {S::IsLocked, Locked},
      {S::NoteContent, Text},
      {S::Priority, Priority},
      {S::ReminderAt, Reminder},
      {S::Sensitivity, Sensitivity},
      {S::StartedAt, Started},
      {S::Tags, Tag},
      {S::Url, Url},
  };
  return tokens;
}

const std::vector<std::pair<AttributeType, const char*>>& AttributeTypeHasTokens() {
  using namespace HasTokenConstants;
  using T = AttributeType;
  // These tokens differ from those of system attributes even where the kind of value is the same:
  // a user-made Url gives "uur" and the system one "url".
  static const std::vector<std::pair<AttributeType, const char*>> tokens = {
      {T::Checkbox, UserCheckbox},
      {T::Currency, UserCurrency},
      {T::DateTime, UserDate},
      {T::Duration, UserDuration},
      {T::Email, UserEmail},
      {T::Location, UserLocation},
      {T::MultiSelectList, UserMultiSelect},
      {T::Number, UserNumber},
      {T::Phone, UserPhone},
      {T::Rating, UserRating},
      {T::SingleSelectList, UserSingleSelect},
      {T::Text, UserText},
      {T::Url, UserUrl},
  };
  return tokens;
}

const std::map<std::string, SearchAttribute>& GetKnownSearchAttributes() {
  namespace S = SystemAttribute;
  // The lambda runs once, as the initializer of the static map.
  static const std::map<std::string, SearchAttribute> attributes = [] {
    std::map<std::string, SearchAttribute> map;
    const auto add = [&map](const char* field, int32_t index, const char* alias) {
      // SearchAttribute keeps a reference to the id, so GetSystemAttributeId must answer an object
      // that outlives the map. emplace ignores a field that is already there: of two entries with
      // one name, the first stays.
      map.emplace(field, SearchAttribute{GetSystemAttributeId(index), alias});
    };
    add("completed", S::CompletedAt, "sa_completed");
    add("created", S::Created, "sa_created");
    add("due", S::DueDate, "sa_due");
    // Shares both attribute and alias with "due", so either name leads to the same joined values.
    add("duedate", S::DueDate, "sa_due");
    add("reminder", S::ReminderAt, "sa_reminder");
    add("started", S::StartedAt, "sa_started");
    add("updated", S::Updated, "sa_updated");
    return map;
  }();
  return attributes;
}

}  // namespace KestrinCore
