#pragma once

#include "api/error_code.h"

namespace KestrinCore {

class Notebook;

class NotebookService {
 public:
  // New random ids for the notebook and its user entities, every reference rewritten, in one
  // transaction. 1 done, 4 for a null notebook, 5 when the database refused a change (rolled
  // back), else the commit's code. After 5 the entities in memory may already carry new ids
  // that the file does not: close the entity manager and open the notebook again.
  virtual ErrorCode RandomizeNotebook(Notebook* notebook) = 0;
  virtual ~NotebookService() = default;
};

}  // namespace KestrinCore
