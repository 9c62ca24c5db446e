/*
 * Declares how a notebook's forms are stored and queried, with lookups by id, title or origin;
 * origins are passed as int32_t here, while Form::GetOrigin returns an Origin, so callers must
 * supply the number.
 */
#pragma once

#include <cstdint>

#include "api/collections.h"
#include "api/repository.h"

namespace KestrinCore {

class Form;
class String;
class Uuid;

class FormRepository : public Repository {
 public:
  virtual void Add(Form* form) = 0;
  virtual void Remove(Form* form) = 0;
  virtual Form* Find(const Uuid& id) = 0;
  virtual Form* FindByTitle(const String& title) = 0;
  // New lists ordered by title that borrow their forms.
  virtual DestroyableList<Form*>* GetAll() = 0;
  virtual DestroyableList<Form*>* GetByOrigin(int32_t origin) = 0;
  virtual int32_t CountByOrigin(int32_t origin) = 0;
  virtual String* MakeUniqueTitle(const String& title) = 0;
};

}  // namespace KestrinCore
