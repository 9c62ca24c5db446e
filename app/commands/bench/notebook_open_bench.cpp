// Prints how long a notebook of 100,000 notes in 20 sections takes to open up to its start
// section's outline: the library's own opening (the entity manager factory over the file) next
// to the program's road (OpenNotebookSession: the file checks, the connection, the upgrade
// checks, the session with its services, the read-only decision and the start section). Each is
// measured five times, alternating, and the medians are compared: the program may add at most
// 10 %. An argument sets another number of notes.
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
#include "api/object_deleter.h"
#include "api/outline.h"
#include "api/section.h"
#include "api/section_group.h"
#include "base/program_registry.h"
#include "bridge/auto_uuid.h"
#include "bridge/core_strings.h"
#include "commands/commands_registration.h"
#include "commands/notebook_open.h"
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
      // Trees of ten: one top-level note with nine children.
      KestrinCore::Note* parent = nullptr;
      for (int n = 0; n < count; ++n) {
        if (n % 10 == 0) {
          parent = builder->AddLastChild(outline->GetRoot());
        } else {
          builder->AddLastChild(parent);
        }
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
  for (int round = 0; round < kRounds; ++round) {
    library.push_back(Milliseconds([&] {
      FallibleEntityManagerPtr opened = OpenEntityManager(file);
      KestrinCore::DestroyingPtr<KestrinCore::EntityManager> manager(opened->GetValue());
      manager->GetOutline(GetStartSectionId(*manager, *GetNullUuid()).Get());
    }));
    program.push_back(Milliseconds([&] {
      if (!OpenNotebookSession(file, true)) std::abort();
      CoreSession* session = GetOpenCoreSessions()->GetAt(0);
      session->GetEntityManager()->GetOutline(startSection.Get());
      GetOpenCoreSessions()->Close(session->GetId());
    }));
  }
  registry.RunShutDown();

  const double libraryMs = Median(library);
  const double programMs = Median(program);
  std::printf("library's opening (median of %d): %.1f ms\n", kRounds, libraryMs);
  std::printf("OpenNotebookSession (median of %d, closing included): %.1f ms (%.2fx)\n", kRounds,
              programMs, programMs / libraryMs);
  const bool met = programMs <= libraryMs * kAllowedOverhead;
  std::printf("within %.0f %% of the library's opening: %s\n", (kAllowedOverhead - 1) * 100,
              met ? "yes" : "NO");
  return met ? 0 : 1;
}
