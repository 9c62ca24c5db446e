#pragma once

#include "api/error_code.h"

namespace KestrinCore {

class Notebook;

class NotebookService {
 public:
  // New random ids for the notebook and its user entities, every reference rewritten.
  virtual ErrorCode RandomizeNotebook(Notebook* notebook) = 0;
  virtual ~NotebookService() = default;
};

}  // namespace KestrinCore
