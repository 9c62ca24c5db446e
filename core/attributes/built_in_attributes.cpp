/*
 * Adds to a notebook's repository whichever built-in attributes it lacks, first the system ones,
 * then the virtual ones. Each is looked up by a fixed id and created from the values in its call
 * only when the lookup fails, so a second run leaves existing titles and visibility alone. The
 * helpers that set icons, file mode, number format or multiline text work differently: they run on
 * found attributes as well, and so put their settings back on every run.
 */
#include "api/built_in_attributes.h"

#include <vector>

#include "api/attribute_repository.h"
#include "api/attributes.h"
#include "api/object_deleter.h"
#include "attributes/attribute_impl.h"
#include "attributes/attribute_tables.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "schema/system_attributes.h"

namespace KestrinCore {
namespace {

namespace SA = SystemAttribute;
namespace VA = VirtualAttribute;
using AT = AttributeType;
using AC = AttributeCategory;
constexpr auto kShown = AttributeVisibility::Visible;
constexpr auto kHidden = AttributeVisibility::Hidden;
constexpr auto kEditable = AttributeEditable::Editable;
constexpr auto kReadOnly = AttributeEditable::ReadOnly;

// One choice of a fixed-select attribute. The value counts only within its own list: "Normal" is 1
// among the priorities but 0 among the sensitivities.
struct Item {
  const char* title;
  AttributeIcon icon;
  int32_t value;
};

// Values rise with the list order, Low 0, Normal 1, High 2, and the items are added in this order.
const std::vector<Item> kPriorityItems = {{"Low", 4, 0}, {"Normal", 0, 1}, {"High", 3, 2}};
const std::vector<Item> kSensitivityItems = {
    {"Normal", 0, 0}, {"Personal", 0, 1}, {"Private", 0, 2}, {"Confidential", 0, 3}};
const std::vector<Item> kRecurringItems = {
    {"", 0, 0},         {"Hourly", 0, 1},  {"Daily", 0, 2},     {"Weekday", 0, 3}, {"Weekly", 0, 4},
    {"Biweekly", 0, 5}, {"Monthly", 0, 6}, {"Quarterly", 0, 7}, {"Yearly", 0, 8}};

// Finds or creates attributes in one repository, which it holds by reference, so the repository
// must outlive it.
class Creator {
 public:
  explicit Creator(AttributeRepository& repository) : repository_(repository) {}

  // The notebook's attribute under the fixed id, unchanged, or a new one with the table's
  // settings; created tells which.
  Attribute* Ensure(const Uuid& id, AT type, AttributeVisibility visibility,
                    AttributeEditable editable, const char* title, AC category,
                    bool* created = nullptr) {
    // Cleared before the lookup, so that the early return for a found attribute reports false.
    if (created) *created = false;
    // The id alone decides: a renamed attribute is still found, and one stored with another type
    // is returned as it is. Callers that need a certain type must therefore check their cast.
    if (Attribute* found = repository_.Find(id)) return found;
    Attribute* attribute = RecreateAttribute(id, Origin::BuiltIn, type, visibility, editable,
                                             StringImpl(title), GetCategoryString(category));
    // The attribute joins the repository before the caller applies type-specific settings, so
    // those act on an attribute that is already registered.
    repository_.Add(attribute);
    if (created) *created = true;
    return attribute;
  }
  // Turns the index into the fixed id and leaves the rest to Ensure; the title plays no part in
  // the lookup.
  Attribute* System(int32_t index, AT type, AttributeVisibility visibility,
                    AttributeEditable editable, const char* title, AC category,
                    bool* created = nullptr) {
    return Ensure(SystemAttributeIdAt(index), type, visibility, editable, title, category, created);
  }
  // Virtual attributes are always created visible and read-only; only the type, title and category
  // vary.
  Attribute* Virtual(int32_t index, AT type, const char* title, AC category = AC::Common) {
    return Ensure(VirtualAttributeIdAt(index), type, kShown, kReadOnly, title, category);
  }

