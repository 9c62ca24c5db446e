// Prints what pasting and deleting many notes cost: 1,000 notes copied from another notebook
// into a section the way a paste does (goal below 2 s) and 10,000
// notes moved to the Trash as one deletion (goal below 3 s). Arguments: other counts.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "api/core_values.h"
#include "api/entity_manager.h"
#include "api/fallible.h"
#include "api/import_service.h"
#include "api/note.h"
#include "api/note_destination.h"
#include "api/note_repository.h"
#include "api/object_deleter.h"
#include "api/outline.h"
#include "api/outline_service.h"
#include "api/section.h"
#include "interop/auto_uuid.h"
#include "interop/core_list.h"
#include "interop/core_strings.h"
#include "panes/notes_paste.h"
#include "sessions/core_lookups.h"
#include "sessions/notebook_opening.h"
#include "sessions/scoped_transaction.h"

namespace {

using Clock = std::chrono::steady_clock;
using Manager = KestrinCore::DestroyingPtr<KestrinCore::EntityManager>;

// Ends the process when the notebook cannot be opened, so callers use the result without a null
// check. The returned pointer owns the manager, separately from the Fallible it came in.
Manager Open(const QString& file) {
  Kestrin::FallibleEntityManagerPtr made = Kestrin::OpenEntityManager(file);
  if (!made || !made->IsValid()) {
    std::fprintf(stderr, "cannot open %s\n", qPrintable(file));
    std::exit(1);
  }
  return Manager(made->GetValue());
}

// A section of count top-level notes; their ids in order.
std::vector<Kestrin::AutoUuid> Fill(KestrinCore::EntityManager& manager, const QString& title,
                                    int count, Kestrin::AutoUuid& sectionId) {
  // Runs in a transaction of its own and commits before returning, so the caller can begin another
  // one and time it without the cost of making the notes.
  manager.BeginTransaction();
  KestrinCore::Section* section =
      Kestrin::CreateSection(manager, GetUserRootSectionGroupId(), title,
                             KestrinCore::PerspectiveType::Tree, *GetNullUuid());
  // The id is handed out through the parameter because the return value is taken by the note ids.
  sectionId = Kestrin::AutoUuid(section->GetId());
  KestrinCore::Outline* outline = manager.GetOutline(sectionId.Get());
  Kestrin::OutlineBuilderPtr builder = Kestrin::CreateOutlineBuilder(*outline);
  std::vector<Kestrin::AutoUuid> ids;
  // A count of 0 skips the loop and leaves an empty section, which is how the target of the paste
  // is made.
  for (int i = 0; i < count; ++i) {
    // Each note goes in as the last child of the root, so the order of the ids equals the order of
    // the notes in the section.
    KestrinCore::Note* note =
        builder->AddLastChild(outline->GetRoot(), Kestrin::GetDefaultNoteTemplateId());
    note->SetTitle(*Kestrin::ToCoreString(QStringLiteral("Note %1").arg(i)));
    ids.emplace_back(note->GetId());
  }
  Kestrin::CommitOrThrow(&manager);
  return ids;
}

std::unique_ptr<Kestrin::CoreList<KestrinCore::Uuid>> ToList(
    const std::vector<Kestrin::AutoUuid>& ids) {
  auto list = std::make_unique<Kestrin::CoreList<KestrinCore::Uuid>>();
  // The list gets a clone of each id, so the vector keeps its own and can be used afterwards.
  for (const Kestrin::AutoUuid& id : ids) list->Add(Kestrin::CloneUuid(id.Get()));
  return list;
}

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const int pasted = argc > 1 ? std::atoi(argv[1]) : 1000;
  const int deleted = argc > 2 ? std::atoi(argv[2]) : 10000;
  // Declared before both managers and so destroyed after them, when the notebooks in it are
  // closed.
  QTemporaryDir folder;

  Manager source = Open(folder.filePath(QStringLiteral("Source.knb")));
  Manager target = Open(folder.filePath(QStringLiteral("Target.knb")));
  Kestrin::AutoUuid sourceSection;
  Kestrin::AutoUuid targetSection;
  const std::vector<Kestrin::AutoUuid> copied =
      Fill(*source, QStringLiteral("Copied"), pasted, sourceSection);
  // Only the section id matters here; the returned vector is empty.
  Fill(*target, QStringLiteral("Pasted"), 0, targetSection);

  // Started before the transaction and read after the commit, so writing the changes to the file
  // counts as part of the paste.
  Clock::time_point start = Clock::now();
  target->BeginTransaction();
  KestrinCore::Outline* outline = target->GetOutline(targetSection.Get());
  KestrinCore::ErrorCode error = KestrinCore::Success;
  const std::vector<Kestrin::AutoUuid> copies =
      Kestrin::ImportNotesInOrder(*target, *source, sourceSection.Get(), copied, outline->GetRoot(),
                                  KestrinCore::NoteDestination::LastChild, false, error);
  target->Commit();
  std::printf("paste of %d notes from another notebook: %.3f s (goal below 2 s), %zu copies\n",
              pasted, Seconds(start), copies.size());
  // Shows the first result at once, before the long untimed filling of the next section.
  std::fflush(stdout);

  Kestrin::AutoUuid trashSection;
  const std::vector<Kestrin::AutoUuid> doomed =
      Fill(*target, QStringLiteral("Doomed"), deleted, trashSection);
  // Restarted here so that making the doomed notes stays out of the figure for deleting them.
  start = Clock::now();
  target->BeginTransaction();
  KestrinCore::Outline* trash = target->GetOutline(GetDeletedNotesSectionId());
  // One call moves the whole list inside one transaction. The temporary list lives until this
  // statement ends, and cloning the ids into it is included in the time.
  target->GetOutlineService()->MoveNotes(*ToList(doomed), trash->GetRoot(),
                                         KestrinCore::NoteDestination::LastChild);
  target->Commit();
  std::printf("deletion of %d notes to the Trash: %.3f s (goal below 3 s)\n", deleted,
              Seconds(start));
  std::fflush(stdout);
  return 0;
}
