// A notebook of 100,000 notes in 20 sections, trees up to 8 deep and a few values per note,
// built through the library as the program builds it (outline builder, one commit), next to
// raw SQLite inserting rows of the same shape; then opening it, plain and encrypted, up to the
// first section's outline, each in a fresh process so that its peak memory is its own. A first
// argument sets another number of notes.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <Poco/Data/Session.h>
#include <Poco/Data/Statement.h>

#include "api/attribute_value_map.h"
#include "api/connection.h"
#include "api/entity_manager.h"
#include "api/entity_manager_factory.h"
#include "api/note.h"
#include "api/note_repository.h"
#include "api/object_deleter.h"
#include "api/outline.h"
#include "api/outline_builder.h"
#include "api/perspective.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/section_repository.h"
#include "api/section_service.h"
#include "api/tree_item.h"
#include "api/values.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "base/test_support_database.h"
#include "schema/system_attributes.h"

using namespace KestrinCore;

namespace {

constexpr int kSections = 20;
constexpr int kMaxDepth = 8;
// 5,000 notes a section unless the first argument asks for another total.
int kNotesPerSection = 5000;
const char* const kPassword = "bench password";

double MillisecondsOf(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

DestroyingPtr<EntityManager> Open(const std::string& file, const std::string& password) {
  const StringImpl name(file);
  const StringImpl key(password);
  DestroyingPtr<Fallible<Connection>> connection(CreateDatabaseFileConnection(&name, &key));
  if (!connection || !connection->IsValid()) return nullptr;
  DestroyingPtr<Fallible<EntityManager>> manager(
      GetEntityManagerFactory()->Create(connection->GetValue(), 2));
  if (!manager || !manager->IsValid()) return nullptr;
  return DestroyingPtr<EntityManager>(manager->GetValue());
}

// The depth of each next note: a walk that goes down, stays or climbs, never below 8 levels.
class Shape {
 public:
  int NextDepth(int depth) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    const unsigned roll = (state_ >> 33) % 10;
    if (roll < 4 && depth + 1 < kMaxDepth) return depth + 1;
    if (roll < 8) return depth;
    return depth > 2 ? depth - 3 : 0;
  }

 private:
  uint64_t state_ = 7;
};

std::vector<PocoUuid> CreateSections(EntityManager& manager) {
  std::vector<PocoUuid> ids;
  manager.BeginTransaction();
  for (int s = 0; s < kSections; ++s) {
    Section* section = manager.GetSectionService()->CreateSection(
        GetUserRootSectionGroupId(), StringImpl("Section " + std::to_string(s)),
        PerspectiveType::Tree, ids.empty() ? NullUuid() : ids.back());
    ids.emplace_back(section->GetId());
  }
  manager.Commit();
  return ids;
}

// Title, comment and a number besides the Created and Updated that every note gets.
void GiveValues(Note& note, int n) {
  note.SetTitle(StringImpl("Note " + std::to_string(n)));
  note.SetComment(StringImpl("A comment on note " + std::to_string(n)));
  note.GetAttributeValueMap().SetSystemValue(*DestroyingPtr<Value>(CreateNumberValue(n)),
                                             SystemAttribute::LegacyId);
}

bool BuildThroughLibrary(const std::string& file, const std::string& password, double& ms) {
  DestroyingPtr<EntityManager> manager = Open(file, password);
  if (!manager) return false;
  const std::vector<PocoUuid> sections = CreateSections(*manager);
  ErrorCode result = ErrorCode::Success;
  ms = MillisecondsOf([&] {
    manager->BeginTransaction();
    int n = 0;
    for (const PocoUuid& sectionId : sections) {
      DestroyingPtr<OutlineBuilder> builder(CreateOutlineBuilder(manager->GetOutline(sectionId)));
      Shape shape;
      std::vector<Note*> path;
      int depth = 0;
      for (int i = 0; i < kNotesPerSection; ++i, ++n) {
        depth = i == 0 ? 0 : shape.NextDepth(depth);
        if (depth > static_cast<int>(path.size())) depth = static_cast<int>(path.size());
        path.resize(depth);
        Note* note = depth == 0 ? builder->AddTopLevelNote() : builder->AddLastChild(path.back());
        GiveValues(*note, n);
        path.push_back(note);
      }
    }
    result = manager->Commit();
  });
  return result == ErrorCode::Success;
}

// The same rows the library writes: a note row and one value row per value.
bool BuildRaw(const std::string& file, double& ms) {
  {
    DestroyingPtr<EntityManager> manager = Open(file, "");
    if (!manager) return false;
    CreateSections(*manager);
  }
  std::unique_ptr<Poco::Data::Session> session = Testing::OpenPlainSession(file);
  const std::vector<std::string> sections =
      Testing::QueryColumn(*session, "SELECT id FROM section WHERE title LIKE 'Section %'");
  using Poco::Data::Keywords::use;
  const std::string title = UuidToStdString(GetSystemAttributeId(SystemAttribute::Title));
  const std::string comment = UuidToStdString(GetSystemAttributeId(SystemAttribute::Comment));
  const std::string created = UuidToStdString(GetSystemAttributeId(SystemAttribute::Created));
  const std::string updated = UuidToStdString(GetSystemAttributeId(SystemAttribute::Updated));
  const std::string legacy = UuidToStdString(GetSystemAttributeId(SystemAttribute::LegacyId));
  ms = MillisecondsOf([&] {
    Testing::Execute(*session, "BEGIN");
    std::string id, parent, section, attribute, text;
    Poco::UInt64 position = 0;
    double number = 0;
    Poco::Data::Statement note(*session);
    note << "INSERT INTO note (id, section_id, parent_id, position) VALUES (?, ?, "
            "nullif(?, ''), ?)",
        use(id), use(section), use(parent), use(position);
    Poco::Data::Statement textValue(*session);
    textValue << "INSERT INTO attribute_value (attribute_id, note_id, text_value) VALUES (?, ?, ?)",
        use(attribute), use(id), use(text);
    Poco::Data::Statement numberValue(*session);
    numberValue << "INSERT INTO attribute_value (attribute_id, note_id, number_value) VALUES "
                   "(?, ?, ?)",
        use(attribute), use(id), use(number);
    int n = 0;
    for (const std::string& sectionId : sections) {
      section = sectionId;
      Shape shape;
      std::vector<std::string> path;
      std::vector<Poco::UInt64> lastPosition(kMaxDepth + 1, 0);
      int depth = 0;
      for (int i = 0; i < kNotesPerSection; ++i, ++n) {
        depth = i == 0 ? 0 : shape.NextDepth(depth);
        if (depth > static_cast<int>(path.size())) depth = static_cast<int>(path.size());
        path.resize(depth);
        // A new parent starts its children's positions afresh.
        lastPosition[depth + 1] = 0;
        id = PocoUuid().ToStdString();
        parent = depth == 0 ? "" : path.back();
        position = lastPosition[depth] += 1024;
        note.execute();
        attribute = title, text = "Note " + std::to_string(n), textValue.execute();
        attribute = comment, text = "A comment on note " + std::to_string(n), textValue.execute();
        attribute = created, text = "2026-12-16 01:00:00", textValue.execute();
        attribute = updated, textValue.execute();
        attribute = legacy, number = n, numberValue.execute();
        path.push_back(id);
      }
    }
    Testing::Execute(*session, "COMMIT");
  });
  return true;
}

// In the child process: open, take the first section's outline and walk its tree, reading
// each note as the tree view shows it.
int MeasureOpening(const std::string& file, const std::string& password) {
  size_t shown = 0;
  bool opened = false;
  const double ms = MillisecondsOf([&] {
    DestroyingPtr<EntityManager> manager = Open(file, password);
    if (!manager) return;
    opened = true;
    DestroyingPtr<DestroyableList<Section*>> sections(
        manager->GetSectionRepository()->GetSectionsOfGroup(GetUserRootSectionGroupId()));
    if (!sections || sections->GetCount() == 0) return;
    const PocoUuid first(sections->Get(0)->GetId());
    manager->GetOutline(first);
    NoteRepository& notes = *manager->GetNoteRepository();
    DestroyingPtr<Enumerator<const TreeItem*>> items(notes.GetTreeItems(first, NullUuid()));
    while (items->MoveNext()) {
      if (notes.Find(items->GetCurrent()->GetId()) != nullptr) ++shown;
    }
  });
  // The peak of this process image: ru_maxrss would carry the builder's peak over the exec.
  double peakMb = 0;
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) peakMb = std::atof(line.c_str() + 6) / 1024.0;
  }
  std::printf("  open %-9s to the first outline (%zu notes) %8.1f ms  peak RSS %6.1f MB%s\n",
              password.empty() ? "plain" : "encrypted", shown, ms, peakMb,
              opened ? "" : "  (did not open)");
  return opened && shown == kNotesPerSection ? 0 : 1;
}

