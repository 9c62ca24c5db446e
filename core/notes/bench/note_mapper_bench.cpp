// Speed of the note mapper on a plain notebook file: writing new notes with their values,
// loading them again, sorting a large sibling group by title and crowding one place.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "notes/test_support_notes.h"
#include "schema/system_attributes.h"

using namespace KestrinCore;

namespace {

constexpr int kNotes = 2000;
constexpr int kCrowded = 200;

template <class Work>
void Measure(const char* label, int count, Work work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  const std::chrono::duration<double, std::milli> elapsed =
      std::chrono::steady_clock::now() - start;
  std::printf("%-44s %9.1f ms  %8.3f ms per note\n", label, elapsed.count(),
              elapsed.count() / count);
}

}  // namespace

int main() {
  Testing::NotebookFixture fixture;
  std::vector<PocoUuid> ids;
  Measure("commit of new notes with 4 values", kNotes, [&] {
    for (int i = 0; i < kNotes; ++i) {
      // Far beyond every sibling: each note lands 1024 above the one written before it.
      NoteImpl* note = fixture.AddNote(fixture.sectionId, NullUuid(), uint64_t{1} << 40);
      note->SetTitle(StringImpl("Note " + std::to_string((i * 7919) % kNotes)));
      note->SetComment(StringImpl("A comment"));
      ids.emplace_back(note->GetId());
    }
    fixture.Commit();
  });
  fixture.Reopen();
  Measure("load of every note by id", kNotes, [&] {
    for (const PocoUuid& id : ids) fixture.Mapper().Find(id);
  });
  Measure("sort of one sibling group by title", kNotes, [&] {
    Testing::Execute(fixture.Session(), "BEGIN");
    fixture.Mapper().SortChildrenByTitle(fixture.sectionId, NullUuid());
    Testing::Execute(fixture.Session(), "COMMIT");
  });
  Measure("new notes before the first, one commit each", kCrowded, [&] {
    for (int i = 0; i < kCrowded; ++i) {
      const uint64_t first = fixture.Mapper().GetMinChildPosition(NullUuid(), fixture.sectionId);
      fixture.AddNote(fixture.sectionId, NullUuid(), first);
      fixture.Commit();
    }
  });
  return 0;
}
