// Test support for the program's tests: a notebook made before the program opens it, and the
// first main window of the program's start.
#pragma once

#include <QString>
#include <QStringList>

#include "api/core_values.h"
#include "api/note_repository.h"
#include "api/object_deleter.h"
#include "api/outline.h"
#include "api/outline_builder.h"
#include "api/section.h"
#include "commands/main_form_collection.h"
#include "interop/core_strings.h"
#include "mainwindow/main_window.h"
#include "mainwindow/shared_main.h"
#include "mainwindow/shared_main_test_support.h"
#include "sessions/core_lookups.h"
#include "sessions/note_facade.h"
#include "sessions/notebook_opening.h"
#include "sessions/scoped_transaction.h"

namespace Kestrin {

// A notebook with the tree section "Tasks"; with a title, one note of it there, with the tags and,
// when one is given (0 to 15), the background colour code.
inline void MakeTasksNotebook(const QString& file, const QString& noteTitle = QString(),
                              const QStringList& tags = {}, int colorCode = -1) {
  FallibleEntityManagerPtr made = OpenEntityManager(file);
  if (!made || !made->IsValid()) return;
  KestrinCore::EntityManager& manager = *made->GetValue();
  KestrinCore::Section* section =
      CreateSection(manager, GetUserRootSectionGroupId(), QStringLiteral("Tasks"),
                    KestrinCore::PerspectiveType::Tree, *GetNullUuid());
  if (!noteTitle.isEmpty()) {
    KestrinCore::Outline* outline = manager.GetOutline(section->GetId());
    OutlineBuilderPtr builder = CreateOutlineBuilder(*outline);
    KestrinCore::Note* note = builder->AddLastChild(outline->GetRoot(), GetDefaultNoteTemplateId());
    note->SetTitle(*ToCoreString(noteTitle));
    const NoteFacade facade(note, &manager);
    if (!tags.isEmpty()) facade.AddTags(tags);
    if (colorCode >= 0) facade.SetBackgroundColorCode(colorCode);
  }
  Kestrin::FlushOrThrow(&manager);
}

// The first note of the notebook with the title; an empty facade when there is none.
inline NoteFacade FindNoteTitled(KestrinCore::EntityManager& manager, const QString& title) {
  const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<KestrinCore::Note*>> notes(
      manager.GetNoteRepository()->GetAllNotes());
  while (notes->MoveNext()) {
    const NoteFacade note(notes->GetCurrent(), &manager);
    if (note.GetTitle() == title) return note;
  }
  return NoteFacade(nullptr, &manager);
}

// The start's first main window, shown; null unless it is the only one.
inline TMain* StartFirstMainWindow() {
  ProgramSharedMain()->FormCreate();
  MainFormCollection* windows = GetMainFormCollection();
  if (windows == nullptr || windows->GetCount() != 1) return nullptr;
  auto* window = MainWindowOf(windows->GetAll()[0].Get());
  if (window != nullptr) window->show();
  return window;
}

}  // namespace Kestrin
