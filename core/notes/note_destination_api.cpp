// The exported tests of note destinations and the outline builder's creators. No exception
// leaves them.
#include "api/note_destination.h"
#include "api/outline_builder.h"
#include "base/boundary_guard.h"
#include "base/exceptions.h"
#include "notes/outline_builder_impl.h"

using namespace KestrinCore;

extern "C" {

bool IsChildNoteDestination(NoteDestination destination) {
  return Guard("IsChildNoteDestination", false, [&] {
    return destination == NoteDestination::FirstChild || destination == NoteDestination::LastChild;
  });
}

bool IsSiblingNoteDestination(NoteDestination destination) {
  return Guard("IsSiblingNoteDestination", false, [&] {
    return destination == NoteDestination::Before || destination == NoteDestination::After;
  });
}

int32_t NoteDestinationLevelAdjustment(NoteDestination destination) {
  return Guard("NoteDestinationLevelAdjustment", 0,
               [&] { return IsChildNoteDestination(destination) ? 1 : 0; });
}

OutlineBuilder* CreateOutlineBuilder(Outline* outline) {
  return CreateOutlineBuilderWithDefaultTemplate(outline, NullUuid());
}

OutlineBuilder* CreateOutlineBuilderWithDefaultTemplate(Outline* outline, const Uuid& templateId) {
  return Guard("CreateOutlineBuilderWithDefaultTemplate", nullptr, [&]() -> OutlineBuilder* {
    if (outline == nullptr) throw InvalidArgumentException();
    return new OutlineBuilderImpl(outline, templateId);
  });
}
}
