/*
 * Opens real notebooks for tests, then fills, reads and watches them through the entity manager. A
 * test starts with OpenNotebook and hands the manager it gets to the other helpers. SessionOf and
 * RegistryOf reach behind the interface by casting to EntityManagerImpl, so they work only with a
 * manager of that class. Changes made through the manager are written by CommitOrFail, which
 * FillSampleContent calls three times because its later steps build on what the earlier ones
 * stored. A DomainEventCounter listens from its construction to its destruction.
 */
#include "entity_manager/test_support_notebooks.h"

#include <gtest/gtest.h>

#include "api/app_link.h"
#include "api/attribute.h"
#include "api/attribute_repository.h"
#include "api/attribute_value_map.h"
#include "api/attributes.h"
#include "api/connection.h"
#include "api/criteria.h"
#include "api/entity_manager_factory.h"
#include "api/form.h"
#include "api/form_repository.h"
#include "api/formatting.h"
#include "api/formatting_rule.h"
#include "api/formatting_rule_repository.h"
#include "api/note.h"
#include "api/note_repository.h"
#include "api/note_service.h"
#include "api/outline.h"
#include "api/perspective.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/section_group_service.h"
#include "api/section_service.h"
#include "api/tag.h"
#include "api/tag_repository.h"
#include "api/text_style.h"
#include "api/text_style_repository.h"
#include "api/values.h"
#include "base/release_policy.h"
#include "base/set_collection.h"
#include "base/string_impl.h"
#include "base/test_support_database.h"
#include "base/vector_list.h"
#include "entity_manager/entity_manager_impl.h"
#include "schema/system_attributes.h"
#include "sql/format_sql.h"

