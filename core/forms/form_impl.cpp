/*
 * Implements forms and their fields in memory: fixed field values, a form that owns its field
 * list, and setters that report only real differences. CloneWithNewId and SetFields both go
 * through CopyOf, so neither a clone nor a caller's list shares field objects with the form. A
 * setter compares first, changes second and notifies last, so a listener already sees the new
 * state.
 */
#include "forms/form_impl.h"

#include "attributes/attribute_item_lists.h"

namespace KestrinCore {
namespace {

bool SameField(const FormField& a, const FormField& b) {
  return PocoValueOf(a.GetAttributeId()) == PocoValueOf(b.GetAttributeId()) &&
         a.GetHeightMultiplier() == b.GetHeightMultiplier();
}

std::unique_ptr<FormFieldList> CopyOf(const List<FormField*>& fields) {
  auto copy = std::make_unique<FormFieldList>();
  DestroyingPtr<Enumerator<FormField*>> items(fields.GetEnumerator());
  while (items->MoveNext()) {
    const FormField& field = *items->GetCurrent();
    copy->Add(new FormFieldImpl(field.GetAttributeId(), field.GetHeightMultiplier()));
  }
  return copy;
}

}  // namespace

bool FormFieldImpl::Equals(const FormField& other) const { return SameField(*this, other); }

// Null fields become an empty list, so fields_ can be dereferenced everywhere.
FormImpl::FormImpl(const Uuid& id, Origin origin, const String& title,
                   std::unique_ptr<FormFieldList> fields)
    : identity_(this, id),
      origin_(origin),
      title_(title),
      fields_(fields ? std::move(fields) : std::make_unique<FormFieldList>()) {}

Form* FormImpl::CloneWithNewId() const {
  return new FormImpl(PocoUuid(), Origin::User, title_, CopyOf(*fields_));
}

void FormImpl::SetTitle(const String& title) {
  if (SameText(title_, title)) return;
  title_ = StringImpl(title);
  identity_.NotifyPropertyChanged();
}

void FormImpl::SetFields(const List<FormField*>& fields) {
  const std::vector<FormField*>& current = fields_->Items();
  // Equal counts keep current[i] in range. [A:1, B:1] against [B:1, A:1] differs at i = 0, so a
  // mere reordering counts as a change.
  if (fields.GetCount() == fields_->GetCount()) {
    bool same = true;
    DestroyingPtr<Enumerator<FormField*>> items(fields.GetEnumerator());
    for (size_t i = 0; same && items->MoveNext(); ++i) {
      same = SameField(*items->GetCurrent(), *current[i]);
    }
    // Keeps the old field objects, so pointers to them stay valid.
    if (same) return;
  }
  // Copies first: the given list may be this form's own.
  fields_ = CopyOf(fields);
  identity_.NotifyPropertyChanged();
}

Form* RecreateForm(const Uuid& id, Origin origin, const String& title,
                   std::unique_ptr<FormFieldList> fields) {
  return new FormImpl(id, origin, title, std::move(fields));
}

}  // namespace KestrinCore
