// What undo of a big step costs next to the step: notes added in one action as an import adds
// them (a note, its title and its index row), then the action undone and redone, each timed
// with the ratio to the import. The note count is the first argument (default 10,000).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "api/index_service.h"
#include "api/note.h"
#include "api/outline.h"
#include "api/revision_service.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "base/test_support_database.h"
#include "base/user_impl.h"
#include "entity_manager/test_support_notebooks.h"

using namespace KestrinCore;

namespace {

// An undo may take this many times as long as the work it takes back.
constexpr double kAim = 2.0;

double SecondsOf(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int notes = argc > 1 ? std::atoi(argv[1]) : 10000;
  Testing::TemporaryFolder folder;
  DestroyingPtr<EntityManager> manager = Testing::OpenNotebook(folder.File("undo.knb"));
  if (!manager) return 1;
  Testing::InsertSectionRows(Testing::SessionOf(*manager), Testing::kSection);
  RevisionService* revisions = manager->GetRevisionService();
  revisions->StartRecording();
  const IndexOptions everything;
  const double import = SecondsOf([&] {
    manager->BeginTransaction();
    revisions->BeginRevision();
    Outline* outline = manager->GetOutline(PocoUuid(Testing::kSection));
    for (int n = 0; n < notes; ++n) {
      Note* note = outline->AddTopLevelNote();
      note->SetTitle(StringImpl("Imported note " + std::to_string(n)));
      if (manager->Flush() != ErrorCode::Success) std::exit(1);
      manager->GetIndexService()->IndexNote(note, &everything);
    }
    revisions->EndRevision(StringImpl("Bench.Import"), StringImpl(""), SystemUser());
    if (manager->Commit() != ErrorCode::Success) std::exit(1);
  });
  const auto step = [&](bool undo) {
    return SecondsOf([&] {
      manager->BeginTransaction();
      if (!(undo ? revisions->Undo() : revisions->Redo())) std::exit(1);
      if (manager->Commit() != ErrorCode::Success) std::exit(1);
    });
  };
  const double undo = step(true);
  const double redo = step(false);
  std::printf("%d notes added in one action   %8.2f s\n", notes, import);
  std::printf("undo                          %8.2f s  %5.2fx the import (aim: at most %.0fx)\n",
              undo, undo / import, kAim);
  std::printf("redo                          %8.2f s  %5.2fx the import (aim: at most %.0fx)\n",
              redo, redo / import, kAim);
  return 0;
}
