// Prints how long the notebook of the library's own benchmark (100,000 notes in 20 sections,
// trees up to 8 deep, a title and a comment besides the dates) takes to open as the library's
// benchmark measures an opening: up to the first section's outline with its tree walked and
// every note read as the tree view shows it. The library's own road (the entity manager factory
// over the file) runs next to the program's (OpenNotebookSession: the file checks, the
// connection, the upgrade checks, the session with its services, the read-only decision and the
// start section), each five times, alternating; the medians are compared and the program may
// add at most 10 %. The bare openings, without the walk, are printed as well. An argument sets
// another number of notes.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "api/core_values.h"
#include "api/entity_manager_factory.h"
#include "api/note.h"
#include "api/note_repository.h"
#include "api/object_deleter.h"
#include "api/outline.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/tree_item.h"
#include "base/program_registry.h"
#include "commands/commands_registration.h"
#include "commands/notebook_open.h"
#include "interop/auto_uuid.h"
#include "interop/core_strings.h"
#include "sessions/bench/tree_shape.h"
#include "sessions/core_session.h"
#include "sessions/notebook_session.h"
#include "sessions/open_core_sessions.h"
#include "sessions/sessions_registration.h"

namespace {

constexpr int kDefaultNotes = 100000;
constexpr int kSections = 20;
constexpr int kRounds = 5;
constexpr double kAllowedOverhead = 1.10;

double Milliseconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// The section's tree as the tree view reads it: every item, each note found.
size_t WalkOutline(KestrinCore::EntityManager& manager, const KestrinCore::Uuid& sectionId) {
  manager.GetOutline(sectionId);
  KestrinCore::NoteRepository& notes = *manager.GetNoteRepository();
  const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<const KestrinCore::TreeItem*>> items(
      notes.GetTreeItems(sectionId, *GetNullUuid()));
  size_t shown = 0;
  while (items->MoveNext()) {
    if (notes.Find(items->GetCurrent()->GetId()) != nullptr) ++shown;
  }
  return shown;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  using namespace Kestrin;
  QCoreApplication application(argc, argv);
  const int notes = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultNotes;
  QTemporaryDir folder;
  const QString file = folder.filePath(QStringLiteral("Large.knb"));

  const double building = Milliseconds([&] {
    FallibleEntityManagerPtr made = OpenEntityManager(file);
    KestrinCore::DestroyingPtr<KestrinCore::EntityManager> manager(made->GetValue());
    manager->BeginTransaction();
    for (int s = 0; s < kSections; ++s) {
      KestrinCore::Section* section =
          CreateSection(*manager, GetUserRootSectionGroupId(), QStringLiteral("Section %1").arg(s),
                        KestrinCore::PerspectiveType::Tree, *GetNullUuid());
      KestrinCore::Outline* outline = manager->GetOutline(section->GetId());
      OutlineBuilderPtr builder = CreateOutlineBuilder(*outline);
      const int count = notes / kSections + (s < notes % kSections ? 1 : 0);
      BenchTreeShape shape;
      std::vector<KestrinCore::Note*> path;
      for (int n = 0; n < count; ++n) {
        const int depth = n == 0 ? 0
                                 : std::min<int>(shape.NextDepth(static_cast<int>(path.size()) - 1),
                                                 static_cast<int>(path.size()));
        path.resize(static_cast<size_t>(depth));
        KestrinCore::Note* note =
            builder->AddLastChild(depth == 0 ? outline->GetRoot() : path.back());
        note->SetTitle(*ToCoreString(QStringLiteral("Note %1").arg(n)));
        note->SetComment(*ToCoreString(QStringLiteral("A comment on note %1").arg(n)));
        path.push_back(note);
      }
    }
    if (manager->Commit() != KestrinCore::ErrorCode::Success) std::abort();
  });
  std::printf("built %d notes in %d sections: %.0f ms\n", notes, kSections, building);

  ProgramRegistry registry;
  RegisterSessions(registry);
  RegisterCommands(registry);
  registry.RunStartUp();

  // The road settles the start section itself and a window then shows that section's view, so
  // its side opens the outline of that section without asking for it a second time. The file
  // does not change between rounds, so the section is the same every time.
  AutoUuid startSection;
  {
    FallibleEntityManagerPtr opened = OpenEntityManager(file);
    KestrinCore::DestroyingPtr<KestrinCore::EntityManager> manager(opened->GetValue());
    startSection = GetStartSectionId(*manager, *GetNullUuid());
  }

  std::vector<double> library;
  std::vector<double> program;
  std::vector<double> bareLibrary;
  std::vector<double> bareProgram;
  size_t libraryShown = 0;
  size_t programShown = 0;
  for (int round = 0; round < kRounds; ++round) {
    double bare = 0;
    library.push_back(Milliseconds([&] {
      const auto start = std::chrono::steady_clock::now();
      FallibleEntityManagerPtr opened = OpenEntityManager(file);
      KestrinCore::DestroyingPtr<KestrinCore::EntityManager> manager(opened->GetValue());
      const AutoUuid first = GetStartSectionId(*manager, *GetNullUuid());
      bare = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                 .count();
      libraryShown = WalkOutline(*manager, first.Get());
    }));
    bareLibrary.push_back(bare);
    program.push_back(Milliseconds([&] {
      const auto start = std::chrono::steady_clock::now();
      if (!OpenNotebookSession(file, true)) std::abort();
      bare = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                 .count();
      CoreSession* session = GetOpenCoreSessions()->GetAt(0);
      programShown = WalkOutline(*session->GetEntityManager(), startSection.Get());
      GetOpenCoreSessions()->Close(session->GetId());
    }));
    bareProgram.push_back(bare);
  }
  registry.RunShutDown();

  const double libraryMs = Median(library);
  const double programMs = Median(program);
  std::printf(
      "bare openings, without the walk (medians): library %.2f ms, OpenNotebookSession "
      "%.2f ms (%.2fx)\n",
      Median(bareLibrary), Median(bareProgram), Median(bareProgram) / Median(bareLibrary));
  std::printf("library's opening to the first outline, %zu notes read (median of %d): %.1f ms\n",
              libraryShown, kRounds, libraryMs);
  std::printf(
      "OpenNotebookSession to the same outline, %zu notes read (median of %d, closing "
      "included): %.1f ms (%.2fx)\n",
      programShown, kRounds, programMs, programMs / libraryMs);
  const bool met =
      libraryShown > 0 && programShown == libraryShown && programMs <= libraryMs * kAllowedOverhead;
  std::printf("within %.0f %% of the library's opening: %s\n", (kAllowedOverhead - 1) * 100,
              met ? "yes" : "NO");
  return met ? 0 : 1;
}
