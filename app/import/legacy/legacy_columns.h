// The columns a topic brings into its section: shown in the section's default perspective and
// recorded, with their width and visibility, in the view's perspective state.
#pragma once

#include "api/uuid.h"
#include "interop/auto_uuid.h"
#include "sessions/core_session.h"
#include "sessions/perspective_session.h"
#include "sessions/view_session.h"

namespace Kestrin {

class LegacySectionColumns {
 public:
  // Borrowed. The view's perspective is the one the view session names, else the section's
  // default perspective.
  LegacySectionColumns(CoreSession* session, const KestrinCore::Uuid& sectionId,
                       ViewSession* viewSession);

  void ShowInDefaultPerspective(const KestrinCore::Uuid& attributeId);
  void AddColumn(const ColumnSession& column);

 private:
  CoreSession* session_;
  AutoUuid sectionId_;
  AutoUuid perspectiveId_;
};

}  // namespace Kestrin
