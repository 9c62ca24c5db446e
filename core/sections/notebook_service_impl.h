// The notebook service: gives an open notebook and its user content new random ids.
#pragma once

#include <functional>

#include "api/notebook_service.h"

namespace KestrinCore {

class EntityManager;

class NotebookServiceImpl : public NotebookService {
 public:
  // Changes the ids of the notebook and of its user entities in the database, rewriting every
  // reference; may raise a constraint violation of the database.
  using Randomizer = std::function<void(Notebook& notebook)>;

  // Not owned.
  explicit NotebookServiceImpl(EntityManager* entityManager) : entityManager_(entityManager) {}

  // The work of re-keying belongs to the entity manager, which gives it here once it has it.
  void SetRandomizer(Randomizer randomizer) { randomizer_ = std::move(randomizer); }

  // Without a randomizer nothing changes and the answer is OperationFailed.
  ErrorCode RandomizeNotebook(Notebook* notebook) override;

 private:
  ErrorCode GiveUp();

  EntityManager* entityManager_;
  Randomizer randomizer_;
};

}  // namespace KestrinCore
