// The exported note functions. No exception leaves them.
#include "api/note.h"
#include "api/outline.h"
#include "base/boundary_guard.h"
#include "base/implementation_of.h"
#include "base/string_impl.h"
#include "notes/default_note_templates.h"
#include "notes/file_uri.h"
#include "notes/note_impl.h"
#include "notes/outline_impl.h"
#include "schema/built_in_tables.h"

using namespace KestrinCore;

extern "C" {

Note* CreateNote(Outline* outline, const Uuid& parentId) {
  return Guard("CreateNote", nullptr,
               [&]() -> Note* { return new NoteImpl(PocoUuid(), outline, parentId); });
}

Note* CreateNoteWithId(const Uuid& id, Outline* outline, const Uuid& parentId) {
  return Guard("CreateNoteWithId", nullptr,
               [&]() -> Note* { return new NoteImpl(id, outline, parentId); });
}

Note* CreateNoteForTest(const String& title) {
  return Guard("CreateNoteForTest", nullptr, [&]() -> Note* {
    auto* note = new NoteImpl(PocoUuid(), nullptr, NullUuid());
    if (!title.IsEmpty()) note->SetTitle(title);
    return note;
  });
}

Note* CreateRootNote(Outline* outline) {
  return Guard("CreateRootNote", nullptr, [&]() -> Note* { return new RootNoteImpl(outline); });
}

const Uuid& GetSystemTemplateId(int32_t index) { return KestrinCore::GetSystemTemplateId(index); }

bool IsProtectedTemplateId(const Uuid& id) {
  if (id.IsNull()) return false;
  for (int32_t index = 0; index < BuiltInTables::SystemTemplateCount; ++index) {
    if (PocoValueOf(id) == PocoValueOf(KestrinCore::GetSystemTemplateId(index))) return true;
  }
  return false;
}

bool IsSystemTemplateId(const Uuid& id) { return IsProtectedTemplateId(id); }

String* CreateUriFromPath(const String& path) {
  return Guard("CreateUriFromPath", nullptr,
               [&]() -> String* { return new StringImpl(CreateUriFromPathText(path.c_str())); });
}
void CreateMissingDefaultNoteTemplates(Outline* outline) {
  Guard("CreateMissingDefaultNoteTemplates", [&] {
    if (outline == nullptr) return;
    KestrinCore::CreateMissingDefaultNoteTemplates(
        ImplementationOf<OutlineImpl>(outline, "outline"));
  });
}

void AddMissingDefaultNoteTemplateValues(Outline* outline) {
  Guard("AddMissingDefaultNoteTemplateValues", [&] {
    if (outline == nullptr) return;
    KestrinCore::AddMissingDefaultNoteTemplateValues(
        ImplementationOf<OutlineImpl>(outline, "outline"));
  });
}
}
