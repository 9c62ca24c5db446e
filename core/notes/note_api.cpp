// The exported note functions. No exception leaves them.
#include "api/note.h"
#include "schema/built_in_tables.h"
#include "notes/file_uri.h"
#include "notes/note_impl.h"
#include "base/string_impl.h"

using namespace KestrinCore;

extern "C" {

Note* CreateNote(Outline* outline, const Uuid& parentId) {
  try {
    return new NoteImpl(PocoUuid(), outline, parentId);
  } catch (...) {
    return nullptr;
  }
}

Note* CreateNoteWithId(const Uuid& id, Outline* outline, const Uuid& parentId) {
  try {
    return new NoteImpl(id, outline, parentId);
  } catch (...) {
    return nullptr;
  }
}

Note* CreateNoteForTest(const String& title) {
  try {
    auto* note = new NoteImpl(PocoUuid(), nullptr, NullUuid());
    if (!title.IsEmpty()) note->SetTitle(title);
    return note;
  } catch (...) {
    return nullptr;
  }
}

Note* CreateRootNote(Outline* outline) {
  try {
    return new RootNoteImpl(outline);
  } catch (...) {
    return nullptr;
  }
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
  try {
    return new StringImpl(CreateUriFromPathText(path.c_str()));
  } catch (...) {
    return nullptr;
  }
}
}
