// Makes the notebook the program's outline benchmark opens: one section of 100,000 notes, 20
// top-level notes with 10 children each, 10 below each of those and the rest spread evenly on
// the fourth level. With a password the file is encrypted, and the time the program's opening
// spends on the key (a connection opened with the password against one opened plain) is printed.
//
//     large_outline_notebook FILE [PASSWORD] [NOTES]
#include <QCoreApplication>
#include <QFile>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "api/connection.h"
#include "api/core_values.h"
#include "api/entity_manager.h"
#include "api/entity_manager_factory.h"
#include "api/fallible.h"
#include "api/note.h"
#include "api/object_deleter.h"
#include "api/outline.h"
#include "api/outline_builder.h"
#include "api/section.h"
#include "api/section_service.h"
#include "interop/core_strings.h"
#include "sessions/core_lookups.h"
#include "sessions/notebook_opening.h"

namespace {

using namespace Kestrin;
using KestrinCore::DestroyingPtr;

constexpr int kDefaultNotes = 100000;
// At full size the upper three levels hold 20 + 20 * 10 + 200 * 10 = 2,220 notes. Of the default
// 100,000 that leaves 97,780 for the fourth level.
constexpr int kTopLevel = 20;
constexpr int kChildren = 10;
constexpr int kGrandchildren = 10;

// Uses the steady clock, so a change of the system time during the work cannot distort the result.
double Milliseconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

DestroyingPtr<KestrinCore::Fallible<KestrinCore::Connection>> Connect(const QString& file,
                                                                      const QString& password) {
  return DestroyingPtr<KestrinCore::Fallible<KestrinCore::Connection>>(
      CreateDatabaseFileConnection(ToCoreString(file).get(), ToCoreString(password).get()));
}

// Everything is made in one transaction that is committed at the end. Titles are numbered in order
// of creation, depth first for the upper levels: "Note 1" is a top-level note, "Note 2" its first
// child, "Note 3" to "Note 12" that child's children.
void Build(KestrinCore::EntityManager& manager, int notes) {
  manager.BeginTransaction();
  KestrinCore::Section* section = manager.GetSectionService()->CreateSection(
      GetUserRootSectionGroupId(), *ToCoreString(QStringLiteral("Section 1")),
      KestrinCore::PerspectiveType::Tree, *GetNullUuid());
  DestroyingPtr<KestrinCore::OutlineBuilder> builder(
      CreateOutlineBuilder(manager.GetOutline(section->GetId())));
  int made = 0;
  // A null parent means a top-level note. made is raised here and nowhere else, so the loops can
  // stop on it at exactly the requested number, even halfway through a branch.
  const auto add = [&](KestrinCore::Note* parent) {
    KestrinCore::Note* note = parent ? builder->AddLastChild(parent) : builder->AddTopLevelNote();
    note->SetTitle(*ToCoreString(QStringLiteral("Note %1").arg(++made)));
    return note;
  };
  std::vector<KestrinCore::Note*> third;
  for (int a = 0; a < kTopLevel && made < notes; ++a) {
    KestrinCore::Note* top = add(nullptr);
    for (int b = 0; b < kChildren && made < notes; ++b) {
      KestrinCore::Note* child = add(top);
      for (int c = 0; c < kGrandchildren && made < notes; ++c) third.push_back(add(child));
    }
  }
  // Goes round the third level, one note per turn, so the parents' child counts differ by at most
  // one: 97,780 notes over 2,000 parents give the first 1,780 of them 49 and the others 48. The
  // empty check keeps the modulo from dividing by zero.
  for (std::size_t i = 0; made < notes && !third.empty(); ++i) add(third[i % third.size()]);
  if (manager.Commit() != KestrinCore::ErrorCode::Success) std::abort();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FILE [PASSWORD] [NOTES]\n", argv[0]);
    return 2;
  }
  const QString file = QString::fromLocal8Bit(argv[1]);
  const QString password = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
  // atoi gives 0 for text that is not a number, which becomes 1 note.
  const int notes = argc > 3 ? std::max(1, std::atoi(argv[3])) : kDefaultNotes;
  // Whatever was at this path is deleted without asking, so that the build starts from a new file.
  QFile::remove(file);
  // The time covers connecting, creating the manager, building and committing. It also covers
  // closing, since the locals are destroyed inside the lambda, the manager before the connection
  // it works on.
  const double building = Milliseconds([&] {
    DestroyingPtr<KestrinCore::Fallible<KestrinCore::Connection>> connection =
        Connect(file, password);
    if (!connection || !connection->IsValid()) std::abort();
    DestroyingPtr<KestrinCore::Fallible<KestrinCore::EntityManager>> made(
        GetEntityManagerFactory()->Create(connection->GetValue(), kProgramEntityManagerProfile));
    if (!made || !made->IsValid()) std::abort();
    DestroyingPtr<KestrinCore::EntityManager> manager(made->GetValue());
    Build(*manager, notes);
  });
  std::printf("built %d notes%s in %.0f ms\n", notes, password.isEmpty() ? "" : " encrypted",
              building);
  if (!password.isEmpty()) {
    // The plain opening of a file of the same kind: what the key adds is the difference.
    const QString plain = file + QStringLiteral(".plain");
    { DestroyingPtr<KestrinCore::Fallible<KestrinCore::Connection>> made = Connect(plain, {}); }
    double keyed = 0;
    double bare = 0;
    constexpr int kRounds = 3;
    for (int round = 0; round < kRounds; ++round) {
      // The connection is a temporary that dies at the end of the statement, so opening and
      // closing are both timed, here and for the plain file. Taking turns spreads a slow moment of
      // the machine over both sums. With sums of 330 and 30 ms the printed figure is (330 - 30) /
      // 3 = 100 ms.
      keyed += Milliseconds([&] { Connect(file, password); });
      bare += Milliseconds([&] { Connect(plain, {}); });
    }
    QFile::remove(plain);
    std::printf("key derivation: %.0f ms\n", (keyed - bare) / kRounds);
  }
  return 0;
}
