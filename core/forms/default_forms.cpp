// The built-in form templates "Bookmark" and "Task", re-created when a notebook lacks them.
#include <array>
#include <memory>
#include <span>

#include "api/form.h"
#include "api/form_repository.h"
#include "attributes/attribute_tables.h"
#include "base/string_impl.h"
#include "forms/form_impl.h"
#include "schema/system_attributes.h"

namespace KestrinCore {
namespace {

constexpr uint32_t kFieldHeight = 1;
constexpr int32_t kBookmarkForm = 0;
constexpr int32_t kTaskForm = 1;

constexpr std::array<int32_t, 1> kBookmarkFields{SystemAttribute::Url};
constexpr std::array<int32_t, 5> kTaskFields{
    SystemAttribute::StartedAt, SystemAttribute::DueDate, SystemAttribute::Priority,
    SystemAttribute::PercentCompleted, SystemAttribute::ReminderAt};

// An existing form stays as the user left it, whatever its title or fields.
void EnsureForm(FormRepository& repository, int32_t index, const char* title,
                std::span<const int32_t> attributes) {
  const Uuid& id = GetSystemFormId(index);
  if (repository.Find(id) != nullptr) return;
  auto fields = std::make_unique<FormFieldList>();
  for (int32_t attribute : attributes) {
    fields->Add(new FormFieldImpl(SystemAttributeIdAt(attribute), kFieldHeight));
  }
  repository.Add(new FormImpl(id, Origin::BuiltIn, StringImpl(title), std::move(fields)));
}

}  // namespace

void CreateMissingDefaultFormTemplates(FormRepository* repository) {
  if (repository == nullptr) return;
  EnsureForm(*repository, kBookmarkForm, "Bookmark", kBookmarkFields);
  EnsureForm(*repository, kTaskForm, "Task", kTaskFields);
}

}  // namespace KestrinCore
