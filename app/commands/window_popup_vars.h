// What a context menu of a main window hands to the command it runs: the object the menu was
// opened on. One per main window. The attribute and perspective ids are taken once: taking
// resets them, so a stale id never reaches a later command.
#pragma once

#include <QString>
#include <utility>
#include <vector>

#include "interop/auto_uuid.h"

namespace Kestrin {

class WindowPopupVars {
 public:
  void SetTagId(const KestrinCore::Uuid& id) { tagIds = {AutoUuid(id)}; }
  void SetTagIds(std::vector<AutoUuid> ids) { tagIds = std::move(ids); }
  void SetAttachmentId(const KestrinCore::Uuid& id) { attachmentId = id; }
  void SetAttributeId(const KestrinCore::Uuid& id) { attributeId = id; }
  AutoUuid TakeAttributeId() { return std::exchange(attributeId, AutoUuid()); }
  // The tag number of the tool-bar item the menu was opened on.
  void SetIndex(int value) { index = value; }
  void SetPerspectiveId(const KestrinCore::Uuid& id) { perspectiveId = id; }
  AutoUuid TakePerspectiveId() { return std::exchange(perspectiveId, AutoUuid()); }
  void SetText(const QString& value) { text = value; }

  std::vector<AutoUuid> tagIds;
  AutoUuid attachmentId;
  AutoUuid attributeId;
  int index = -1;
  AutoUuid perspectiveId;
  QString text;
};

}  // namespace Kestrin
