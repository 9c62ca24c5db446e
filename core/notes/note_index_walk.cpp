#include "notes/note_index_walk.h"

#include <algorithm>
#include <exception>

#include "api/attribute.h"
#include "api/attribute_repository.h"
#include "api/entity_manager.h"
#include "api/error_code.h"
#include "api/note.h"
#include "api/unit_of_work.h"
#include "base/exceptions.h"
#include "base/poco_uuid.h"
#include "schema/system_attributes.h"
#include "search/search_fields.h"
#include "sql/format_sql.h"
#include "values/attribute_value_map_impl.h"

namespace KestrinCore {
namespace {

// The columns of the value walk: the note's id, kLoadedValueColumns, then a content's bytes.
enum Column { kNoteId, kAttributeId, kText, kNumber, kNoteIdValue, kResourceId, kTagId, kData };

// The system attributes the index reads beyond those the walk reads itself.
constexpr int32_t kOtherSystemAttributes[] = {SystemAttribute::Url, SystemAttribute::Template,
                                              SystemAttribute::Tags, SystemAttribute::Attachments,
                                              SystemAttribute::ExternalContent};

// The value walk, without the rows of the given number of system attributes, bound in order:
// SQLite passes over the rows the index never reads, every note's dates among them, for less
// than a step to each, the look-up of its role and the reading of its columns cost here.
std::string ValueWalkSql(size_t ignored) {
  std::string parameters;
  for (size_t i = 0; i < ignored; ++i) parameters += i == 0 ? "?" : ", ?";
  return FormatSql(
      "SELECT v.note_id, %s, rd.data FROM {attribute_value} v LEFT JOIN "
      "{resource} r ON v.attribute_id = '%s' AND r.id = v.resource_id_value "
      "LEFT JOIN {resource_data} rd ON rd.sha1 = r.data_sha1%s ORDER BY v.note_id",
      std::string(kLoadedValueColumns),
      UuidToStdString(SystemAttributeIdAt(SystemAttribute::NoteContent)),
      parameters.empty() ? std::string() : " WHERE v.attribute_id NOT IN (" + parameters + ")");
}

}  // namespace

NoteIndexWalk::NoteIndexWalk(Poco::Data::Session& session, NoteMapper& mapper,
                             UnitOfWork& unitOfWork, AttributeRepository& attributes)
    : mapper_(mapper),
      unitOfWork_(unitOfWork),
      attributes_(attributes),
      ignored_(IgnoredSystemAttributes()),
      notes_(session, FormatSql("SELECT id FROM {note} ORDER BY id")),
      // By the note_id index, in which a note's rows keep the order a load reads them in. A
      // content's bytes come with its row, one lookup fewer a note than reading them apart; the
      // value columns' names are the value table's alone.
      values_(session, ValueWalkSql(ignored_.size())) {
  static_assert(kData == kTagId + 1);
  for (size_t i = 0; i < ignored_.size(); ++i) values_.Bind(static_cast<int>(i) + 1, ignored_[i]);
  onValueRow_ = values_.Step();
}

std::vector<std::string> NoteIndexWalk::IgnoredSystemAttributes() {
  // Exactly the ids the rows hold when RoleOf passes them over: the roles are those of the texts.
  std::vector<std::string> ignored;
  for (int32_t index = 0; index < SystemAttribute::kCount; ++index) {
    std::string id = UuidToStdString(SystemAttributeIdAt(index));
    if (RoleOf(id) == Role::Ignored) ignored.push_back(std::move(id));
  }
  return ignored;
}

NoteIndexWalk::Role NoteIndexWalk::RoleOf(std::string_view attributeId) {
  const auto known = roles_.find(attributeId);
  if (known != roles_.end()) return known->second;
  Role role = Role::Ignored;
  Poco::UUID id;
  const Attribute* attribute =
      id.tryParse(std::string(attributeId)) ? attributes_.Find(PocoUuid(id)) : nullptr;
  namespace S = SystemAttribute;
  const auto is = [&](int32_t index) { return PocoValueOf(SystemAttributeIdAt(index)) == id; };
  if (attribute == nullptr) {
    // A load skips its rows too.
  } else if (attribute->GetOrigin() == Origin::User) {
    role = Role::Other;
  } else if (is(S::TemplateName)) {
    role = Role::TemplateName;
  } else if (is(S::Title) && attribute->GetValueType() == ValueType::Text) {
    role = Role::Title;
  } else if (is(S::Comment) && attribute->GetValueType() == ValueType::Text) {
    role = Role::Comment;
  } else if (is(S::NoteContent) && attribute->GetValueType() == ValueType::ResourceCollection) {
    role = Role::Content;
  } else if (std::any_of(std::begin(kOtherSystemAttributes), std::end(kOtherSystemAttributes),
                         is) ||
             std::any_of(SystemAttributeHasTokens().begin(), SystemAttributeHasTokens().end(),
                         [&](const auto& token) { return is(token.first); })) {
    role = Role::Other;
  }
  roles_.emplace(std::string(attributeId), role);
  return role;
}

void NoteIndexWalk::TakeText(TextState& state) {
  // As a load makes a text value: a row with no value at all makes a null one, a row with
  // another column but no text makes none.
  if (!values_.IsNull(kText)) {
    state.set = true;
    // Up to a zero byte, as a note's text reads as a C string.
    const std::string_view text = values_.Bytes(kText);
    state.text.assign(text.substr(0, text.find('\0')));
  } else if (values_.IsNull(kNumber) && values_.IsNull(kNoteIdValue) &&
             values_.IsNull(kResourceId)) {
    state.set = false;
  }
}

void NoteIndexWalk::TakeRow(bool loaded) {
  const Role role = RoleOf(values_.Bytes(kAttributeId));
  if (role == Role::TemplateName) {
    templateRow_ = true;
    templateNullRow_ |= values_.IsNull(kText);
    return;
  }
  if (loaded) return;
  switch (role) {
    case Role::Title:
      TakeText(title_);
      break;
    case Role::Comment:
      TakeText(comment_);
      break;
    case Role::Content:
      if (values_.IsNull(kResourceId)) break;
      try {
        contents_.emplace_back(PocoValueOf(PocoUuid(values_.Text(kResourceId))),
                               values_.Bytes(kData));
      } catch (const std::exception&) {
        // The load skips it, and says so.
        others_.push_back(ReadLoadedValueRow(values_, kAttributeId));
      }
      break;
    case Role::Other:
      others_.push_back(ReadLoadedValueRow(values_, kAttributeId));
      break;
    case Role::Ignored:
    case Role::TemplateName:
      break;
  }
}

void NoteIndexWalk::Fill(IndexedNoteValues& values) {
  if (others_.empty()) {
    values.url.clear();
    values.templateId = Poco::UUID::null();
    values.tagIds.clear();
    values.attachmentIds.clear();
    values.externalContentIds.clear();
    values.systemHas = 0;
    values.userValues.clear();
  } else {
    AttributeValueMapImpl made;
    mapper_.MakeAttributeValues(noteId_, others_, made, &lookup_);
    ReadIndexedValues(
        made, [this](const Uuid& id) { return attributes_.Find(id); }, values);
  }
  namespace S = SystemAttribute;
  values.title = title_.set ? std::move(title_.text) : std::string();
  values.comment = comment_.set ? std::move(comment_.text) : std::string();
  if (comment_.set) values.systemHas |= SystemHasBit(S::Comment);
  std::sort(contents_.begin(), contents_.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  values.contentIds.clear();
  for (const auto& [id, data] : contents_) values.contentIds.push_back(id);
  values.contentRead = !contents_.empty();
  values.content = values.contentRead ? std::move(contents_.front().second) : std::string();
  if (values.contentRead) values.systemHas |= SystemHasBit(S::NoteContent);
}

bool NoteIndexWalk::Next(IndexedNoteValues& values) {
  while (notes_.Step()) {
    noteId_.assign(notes_.Bytes(0));
    const PocoUuid id(noteId_);
    auto* loaded = dynamic_cast<Note*>(unitOfWork_.FindLoaded(id, EntityType::Note));
    templateRow_ = templateNullRow_ = false;
    title_.set = comment_.set = false;
    contents_.clear();
    others_.clear();
    // Rows of no note, which the foreign key keeps out, are passed over.
    while (onValueRow_ && values_.Bytes(kNoteId) < noteId_) onValueRow_ = values_.Step();
    while (onValueRow_ && values_.Bytes(kNoteId) == noteId_) {
      TakeRow(loaded != nullptr);
      onValueRow_ = values_.Step();
    }
    // A template is a note with a template name; a row of the name without a text does not
    // make one, as the queries by criteria read it.
    if (templateRow_ && !templateNullRow_) continue;
    values.noteId = PocoValueOf(id);
    values.loaded = loaded;
    values.contentRead = false;
    if (loaded == nullptr) Fill(values);
    return true;
  }
  return false;
}

std::unique_ptr<IndexedNoteWalk> StoredNotesOfMapper::WalkNotesToIndex() {
  if (unitOfWork_.HasChanges(EntityType::Note)) {
    const ErrorCode result = entityManager_.Flush();
    if (result != ErrorCode::Success) throw CommitFailedException(result);
  }
  return std::make_unique<NoteIndexWalk>(session_, mapper_, unitOfWork_, attributes_);
}

}  // namespace KestrinCore
