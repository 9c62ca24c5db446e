#include "sessions/view.h"

#include "api/core_values.h"
#include "api/uuid.h"

namespace Kestrin {
namespace {

ViewFrameFactory& FrameFactory() {
  static ViewFrameFactory factory;
  return factory;
}

}  // namespace

const KestrinCore::Uuid& ViewFrameCore::GetShownNoteId() { return *GetNullUuid(); }

void SetViewFrameFactory(ViewFrameFactory factory) { FrameFactory() = std::move(factory); }

const ViewFrameFactory& GetViewFrameFactory() { return FrameFactory(); }

}  // namespace Kestrin