  // Header icon only on creation, items only into an empty list: both are the user's after.
  void FixedSelect(int32_t index, AC category, const char* title, AttributeIcon headerIcon,
                   const std::vector<Item>& items) {
    bool created = false;
    FixedSelectAttribute* attribute = AsFixedSelectAttribute(
        System(index, AT::FixedSelect, kShown, kEditable, title, category, &created));
    // Null when the attribute found under this id is not a fixed select; it is then left
    // untouched.
    if (attribute == nullptr) return;
    if (created) attribute->SetHeaderIcon(headerIcon);
    List<FixedSelectItem*>& list = attribute->GetItems();
    // The test looks at the list, not at created: an existing attribute whose items were all
    // removed gets the default items again on the next run, while one remaining item is enough to
    // prevent that.
    if (list.GetCount() != 0) return;
    for (const Item& item : items) {
      DestroyingPtr<FixedSelectItem> made(
          CreateFixedSelectItem(StringImpl(item.title), item.icon, item.value));
      list.Add(made.get());
    }
  }

 private:
  AttributeRepository& repository_;
};

// Uses one icon for both the header and the checked state. A null cast result skips the attribute.
void Checkbox(Attribute* attribute, AttributeIcon icon) {
  if (CheckboxAttribute* checkbox = AsCheckboxAttribute(attribute)) {
    checkbox->SetHeaderIcon(icon);
    checkbox->SetCheckedIcon(icon);
  }
}

// The flag is written even when false, so a found attachment attribute returns to the built-in
// setting on each run.
void MultiFile(Attribute* attribute, bool multiFile) {
  if (AttachmentAttribute* attachment = AsAttachmentAttribute(attribute)) {
    attachment->SetMultiFile(multiFile);
  }
}

// Also applied to found number attributes, which resets a format changed since the last run.
void NumberFormat(Attribute* attribute, int32_t format) {
  if (NumberAttribute* number = AsNumberAttribute(attribute)) number->SetFormat(format);
}

// The calls do not depend on one another, but in an empty repository their order is the order in
// which the attributes are added.
void CreateMissingSystemAttributes(Creator& c) {
  c.System(SA::Title, AT::Text, kShown, kEditable, "Title", AC::Common);
  c.System(SA::Created, AT::DateTime, kShown, kReadOnly, "Created", AC::Common);
  c.System(SA::Updated, AT::DateTime, kShown, kReadOnly, "Updated", AC::Common);
  c.System(SA::ReminderAt, AT::DateTime, kShown, kEditable, "Reminder At", AC::Task);
  c.System(SA::DueDate, AT::DateTime, kShown, kEditable, "Due Date", AC::Task);
  c.System(SA::Url, AT::Url, kShown, kEditable, "URL", AC::Document);
  c.System(SA::PercentCompleted, AT::Number, kShown, kEditable, "% Completed", AC::Task);
  c.System(SA::StartedAt, AT::DateTime, kShown, kEditable, "Started At", AC::Task);
  c.System(SA::CompletedAt, AT::DateTime, kShown, kEditable, "Completed At", AC::Task);
  // Multiline is not among Ensure's arguments, so it is set afterwards, on new and found
  // attributes alike.
  if (TextAttribute* comment = AsTextAttribute(
          c.System(SA::Comment, AT::Text, kShown, kEditable, "Comment", AC::Common))) {
    comment->SetMultiline(true);
  }
  c.FixedSelect(SA::Priority, AC::Task, "Priority", 3, kPriorityItems);
  c.FixedSelect(SA::Sensitivity, AC::Common, "Sensitivity", 0, kSensitivityItems);
  c.System(SA::Icon, AT::Number, kShown, kReadOnly, "Icon", AC::Common);
  c.System(SA::Template, AT::Template, kShown, kEditable, "Template", AC::Common);
  c.System(SA::TemplateName, AT::Text, kShown, kEditable, "Template Name", AC::Template);
  MultiFile(c.System(SA::Attachments, AT::Attachment, kShown, kEditable, "Attachments", AC::Common),
            true);
  MultiFile(c.System(SA::ExternalContent, AT::Attachment, kHidden, kEditable, "External Content",
                     AC::Document),
            false);
  MultiFile(c.System(SA::NoteContentResources, AT::Attachment, kHidden, kReadOnly,
                     "Note Content Resources", AC::Common),
            true);
  MultiFile(
      c.System(SA::NoteContent, AT::Attachment, kHidden, kEditable, "Note Content", AC::Common),
      false);
  c.System(SA::Tags, AT::Tags, kShown, kEditable, "Tags", AC::Common);
  c.System(SA::Form, AT::Form, kShown, kEditable, "Form", AC::Common);
  c.System(SA::Formatting, AT::Formatting, kHidden, kReadOnly, "Formatting", AC::Common);
  c.System(SA::PrimaryAttribute, AT::PrimaryAttribute, kShown, kReadOnly, "Primary Attribute",
           AC::Template);
  Checkbox(c.System(SA::IsLocked, AT::Checkbox, kShown, kReadOnly, "Is Locked", AC::Common), 9);
  NumberFormat(c.System(SA::LegacyId, AT::Number, kShown, kEditable, "Legacy ID", AC::Imported), 1);
  c.System(SA::CloneGroup, AT::Uuid, kHidden, kReadOnly, "Clone Group", AC::Common);
  c.System(SA::NoteBackground, AT::ColorCode, kShown, kEditable, "Note Background", AC::Common);
  c.System(SA::AutoTitleLinkedNotes, AT::Note, kHidden, kReadOnly, "Auto Title Linked Notes",
           AC::Common);
  c.System(SA::CustomTitleLinkedNotes, AT::Note, kHidden, kReadOnly, "Custom Title Linked Notes",
           AC::Common);
  c.FixedSelect(SA::Recurring, AC::Task, "Recurring", 0, kRecurringItems);
  c.System(SA::SourceUrl, AT::Url, kShown, kEditable, "Source URL", AC::Imported);
}

// Those without a Checkbox or NumberFormat wrapper, such as "Has Text", keep the icon and format
// settings they were created with or already have.
void CreateMissingVirtualAttributes(Creator& c) {
  Checkbox(c.Virtual(VA::HasComment, AT::Checkbox, "Has Comment"), 2);
  c.Virtual(VA::HasFormatting, AT::Checkbox, "Has Formatting");
  Checkbox(c.Virtual(VA::HasTags, AT::Checkbox, "Has Tags"), 5);
  c.Virtual(VA::HasText, AT::Checkbox, "Has Text");
  Checkbox(c.Virtual(VA::IsTask, AT::Checkbox, "Is Task", AC::Task), 6);
  c.Virtual(VA::Level, AT::Number, "Level");
  c.Virtual(VA::Note, AT::Uuid, "Note");
  c.Virtual(VA::ParentTitle, AT::Text, "Parent Title");
  NumberFormat(c.Virtual(VA::Size, AT::Number, "Size"), 8);
  c.Virtual(VA::TreePosition, AT::Number, "Tree Position");
  c.Virtual(VA::IsClone, AT::Checkbox, "Is Clone");
  c.Virtual(VA::HasExternalContent, AT::Checkbox, "Has External Content");
  Checkbox(c.Virtual(VA::HasAttachments, AT::Checkbox, "Has Attachments"), 1);
}

}  // namespace

void CreateMissingAttributes(AttributeRepository* repository) {
  // Must come before Creator is built, since that dereferences the pointer.
  if (repository == nullptr) return;
  Creator creator(*repository);
  CreateMissingSystemAttributes(creator);
  CreateMissingVirtualAttributes(creator);
}

}  // namespace KestrinCore