int RunChild(const char* self, const std::string& file, const std::string& password) {
  const pid_t child = fork();
  if (child == 0) {
    const std::string perSection = std::to_string(kNotesPerSection);
    execl(self, self, "--open", file.c_str(), password.c_str(), perSection.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--open") {
    kNotesPerSection = std::atoi(argv[4]);
    return MeasureOpening(argv[2], argv[3]);
  }
  if (argc == 2) kNotesPerSection = std::max(1, std::atoi(argv[1]) / kSections);
  setvbuf(stdout, nullptr, _IONBF, 0);
  Testing::TemporaryFolder folder;
  const std::string plain = folder.File("plain.knb");
  const std::string encrypted = folder.File("encrypted.knb");
  const std::string raw = folder.File("raw.knb");
  std::printf("%d notes in %d sections, up to %d deep, 5 values each, one commit\n",
              kSections * kNotesPerSection, kSections, kMaxDepth);
  double rawMs = 0;
  double libraryMs = 0;
  if (!BuildRaw(raw, rawMs)) return 1;
  std::printf("  raw SQLite rows            %9.1f ms\n", rawMs);
  if (!BuildThroughLibrary(plain, "", libraryMs)) return 1;
  std::printf("  library, plain             %9.1f ms  %5.2fx raw (aim: at most 2x)\n", libraryMs,
              libraryMs / rawMs);
  if (!BuildThroughLibrary(encrypted, kPassword, libraryMs)) return 1;
  std::printf("  library, encrypted         %9.1f ms  %5.2fx raw\n", libraryMs, libraryMs / rawMs);
  std::printf("opening (aim: under 300 ms and 200 MB)\n");
  int failed = RunChild(argv[0], plain, "");
  failed |= RunChild(argv[0], encrypted, kPassword);
  return failed;
}
