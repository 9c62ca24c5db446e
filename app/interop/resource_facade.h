// The program's view of one stored resource of a notebook (an attachment or a picture), and the
// note icon a file of a given extension gets.
#pragma once

#include <QString>

#include "api/resource.h"
#include "platform/date_time.h"

namespace Kestrin {

// Borrows the resource; the caller keeps it alive.
class ResourceFacade {
 public:
  explicit ResourceFacade(KestrinCore::Resource* resource) : resource_(resource) {}
  QString GetName() const;
  void SetName(const QString& name);
  // Where a linked resource lives: the path of a file URL, a relative path inside the base
  // folder, anything else as stored.
  QString GetResourceLocation(const QString& baseFolder) const;
  // Local times, stored as Unix seconds.
  void SetCreated(const DateTime& localTime);
  void SetUpdated(const DateTime& localTime);

 private:
  KestrinCore::Resource* resource_;
};

// The state number of the note icon for a file extension (with its dot, any letter case);
// 0 for none.
int GetStateIconForExtension(const QString& extension);

}  // namespace Kestrin