namespace KestrinCore::Testing {

DestroyingPtr<EntityManager> OpenNotebook(const std::string& fileName,
                                          const std::string& password) {
  const StringImpl file(fileName);
  const StringImpl key(password);
  DestroyingPtr<Fallible<Connection>> connection(CreateDatabaseFileConnection(&file, &key));
  if (connection == nullptr || !connection->IsValid()) {
    // The failure is non-fatal, so the function can still return null. The caller has to check the
    // result, as GoogleTest does not end the test here.
    ADD_FAILURE() << "no connection to " << fileName;
    return nullptr;
  }
  DestroyingPtr<Fallible<EntityManager>> result(
      GetEntityManagerFactory()->Create(connection->GetValue(), 2));
  if (result == nullptr || !result->IsValid()) {
    ADD_FAILURE() << fileName << " does not open";
    return nullptr;
  }
  // The manager goes from its Fallible into a pointer of its own; the wrapper is destroyed on
  // return.
  return DestroyingPtr<EntityManager>(result->GetValue());
}

// The cast is to a reference, so a manager of another class throws std::bad_cast and does not give
// null.
Poco::Data::Session& SessionOf(EntityManager& manager) {
  return *dynamic_cast<EntityManagerImpl&>(manager).GetStorage()->GetSession();
}

SubsystemRegistry& RegistryOf(EntityManager& manager) {
  return *dynamic_cast<EntityManagerImpl&>(manager).GetRegistry();
}

// The changes are made beforehand and wait; the transaction only brackets their writing. After a
// failed commit the test runs on, since EXPECT does not end it.
void CommitOrFail(EntityManager& manager) {
  manager.BeginTransaction();
  const ErrorCode result = manager.Commit();
  EXPECT_EQ(result, ErrorCode::Success) << manager.GetLastErrorText().c_str();
}

// The rows go in from the top down, as each names the one before. Notebook and group have fixed
// ids and are skipped when present, so a second call adds only a section, whose id must be new.
void InsertSectionRows(Poco::Data::Session& session, const std::string& sectionId) {
  const std::string notebookId = "00000000-0000-4000-8000-0000000000b0";
  const std::string groupId = "00000000-0000-4000-8000-0000000000a0";
  Execute(session, FormatSql("INSERT OR IGNORE INTO notebook (id, title, color_code) VALUES "
                             "('%s', 'Notebook', 16)",
                             notebookId));
  Execute(session, FormatSql("INSERT OR IGNORE INTO section_group (id, notebook_id, origin, "
                             "title) VALUES ('%s', '%s', 1, 'Group')",
                             groupId, notebookId));
  Execute(session, FormatSql("INSERT INTO section (id, section_group_id, origin, position, "
                             "title, created, updated, color_code) VALUES ('%s', '%s', 1, 0, "
                             "'Section', 0, 0, 16)",
                             sectionId, groupId));
}

std::string NoteLinkTo(const Uuid& noteId) {
  DestroyingPtr<AppLink> link(CreateInternalAppLink(noteId, StringImpl(""), StringImpl("")));
  DestroyingPtr<String> text(link->ToString());
  return AsStdString(*text);
}

std::string ContentOf(EntityManager& manager, const Uuid& noteId) {
  Note* note = manager.GetNoteRepository()->Find(noteId);
  // For a missing note the caller gets a marker text to compare, and the null pointer goes no
  // further.
  if (note == nullptr) return "<no note>";
  DestroyingPtr<String> text(manager.GetNoteService()->GetAttributeText(
      note, GetSystemAttributeId(SystemAttribute::NoteContent)));
  return AsStdString(*text);
}

// Entities are made in the order of their references: group before section, attribute before form
// and rule, parent tag before child. Their ids are copied into the result, so callers need not
// hold on to entity pointers.
SampleContent FillSampleContent(EntityManager& manager) {
  SampleContent made;
  SectionGroupService& groups = *manager.GetSectionGroupService();
  made.outerGroup = PocoUuid(
      groups.CreateSectionGroup(GetUserRootSectionGroupId(), StringImpl("Outer"))->GetId());
  made.innerGroup =
      PocoUuid(groups.CreateSectionGroup(made.outerGroup, StringImpl("Inner"))->GetId());
  SectionService& sections = *manager.GetSectionService();
  made.section = PocoUuid(
      sections
          .CreateSection(made.innerGroup, StringImpl("Deep"), PerspectiveType::Tree, NullUuid())
          ->GetId());
  made.topSection = PocoUuid(sections
                                 .CreateSection(GetUserRootSectionGroupId(), StringImpl("Top"),
                                                PerspectiveType::List, NullUuid())
                                 ->GetId());

  const StringImpl mine("Mine");
  Attribute* attribute =
      CreateAttribute(AttributeType::Text, AttributeEditable::Editable, &mine, nullptr);
  made.attribute = PocoUuid(attribute->GetId());
  manager.GetAttributeRepository()->Add(attribute);
  Form* form = CreateForm(mine);
  VectorList<FormField*, DestroyReleasePolicy> fields;
  fields.Add(CreateFormField(made.attribute, 1));
  form->SetFields(fields);
  made.form = PocoUuid(form->GetId());
  manager.GetFormRepository()->Add(form);
  Tag* parent = CreateTag(StringImpl("parent"));
  Tag* child = CreateChildTag(StringImpl("child"), parent->GetId());
  made.parentTag = PocoUuid(parent->GetId());
  made.childTag = PocoUuid(child->GetId());
  manager.GetTagRepository()->Add(parent);
  manager.GetTagRepository()->Add(child);
  TextStyle* style = CreateTextStyle(mine, StringImpl("span"), NullUuid());
  style->SetDefinition(StringImpl("color: red;"));
  made.style = PocoUuid(style->GetId());
  manager.GetTextStyleRepository()->Add(style);
  // The criterion looks for "x" in the text attribute, and note A is given just that value below,
  // so the rule has a note it fits.
  DestroyingPtr<CriteriaList> criteria(CreateCriteriaList());
  criteria->Add(
      *DestroyingPtr<Criterion>(CreateTextCriterion(made.attribute, Condition::Contains, "x")));
  FormattingRule* rule =
      CreateFormattingRule(mine, *criteria, *GetEmptyCharacterFormatting(), true);
  made.rule = PocoUuid(rule->GetId());
  manager.GetFormattingRuleRepository()->Add(rule);
  // Stores the groups, sections and definitions first, since the outlines and notes below refer to
  // them by id.
  CommitOrFail(manager);

  Outline& deep = *manager.GetOutline(made.section);
  Note* a = deep.AddTopLevelNote();
  Note* b = deep.AddLastChild(a);
  Note* c = manager.GetOutline(made.topSection)->AddTopLevelNote();
  a->SetTitle(StringImpl("A"));
  b->SetTitle(StringImpl("B"));
  made.a = PocoUuid(a->GetId());
  made.b = PocoUuid(b->GetId());
  made.c = PocoUuid(c->GetId());
  a->GetAttributeValueMap().SetValue(*DestroyingPtr<Value>(CreateTextValue(StringImpl("x"))),
                                     made.attribute);
  a->SetFormId(made.form);
  // This set destroys its ids, so it needs one of its own from new; the address of made.childTag
  // must not go in.
  SetCollection<Uuid*, DestroyReleasePolicy> tags;
  tags.Add(new PocoUuid(made.childTag));
  a->GetAttributeValueMap().SetValue(*DestroyingPtr<Value>(CreateTagCollectionValue(tags)),
                                     GetSystemAttributeId(SystemAttribute::Tags));
  // Clones share every value: a change of one reaches the other once both are written.
  Note* d = manager.GetOutline(made.topSection)->AddTopLevelNote();
  made.d = PocoUuid(d->GetId());
  c->SetCloneGroupId(made.cloneGroup);
  d->SetCloneGroupId(made.cloneGroup);
  CommitOrFail(manager);
  // Only c is given the title. Its clone d is to take it over, which is why the clone group was
  // committed first.
  c->SetTitle(StringImpl("C"));
  manager.GetNoteService()->SetAttributeText(
      a, StringImpl("<p><a href=\"" + NoteLinkTo(made.b) + "\">to B</a></p>"),
      GetSystemAttributeId(SystemAttribute::NoteContent));
  CommitOrFail(manager);
  return made;
}

DomainEventCounter::DomainEventCounter(EntityManager& manager,
                                       std::initializer_list<DomainEventKind> kinds)
    : manager_(manager), kinds_(kinds) {
  for (DomainEventKind kind : kinds_) manager_.GetDomainEvents()->AddListener(kind, this);
}

// The manager holds a plain pointer to this listener for each kind, so the counter must be
// destroyed before the manager is.
DomainEventCounter::~DomainEventCounter() {
  for (DomainEventKind kind : kinds_) manager_.GetDomainEvents()->RemoveListener(kind, this);
}

void DomainEventCounter::OnDomainEvent(DomainEventKind kind, const DomainEventArgs&) {
  ++counts_[kind];
}

// Uses find because operator[] would insert an entry and cannot be called in a const method. A
// kind that never arrived, or was not listened for, gives 0.
int DomainEventCounter::Count(DomainEventKind kind) const {
  auto found = counts_.find(kind);
  return found == counts_.end() ? 0 : found->second;
}

}  // namespace KestrinCore::Testing
