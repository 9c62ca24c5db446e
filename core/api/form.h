// Forms: named, ordered layouts of attribute fields that the program shows as a note's input
// page. A note names its form through the system attribute "Form".
#pragma once

#include <cstdint>

#include "api/attribute.h"
#include "api/collections.h"
#include "api/entity.h"
#include "api/export.h"
#include "api/mixins.h"

namespace KestrinCore {

class FormRepository;
class String;
class Uuid;

// One field of a form. Implementations also provide Cloneable and Equatable of FormField:
// equal when attribute ids and height multipliers are.
class FormField : public Destroyable {
 public:
  void Destroy() override = 0;
  ~FormField() override = default;
  // The null id for a field that names no attribute.
  virtual const Uuid& GetAttributeId() const = 0;
  // The field's height in standard field heights.
  virtual uint32_t GetHeightMultiplier() const = 0;
  virtual bool IsEmpty() const = 0;
};

class Form : public Entity {
 public:
  void Destroy() override = 0;
  ~Form() override = default;
  // A new user form under a new random id with copies of the title and fields.
  virtual Form* CloneWithNewId() const = 0;
  virtual Origin GetOrigin() const = 0;
  virtual const String& GetTitle() const = 0;
  virtual void SetTitle(const String& title) = 0;
  virtual bool IsEmpty() const = 0;
  // The form's own list, in field order; the caller neither keeps nor destroys it.
  virtual const List<FormField*>& GetFields() const = 0;
  // Keeps copies of the fields; a list equal field by field changes nothing.
  virtual void SetFields(const List<FormField*>& fields) = 0;
};

// Adds the built-in form templates "Bookmark" and "Task" that the repository lacks; an existing
// one keeps the user's changes. Flushes nothing.
KESTRIN_CORE_API void CreateMissingDefaultFormTemplates(FormRepository* repository);

}  // namespace KestrinCore

extern "C" {

// Index 0 the "Bookmark" form, 1 the "Task" form; the null id for any other. The id stays the
// library's.
KESTRIN_CORE_API const KestrinCore::Uuid& GetSystemFormId(int32_t index);

// A new user form without fields under a new random id, with a copy of the title. The caller
// owns it until it hands it to the form repository.
KESTRIN_CORE_API KestrinCore::Form* CreateForm(const KestrinCore::String& title);
// A new field holding a copy of the id; the null id makes a field without an attribute.
KESTRIN_CORE_API KestrinCore::FormField* CreateFormField(const KestrinCore::Uuid& attributeId,
                                                         uint32_t heightMultiplier);
}
