/*
 * Runs the real note mapper and unit of work over a real SQLite file, with fakes for what
 * surrounds them. The fixture creates the file and its base rows, then opens a session and wires
 * the pieces together in order of dependency; closing takes them apart again. A new note goes
 * through the fake repository, which listens to it and registers it with the unit of work, and it
 * reaches the file at the next commit. Positions are read from rows, so the fake outline commits
 * before it asks for one.
 */
#include "notes/test_support_notes.h"

#include <cstdio>

#include <Poco/Data/Session.h>

#include "api/values.h"
#include "notes/notes_registration.h"
#include "schema/schema_statements.h"
#include "schema/system_attributes.h"
#include "sql/format_sql.h"
#include "storage/sqlite_session.h"

namespace KestrinCore::Testing {

std::string NoteId(int n) {
  // The fixed part has 24 characters and the number 12, which with the closing zero makes 37.
  // NoteId(7) ends in "000000000007".
  char text[37];
  std::snprintf(text, sizeof text, "0e000000-0000-4000-8000-%012d", n);
  return text;
}

// A null value of the attribute's own type, not a null pointer.
const Value& FakeAttribute::GetDefaultValue() const { return *GetNullValue(valueType_); }

// Null for an unknown id. The map keeps ownership, so the pointer holds until the id is forgotten
// or defined again.
Attribute* FakeAttributeRepository::Find(const Uuid& id) {
  auto it = attributes_.find(UuidToStdString(id));
  return it == attributes_.end() ? nullptr : it->second.get();
}

// Defining an id again destroys its former attribute, and pointers to that one go stale.
void FakeAttributeRepository::Define(const Uuid& id, ValueType valueType) {
  attributes_[UuidToStdString(id)] = std::make_unique<FakeAttribute>(id, valueType);
}

// The repository becomes the listener first, so that later changes to the note are reported to it.
void FakeNoteRepository::Add(Note* note) {
  note->SetEventListener(this);
  fixture_.UnitOfWork().RegisterNew(note);
}

void FakeNoteRepository::Remove(Note* note) { fixture_.UnitOfWork().RegisterRemoved(note); }

// A null id is answered without asking the mapper. The cast also gives null when nothing is found.
Note* FakeNoteRepository::Find(const Uuid& id) {
  if (id.IsNull()) return nullptr;
  return dynamic_cast<Note*>(fixture_.Mapper().Find(id));
}

uint64_t FakeNoteRepository::GetStoredPosition(const Uuid& noteId) {
  return fixture_.Mapper().GetStoredPosition(noteId);
}

int32_t FakeNoteRepository::GetLevelForNote(const Uuid& noteId) {
  return fixture_.Mapper().GetLevelForNote(noteId);
}

uint64_t FakeNoteRepository::GetFirstChildPosition(const Uuid& parentId, const Uuid& sectionId) {
  return fixture_.Mapper().GetMinChildPosition(parentId, sectionId);
}

uint64_t FakeNoteRepository::GetLastChildPosition(const Uuid& parentId, const Uuid& sectionId) {
  return fixture_.Mapper().GetMaxChildPosition(parentId, sectionId);
}

// Registers the whole note as dirty; which property changed makes no difference here.
void FakeNoteRepository::OnNotePropertyChanged(Note& note, const Uuid&) {
  fixture_.UnitOfWork().RegisterDirty(&note);
}

// The outline is made at the first request and kept under its section id, so later requests, and
// notes that refer to it, share one object.
Outline* FakeEntityManager::GetOutline(const Uuid& sectionId) {
  std::unique_ptr<FakeOutline>& outline = outlines_[UuidToStdString(sectionId)];
  if (!outline) outline = std::make_unique<FakeOutline>(this, sectionId);
  return outline.get();
}

Note* FakeOutline::Add(const Uuid& parentId, uint64_t position) {
  auto* note = new NoteImpl(PocoUuid(), this, parentId);
  entityManager_->GetNoteRepository()->Add(note);
  note->SetNewPosition(position);
  return note;
}

// Commits all pending changes, not just this note's, because the position is taken from the stored
// row.
uint64_t FakeOutline::PositionOf(const Note& note) {
  entityManager_->GetUnitOfWork()->Commit();
  return entityManager_->GetNoteRepository()->GetStoredPosition(note.GetId());
}

// Asks for the first child's own position: with that child at 5 the new note wants 5 too, and
// placing the two is left to the mapper.
Note* FakeOutline::AddFirstChild(Note* parent) {
  entityManager_->GetUnitOfWork()->Commit();
  return Add(parent->GetId(), entityManager_->GetNoteRepository()->GetFirstChildPosition(
                                  parent->GetId(), sectionId_));
}

// One past the last child: with that child at 5 the new note wants 6.
Note* FakeOutline::AddLastChild(Note* parent) {
  entityManager_->GetUnitOfWork()->Commit();
  return Add(
      parent->GetId(),
      entityManager_->GetNoteRepository()->GetLastChildPosition(parent->GetId(), sectionId_) + 1);
}

// Takes the sibling's parent, so the note lands on the same level, and the sibling's own position.
// AddAfter differs only in wanting one more.
Note* FakeOutline::AddBefore(Note* sibling) {
  const uint64_t position = PositionOf(*sibling);
  return Add(dynamic_cast<NoteImpl&>(*sibling).GetParentId(), position);
}

Note* FakeOutline::AddAfter(Note* sibling) {
  const uint64_t position = PositionOf(*sibling);
  return Add(dynamic_cast<NoteImpl&>(*sibling).GetParentId(), position + 1);
}

NotebookFixture::NotebookFixture(std::string password)
    : fileName_(folder_.File("notes.knb")), password_(std::move(password)) {
  {
    // This session lives only in the inner block, so it is gone before Open makes the lasting one.
    // The schema comes first, then notebook, group and sections, as each row names the one before
    // it.
    std::unique_ptr<Poco::Data::Session> session = OpenSession();
    for (const std::string& statement : SchemaCreationStatements()) Execute(*session, statement);
    Execute(*session,
            "INSERT INTO notebook (id, title, color_code) VALUES "
            "('00000000-0000-4000-8000-0000000000b0', 'Notebook', 16)");
    Execute(*session,
            "INSERT INTO section_group (id, notebook_id, origin, title) VALUES "
            "('00000000-0000-4000-8000-0000000000a0', '00000000-0000-4000-8000-0000000000b0', 1, "
            "'Group')");
    for (const PocoUuid* id : {&sectionId, &otherSectionId}) {
      Execute(*session, FormatSql("INSERT INTO section (id, section_group_id, origin, position, "
                                  "title, created, updated, color_code) VALUES ('%s', "
                                  "'00000000-0000-4000-8000-0000000000a0', 1, 0, '%s', 0, 0, 16)",
                                  id->ToStdString(), id->ToStdString()));
    }
  }
  Open();
  // The built-in attributes that notes keep values of themselves.
  const std::pair<int32_t, ValueType> systemAttributes[] = {
      {SystemAttribute::CloneGroup, ValueType::Uuid},
      {SystemAttribute::Comment, ValueType::Text},
      {SystemAttribute::CompletedAt, ValueType::DateTime},
      {SystemAttribute::Created, ValueType::DateTime},
      {SystemAttribute::Form, ValueType::Uuid},
      {SystemAttribute::Formatting, ValueType::Formatting},
      {SystemAttribute::PercentCompleted, ValueType::Number},
      {SystemAttribute::PrimaryAttribute, ValueType::Uuid},
      {SystemAttribute::ReminderAt, ValueType::DateTime},
      {SystemAttribute::Template, ValueType::Note},
      {SystemAttribute::TemplateName, ValueType::Text},
      {SystemAttribute::Title, ValueType::Text},
      {SystemAttribute::Updated, ValueType::DateTime},
  };
  // Has to follow Open, because each definition also writes a row through session_.
  for (const auto& [index, valueType] : systemAttributes) {
    DefineAttribute(GetSystemAttributeId(index), valueType);
  }
}

// Closes explicitly because plain member destruction would take another order, dropping the entity
// manager and the notes before the unit of work.
NotebookFixture::~NotebookFixture() { Close(); }

std::unique_ptr<Poco::Data::Session> NotebookFixture::OpenSession() {
  if (password_.empty()) return OpenPlainSession(fileName_);
  std::unique_ptr<Poco::Data::Session> session = CreateSqliteSessionForCore(fileName_);
  // The key has to be set before the session is configured, since an encrypted file cannot be read
  // without it.
  SetSessionEncryption(*session, password_);
  ConfigureSession(*session);
  return session;
}

void NotebookFixture::Open() {
  session_ = OpenSession();
  transaction_ = std::make_unique<SessionTransaction>(*session_);
  unitOfWork_ = std::make_unique<UnitOfWorkImpl>(transaction_.get());
  notes_ = std::make_unique<FakeNoteRepository>(*this);
  entityManager_ =
      std::make_unique<FakeEntityManager>(unitOfWork_.get(), notes_.get(), &attributes_);
  // The same registration as the entity manager's, over the fakes.
  repositories_ = std::make_unique<RepositorySlots>();
  // The attributes belong to the fixture, not to one opening, so definitions survive Reopen.
  repositories_->attributes.reset(&attributes_);  // its Destroy does nothing
  services_ = std::make_unique<ServiceSlots>();
  SubsystemRegistry registry(*session_, *unitOfWork_, *entityManager_, domainEvents_, limits_,
                             *repositories_, *services_);
  RegisterNotes(registry);
  // Not owned, and available only once the registration above has run.
  mapper_ = dynamic_cast<NoteMapper*>(unitOfWork_->GetMapper(EntityType::Note));
}

// Commits nothing, so pending changes are lost. Needs an open fixture, as it uses unitOfWork_
// unchecked. The session goes last because the pieces before it work on it.
void NotebookFixture::Close() {
  unitOfWork_->Clear();
  mapper_ = nullptr;
  // The services listen to the unit of work until they go.
  services_.reset();
  unitOfWork_.reset();
  repositories_.reset();
  entityManager_.reset();
  notes_.reset();
  transaction_.reset();
  session_.reset();
}

// Pointers to notes, outlines and the mapper from before this call are no longer valid.
void NotebookFixture::Reopen() {
  Close();
  Open();
}

// Unlike the fake outline, this commits nothing first and takes the wanted position as given.
NoteImpl* NotebookFixture::AddNote(const Uuid& section, const Uuid& parentId,
                                   uint64_t wantedPosition) {
  auto* note = new NoteImpl(PocoUuid(), entityManager_->GetOutline(section), parentId);
  notes_->Add(note);
  note->SetNewPosition(wantedPosition);
  return note;
}

// Bypasses the unit of work and is executed at once. An empty parentId becomes SQL NULL, which
// makes a top-level note.
void NotebookFixture::InsertNoteRow(const std::string& id, const Uuid& section,
                                    const std::string& parentId, uint64_t position) {
  const Poco::UInt64 at = position;
  Execute(*session_,
          FormatSql("INSERT INTO note (id, section_id, parent_id, position) VALUES ('%s', '%s', "
                    "%s, %Lu)",
                    id, UuidToStdString(section),
                    parentId.empty() ? std::string("NULL") : "'" + parentId + "'", at));
}

// Defining an id again replaces the fake attribute but leaves an existing row as it is. The value
// type is kept only in the fake; the row gets the same type number for every attribute.
void NotebookFixture::DefineAttribute(const Uuid& id, ValueType valueType) {
  attributes_.Define(id, valueType);
  Execute(*session_, FormatSql("INSERT OR IGNORE INTO attribute (id, origin, type, visible, "
                               "editable, title, category) VALUES ('%s', 1, 13, 1, 1, '%s', '')",
                               UuidToStdString(id), UuidToStdString(id)));
}

}  // namespace KestrinCore::Testing
