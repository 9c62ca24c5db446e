#include "notes/note_mapper.h"

#include <string_view>
#include <unordered_map>

#include <Poco/Data/RecordSet.h>
#include <Poco/Data/Session.h>
#include <Poco/Data/Statement.h>
#include <Poco/Exception.h>
#include <Poco/Types.h>

#include "api/entity_manager.h"
#include "api/note.h"
#include "api/note_repository.h"
#include "api/outline.h"
#include "base/poco_uuid.h"
#include "notes/note_impl.h"
#include "sql/database_constants.h"
#include "sql/format_sql.h"
#include "storage/table_change_watch.h"

namespace KestrinCore {

using Poco::Data::Keywords::bind;
using Poco::Data::Keywords::now;

namespace {

NoteImpl& AsNoteImpl(Entity* entity) {
  if (entity == nullptr) throw Poco::NullPointerException();
  return dynamic_cast<NoteImpl&>(*entity);
}

Poco::Nullable<std::string> ParentIdText(const Note* parent) {
  if (parent == nullptr || parent->IsRoot()) return {};
  return UuidToStdString(parent->GetId());
}

std::string SectionIdText(const Note& note) {
  Outline* outline = note.GetOutline();
  if (outline == nullptr) throw Poco::NullPointerException("note without an outline");
  return UuidToStdString(outline->GetSectionId());
}

// The attributes the note could not read at load and still holds no value of.
std::set<std::string> KeptValueRowAttributes(const NoteImpl& note) {
  std::set<std::string> kept;
  for (const std::string& attributeId : note.GetUnreadAttributeIds()) {
    Poco::UUID id;
    if (id.tryParse(attributeId) && note.GetAttributeValueMap().HasValue(PocoUuid(id))) continue;
    kept.insert(attributeId);
  }
  return kept;
}

}  // namespace

NoteMapper::NoteMapper(Poco::Data::Session& session, UnitOfWork& unitOfWork,
                       EntityManager* entityManager, AttributeRepository* attributes,
                       ResourceRepository* resources, TagRepository* tags)
    : AbstractMapper(session, unitOfWork),
      entityManager_(entityManager),
      attributes_(attributes),
      resources_(resources),
      tags_(tags),
      statements_(session),
      noteRows_(std::make_unique<TableChangeWatch>(session, DatabaseConstants::NoteTable)) {}

NoteMapper::~NoteMapper() = default;

void NoteMapper::Insert(Entity* entity) { InsertNoteRow(AsNoteImpl(entity)); }

void NoteMapper::Update(Entity* entity) { UpdateNoteRow(AsNoteImpl(entity)); }

void NoteMapper::Delete(Entity* entity) { DeleteNoteRow(AsNoteImpl(entity)); }

Entity* NoteMapper::Load(const Uuid& id) {
  // Compiled once: opening an outline loads notes one by one.
  static const std::string select =
      FormatSql("SELECT section_id, parent_id FROM {note} WHERE id = ?");
  PreparedStatement& row = statements_.Get(select).Bind(1, UuidToStdString(id));
  if (!row.Step()) return nullptr;
  Poco::Nullable<std::string> sectionId;
  Poco::Nullable<std::string> parentId;
  if (!row.IsNull(0)) sectionId = row.Text(0);
  if (!row.IsNull(1)) parentId = row.Text(1);
  // Loading the note's values runs other statements of the mapper.
  row.Reset();
  return MapperLoadEntity(id, [&] { return CreateNote(id, sectionId, parentId); });
}

void NoteMapper::LoadNotesInBulk(const std::vector<PocoUuid>& ids, BulkLoad when) {
  struct Wanted {
    PocoUuid id;
    std::string idText;
    bool found = false;
    Poco::Nullable<std::string> sectionId;
    Poco::Nullable<std::string> parentId;
  };
  // Reserved whole: byId's keys are the texts of its elements.
  std::vector<Wanted> wanted;
  wanted.reserve(ids.size());
  std::unordered_map<std::string_view, size_t> byId;
  for (const PocoUuid& id : ids) {
    if (GetUnitOfWork().HasPendingChange(id, EntityType::Note) ||
        GetUnitOfWork().FindLoaded(id, EntityType::Note) != nullptr) {
      continue;
    }
    std::string idText = UuidToStdString(id);
    if (byId.find(idText) != byId.end()) continue;
    wanted.push_back(Wanted{id, std::move(idText), false, {}, {}});
    byId.emplace(wanted.back().idText, wanted.size() - 1);
  }
  // Below this, or for a small part of a large table, a lookup per note reads less than walking
  // both tables. The highest rowid stands for the count, which would itself take a walk.
  if (wanted.empty()) return;
  if (when == BulkLoad::WhenMany) {
    constexpr size_t kFewestForWalk = 512;
    if (wanted.size() < kFewestForWalk) return;
    static const std::string highest = FormatSql("SELECT MAX(rowid) FROM {note}");
    PreparedStatement& last = statements_.Get(highest);
    const int64_t rowCount = last.Step() && !last.IsNull(0) ? last.Integer(0) : 0;
    last.Reset();
    if (static_cast<int64_t>(wanted.size()) * 4 < rowCount) return;
  }

  static const std::string noteRows = FormatSql("SELECT id, section_id, parent_id FROM {note}");
  PreparedStatement& notes = statements_.Get(noteRows);
  while (notes.Step()) {
    const auto it = byId.find(notes.Bytes(0));
    if (it == byId.end()) continue;
    Wanted& note = wanted[it->second];
    note.found = true;
    if (!notes.IsNull(1)) note.sectionId = notes.Text(1);
    if (!notes.IsNull(2)) note.parentId = notes.Text(2);
  }

  // Ordered by the note_id index, so that each note's rows come together and are made into the
  // note before the next note's rows are read.
  std::vector<LoadedValueRow> rows;
  BulkLoadContext context;
  auto create = [&](Wanted& note) {
    if (!note.found) return;
    note.found = false;
    const BulkNoteRows bulk{note.idText, rows, context};
    MapperLoadEntity(note.id,
                     [&] { return CreateNote(note.id, note.sectionId, note.parentId, &bulk); });
  };
  static const std::string valueRows =
      FormatSql("SELECT note_id, %s FROM {attribute_value} ORDER BY note_id",
                std::string(kLoadedValueColumns));
  PreparedStatement& records = statements_.Get(valueRows);
  Wanted* current = nullptr;
  std::string currentId;
  while (records.Step()) {
    // The id's bytes as they stand, copied only when a note's rows begin.
    const std::string_view noteId = records.Bytes(0);
    if (noteId != currentId) {
      if (current != nullptr) create(*current);
      rows.clear();
      currentId.assign(noteId);
      const auto it = byId.find(noteId);
      current = it == byId.end() ? nullptr : &wanted[it->second];
    }
    if (current == nullptr) continue;
    rows.push_back(ReadLoadedValueRow(records, 1));
  }
  if (current != nullptr) create(*current);
  // The notes without a value row.
  rows.clear();
  for (Wanted& note : wanted) create(note);
}

Entity* NoteMapper::CreateFromRow(const Uuid& id, Poco::Data::RecordSet& rows) {
  Poco::Nullable<std::string> sectionId;
  Poco::Nullable<std::string> parentId;
  if (!rows.isNull("section_id")) sectionId = rows.value("section_id").convert<std::string>();
  if (!rows.isNull("parent_id")) parentId = rows.value("parent_id").convert<std::string>();
  return CreateNote(id, sectionId, parentId);
}

Entity* NoteMapper::CreateNote(const Uuid& id, const Poco::Nullable<std::string>& sectionIdText,
                               const Poco::Nullable<std::string>& parentIdText,
                               const BulkNoteRows* bulk) {
  auto values = std::make_unique<AttributeValueMapImpl>();
  std::set<std::string> unread =
      bulk != nullptr
          ? MakeAttributeValues(bulk->noteIdText, bulk->rows, *values, &bulk->context.attributes)
          : LoadAttributeValues(id, *values);
  // A note must have a section, as Poco refuses to read the NULL as a text.
  if (sectionIdText.isNull()) throw Poco::InvalidAccessException("note without a section");
  // A bulk load parses each section's id once: its notes share a handful of sections.
  const PocoUuid sectionId =
      bulk != nullptr
          ? bulk->context.sections.try_emplace(sectionIdText.value(), sectionIdText.value())
                .first->second
          : PocoUuid(sectionIdText.value());
  const PocoUuid parentId =
      parentIdText.isNull() ? PocoUuid(Poco::UUID::null()) : PocoUuid(parentIdText.value());
  Outline* outline = entityManager_ ? entityManager_->GetOutline(sectionId) : nullptr;
  // The map now holds what the rows hold.
  values->MarkWritten();
  auto* note = new NoteImpl(id, outline, parentId, std::move(values));
  note->SetUnreadAttributeIds(std::move(unread));
  if (entityManager_ != nullptr) {
    note->SetEventListener(dynamic_cast<NoteEventListener*>(entityManager_->GetNoteRepository()));
  }
  return note;
}

void NoteMapper::InsertNoteRow(Note& note) {
  NoteImpl& impl = AsNoteImpl(&note);
  const std::string id = UuidToStdString(note.GetId());
  const std::string sectionId = SectionIdText(note);
  const Note* parent = note.GetParent();
  const Poco::Nullable<std::string> parentId = ParentIdText(parent);
  const std::optional<uint64_t> wanted = impl.TakeNewPosition();
  if (!wanted) throw Poco::NullValueException();
  // A parent that cannot be found leaves the note at the top level, where its row puts it.
  const RootNoteImpl topLevel(note.GetOutline());
  const Note& siblingsOf = parent ? *parent : topLevel;
  const Poco::UInt64 position =
      ComputeInsertPosition(note.GetOutline()->GetSectionId(), siblingsOf, *wanted);
  static const std::string insert = FormatSql(
      "INSERT INTO {note} (%s)         VALUES(:id, :sectionId, :parentId, "
      ":position)",
      std::string(kNoteColumns));
  statements_.Get(insert).Bind(1, id).Bind(2, sectionId).Bind(3, parentId).Bind(4, position).Run();
  const SiblingGroup group = GroupKey(note.GetOutline()->GetSectionId(), siblingsOf.GetId());
  AfterOwnRowChange(&group, position);
  InsertValues(impl);
  impl.GetValues().MarkWritten();
}

void NoteMapper::UpdateNoteRow(Note& note) {
  NoteImpl& impl = AsNoteImpl(&note);
  if (impl.GetValues().AreAllChanged()) {
    DeleteValueRows(note);
    InsertValues(impl);
  } else {
    RewriteChangedValues(impl);
  }
  impl.GetValues().MarkWritten();
  // Rows just written for a formerly unread attribute are the note's own from now on.
  impl.SetUnreadAttributeIds(KeptValueRowAttributes(impl));
  const std::string id = UuidToStdString(note.GetId());
  const std::string sectionId = SectionIdText(note);
  const Note* parent = note.GetParent();
  const Poco::Nullable<std::string> parentId = ParentIdText(parent);
  const RootNoteImpl topLevel(note.GetOutline());
  const Note& siblingsOf = parent ? *parent : topLevel;
  const std::optional<uint64_t> wanted = impl.TakeNewPosition();
  if (!wanted) {
    // A row that stays under its parent in its section keeps every group's positions.
    static const std::string stored =
        FormatSql("SELECT section_id, parent_id, position FROM {note} WHERE id = :id");
    PreparedStatement& read = statements_.Get(stored).Bind(1, id);
    bool found = false;
    bool stays = false;
    uint64_t kept = 0;
    if (read.Step()) {
      found = true;
      stays = !read.IsNull(0) && read.Text(0) == sectionId &&
              (read.IsNull(1) ? parentId.isNull()
                              : !parentId.isNull() && read.Text(1) == parentId.value());
      kept = read.IsNull(2) ? 0 : static_cast<uint64_t>(read.Integer(2));
      read.Reset();
    }
    // A row that stays is left as it is: writing the same section and parent again would
    // only rewrite its index entries and log a change that undoes nothing.
    if (stays) return;
    static const std::string update =
        FormatSql("UPDATE {note} SET section_id=:sectionId, parent_id=:parentId WHERE id=:id");
    statements_.Get(update).Bind(1, sectionId).Bind(2, parentId).Bind(3, id).Run();
    if (found) {
      // A note moved to another section is written before its new place is known; it joins
      // the group with the position it had, which keeps the group's cached last position true.
      const SiblingGroup group = GroupKey(note.GetOutline()->GetSectionId(), siblingsOf.GetId());
      AfterOwnRowChange(&group, kept);
    }
    return;
  }
  const Poco::UInt64 position =
      ComputeInsertPosition(note.GetOutline()->GetSectionId(), siblingsOf, *wanted);
  static const std::string update = FormatSql(
      "UPDATE {note} SET section_id=:sectionId, parent_id=:parentId, position=:newPosition "
      "WHERE id=:id");
  statements_.Get(update).Bind(1, sectionId).Bind(2, parentId).Bind(3, position).Bind(4, id).Run();
  // The group the row left may keep a cached last position that is now too high; that only
  // leaves a gap before its next appended note.
  const SiblingGroup group = GroupKey(note.GetOutline()->GetSectionId(), siblingsOf.GetId());
  AfterOwnRowChange(&group, position);
}

void NoteMapper::DeleteNoteRow(Note& note) {
  GetSession() << std::string("DELETE FROM ") + DatabaseConstants::NoteTable + " WHERE id = :id",
      bind(UuidToStdString(note.GetId())), now;
}

void NoteMapper::DeleteNotesOfSection(const Uuid& sectionId) {
  GetSession() << std::string("DELETE FROM ") + DatabaseConstants::NoteTable +
                      " WHERE section_id = :id",
      bind(UuidToStdString(sectionId)), now;
}

void NoteMapper::DeleteValueRows(Note& note) {
  // Rows the note could not read (an attribute unknown here, a damaged row) are not the note's
  // to rewrite: deleting them would lose them the first time the note is edited.
  std::string sql =
      std::string("DELETE FROM ") + DatabaseConstants::AttributeValueTable + " WHERE note_id = :id";
  const std::set<std::string> kept = KeptValueRowAttributes(AsNoteImpl(&note));
  if (kept.empty()) {
    // The usual case, run for every written note: one statement compiled once.
    statements_.Get(sql).Bind(1, UuidToStdString(note.GetId())).Run();
    return;
  }
  Poco::Data::Statement statement(GetSession());
  sql += " AND attribute_id NOT IN (";
  for (size_t i = 0; i < kept.size(); ++i) {
    sql += (i == 0 ? ":kept" : ", :kept") + std::to_string(i);
  }
  sql += ")";
  statement << sql;
  statement.addBind(bind(UuidToStdString(note.GetId())));
  for (const std::string& attributeId : kept) statement.addBind(bind(attributeId));
  statement.execute();
}

void NoteMapper::RewriteChangedValues(NoteImpl& note) {
  // A note is often written again soon after its first write (an import stores the content
  // first, then the other fields): only the attributes changed since have their rows replaced.
  const AttributeValueMapImpl& values = note.GetValues();
  if (values.GetChangedAttributeIds().empty()) return;
  const std::string noteId = UuidToStdString(note.GetId());
  const std::set<std::string> kept = KeptValueRowAttributes(note);
  static const std::string remove = std::string("DELETE FROM ") +
                                    DatabaseConstants::AttributeValueTable +
                                    " WHERE attribute_id = :attributeId AND note_id = :noteId";
  for (const std::string& attributeId : values.GetChangedAttributeIds()) {
    if (kept.contains(attributeId)) continue;
    statements_.Get(remove).Bind(1, attributeId).Bind(2, noteId).Run();
    Poco::UUID id;
    if (!id.tryParse(attributeId)) continue;
    const PocoUuid key(id);
    if (const Value* value = values.GetValue(key)) {
      InsertValue(noteId, key, *value);
    }
  }
}

void NoteMapper::InsertValueRow(std::string attributeId, const std::string& noteId,
                                Poco::Nullable<std::string> textValue,
                                const Poco::Nullable<double>& numberValue,
                                Poco::Nullable<std::string> noteIdValue,
                                Poco::Nullable<std::string> resourceIdValue,
                                Poco::Nullable<std::string> tagIdValue) {
  if (gatheredRows_ != nullptr) {
    gatheredRows_->push_back(ValueRow{std::move(attributeId), std::move(textValue), numberValue,
                                      std::move(noteIdValue), std::move(resourceIdValue),
                                      std::move(tagIdValue)});
    return;
  }
  static const std::string insert =
      std::string("INSERT INTO ") + DatabaseConstants::AttributeValueTable + "(" + kValueColumns +
      ") VALUES(:attribute_id, :noteId, :textValue, :numberValue, :noteIdValue, "
      ":resourceIdValue, :tagIdValue)";
  statements_.Get(insert)
      .Bind(1, attributeId)
      .Bind(2, noteId)
      .Bind(3, textValue)
      .Bind(4, numberValue)
      .Bind(5, noteIdValue)
      .Bind(6, resourceIdValue)
      .Bind(7, tagIdValue)
      .Run();
}

uint64_t NoteMapper::ComputeInsertPosition(const Uuid& sectionId, const Note& parent,
                                           uint64_t wanted) {
  // Past the group's last sibling (an append), the neighbours are known from the last alone,
  // which one compiled query reads (and the group's cache then keeps) when it is not known.
  const SiblingGroup group = GroupKey(sectionId, parent.GetId());
  if (const std::optional<uint64_t> last = CachedLastPosition(group); last && wanted > *last)
    return *last + kPositionStep;
  const Neighbours around = GetNeighbours(sectionId, parent, wanted);
  RememberLastPosition(group, around.last);
  if (wanted > around.last) return around.last + kPositionStep;
  const std::optional<uint64_t> next = around.atOrAfter;
  const uint64_t low = around.before.value_or(0);
  if (!next) {
    RememberLastPosition(group, low);
    return low + kPositionStep;
  }
  if (*next < low + 2) return SpreadRoomAt(sectionId, parent, low, *next);
  if (*next == wanted && wanted > low + 2 * kPositionStep) return wanted - kPositionStep;
  if (*next > low + 2 * kPositionStep) return low + kPositionStep;
  return low + (*next - low) / 2;
}

void NoteMapper::ChangeNoteId(const Uuid& oldId, const Uuid& newId) {
  GetSession() << FormatSql("UPDATE {note} SET id=:id WHERE id=:oldId"),
      bind(UuidToStdString(newId)), bind(UuidToStdString(oldId)), now;
}

}  // namespace KestrinCore
