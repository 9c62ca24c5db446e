#pragma once

#include "api/error_code.h"

namespace KestrinCore {

class EntityManager;
class ImportListener;
class Uuid;

// Copies this notebook's content into another one, overwriting the built-in entities there: the
// sections of the user root group for the null section id, else that one section. A null target
// gives InvalidArgument.
class ExportService {
 public:
  virtual ErrorCode ExportToNotebook(EntityManager* target, const Uuid& sectionId,
                                     ImportListener* listener) = 0;
  virtual ~ExportService() = default;
};

}  // namespace KestrinCore
