#pragma once

#include "api/error_code.h"

namespace KestrinCore {

class EntityManager;
class ExportListener;
class Uuid;

// Copies this notebook's content into another one; the whole notebook for the null section id.
class ExportService {
 public:
  virtual ErrorCode ExportToNotebook(EntityManager* target, const Uuid& sectionId,
                                     ExportListener* listener) = 0;
  virtual ~ExportService() = default;
};

}  // namespace KestrinCore
