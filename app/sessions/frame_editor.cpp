/*
 * Answers with the null id for frames that don't override it.
 */
#include "sessions/frame_editor.h"

#include "api/core_values.h"
#include "api/uuid.h"

namespace Kestrin {

const KestrinCore::Uuid& FrameEditor::GetShownNoteId() { return *GetNullUuid(); }

}  // namespace Kestrin
