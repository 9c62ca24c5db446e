/*
 * Keeps template references by row id between the row statements and Write, which sets them by
 * separate updates.
 */
#include "sections/deferred_template_references.h"

#include <Poco/Data/Session.h>

#include "base/poco_uuid.h"

namespace KestrinCore {

using Poco::Data::Keywords::bind;
using Poco::Data::Keywords::now;

Poco::Nullable<std::string> DeferredTemplateReferences::Defer(const Uuid& rowId,
                                                              const Uuid& templateId) {
  if (templateId.IsNull()) {
    // An earlier template for this row must go, or Write would set it again.
    Forget(rowId);
  } else {
    pending_[UuidToStdString(rowId)] = UuidToStdString(templateId);
  }
  return {};
}

void DeferredTemplateReferences::Forget(const Uuid& rowId) {
  pending_.erase(UuidToStdString(rowId));
}

void DeferredTemplateReferences::Write(Poco::Data::Session& session) {
  std::map<std::string, std::string> pending;
  // The map is emptied before the first UPDATE, so a failing statement leaves nothing remembered
  // for a later Write.
  pending.swap(pending_);
  for (const auto& [rowId, templateId] : pending) {
    session << "UPDATE " + table_ + " SET default_note_template_id = :templateId WHERE id = :id",
        bind(templateId), bind(rowId), now;
  }
}

}  // namespace KestrinCore
