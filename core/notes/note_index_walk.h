// The stored notes a rebuild of the search index reads, in one walk of the note ids and one of
// the value rows, both in id order: a note's index values are taken from its rows as they are
// stepped, with no note and no value made for the rows the index reads most (title, comment,
// content) nor for those it does not read at all. The other rows the index reads become values
// as a load makes them and are read as a note's values are, so both give the same.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "notes/note_mapper.h"
#include "search/indexed_note_values.h"
#include "storage/prepared_statement.h"

namespace KestrinCore {

class AttributeRepository;
class EntityManager;
class UnitOfWork;

class NoteIndexWalk final : public IndexedNoteWalk {
 public:
  // None is owned; all outlive the walk, which reads the session's tables as they stand.
  NoteIndexWalk(Poco::Data::Session& session, NoteMapper& mapper, UnitOfWork& unitOfWork,
                AttributeRepository& attributes);
  // A note loaded, whose instance may hold what no row holds yet, is given as itself.
  bool Next(IndexedNoteValues& values) override;

 private:
  // What the walk does with the rows of an attribute.
  enum class Role { Ignored, Title, Comment, Content, TemplateName, Other };
  struct TransparentHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
  };
  // A text attribute's value as a load makes it: the last row's that makes one.
  struct TextState {
    bool set = false;
    std::string text;
  };
  Role RoleOf(std::string_view attributeId);
  // The ids of the system attributes whose rows the walk passes over.
  std::vector<std::string> IgnoredSystemAttributes();
  // The row the value walk stands on, of the note being read.
  void TakeRow(bool loaded);
  void TakeText(TextState& state);
  void Fill(IndexedNoteValues& values);

  NoteMapper& mapper_;
  UnitOfWork& unitOfWork_;
  AttributeRepository& attributes_;
  // Before the statements: the value walk's text is made from them.
  std::unordered_map<std::string, Role, TransparentHash, std::equal_to<>> roles_;
  const std::vector<std::string> ignored_;
  PreparedStatement notes_;
  PreparedStatement values_;
  bool onValueRow_ = false;
  NoteMapper::AttributeLookup lookup_;
  // The note being read.
  std::string noteId_;
  bool templateRow_ = false;
  bool templateNullRow_ = false;
  TextState title_;
  TextState comment_;
  // Each content id with its stored bytes.
  std::vector<std::pair<Poco::UUID, std::string>> contents_;
  std::vector<LoadedValueRow> others_;
};

// The port the index service rebuilds through.
class StoredNotesOfMapper final : public StoredNotesToIndex {
 public:
  StoredNotesOfMapper(Poco::Data::Session& session, NoteMapper& mapper,
                      EntityManager& entityManager, UnitOfWork& unitOfWork,
                      AttributeRepository& attributes)
      : session_(session),
        mapper_(mapper),
        entityManager_(entityManager),
        unitOfWork_(unitOfWork),
        attributes_(attributes) {}
  std::unique_ptr<IndexedNoteWalk> WalkNotesToIndex() override;

 private:
  Poco::Data::Session& session_;
  NoteMapper& mapper_;
  EntityManager& entityManager_;
  UnitOfWork& unitOfWork_;
  AttributeRepository& attributes_;
};

}  // namespace KestrinCore
