/*
 * Carries entities from a source notebook to a target notebook through one shared set of id maps.
 * Each find-or-import method asks the maps first, then looks for a counterpart in the target, and
 * copies the entity if neither answers; the result is recorded so that later references reach the
 * same target id. The copiers for values, criteria and lists get the importer as their resolver,
 * so copying one entity can call back into these methods for another. Notes are mapped while they
 * are copied, and a final pass commits, rewrites the ids in their content and flushes. That pass
 * must come after the copying, because a link can point to a note copied later.
 */
#include "entity_manager/entity_importer.h"

#include <string>
#include <vector>

#include "api/attribute.h"
#include "api/attribute_repository.h"
#include "api/attribute_value_map.h"
#include "api/character_formatting.h"
#include "api/criteria.h"
#include "api/criteria_copier.h"
#include "api/entity_manager.h"
#include "api/exceptions.h"
#include "api/form.h"
#include "api/form_repository.h"
#include "api/formatting_rule.h"
#include "api/formatting_rule_repository.h"
#include "api/import_service.h"
#include "api/index_service.h"
#include "api/note.h"
#include "api/note_repository.h"
#include "api/note_service.h"
#include "api/notebook.h"
#include "api/order_spec.h"
#include "api/outline.h"
#include "api/perspective.h"
#include "api/perspective_repository.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/section_group_repository.h"
#include "api/section_repository.h"
#include "api/string.h"
#include "api/system_attributes.h"
#include "api/system_perspectives.h"
#include "api/tag.h"
#include "api/tag_repository.h"
#include "api/text_style.h"
#include "api/text_style_repository.h"
#include "api/tree_item.h"
#include "api/value.h"
#include "base/poco_uuid.h"
#include "base/release_policy.h"
#include "base/vector_list.h"
#include "entity_manager/entity_list_copier.h"
#include "markup/nodus_entity_replacer.h"
#include "markup/note_nodus_visitor.h"
#include "notes/note_values_copier.h"
#include "perspectives/plot_field_impl.h"
#include "schema/system_attributes.h"
#include "styles/text_style_impl.h"

namespace KestrinCore {
namespace {

// Ids are compared by their Poco values, so two separate Uuid objects holding the same value are
// equal.
bool Same(const Uuid& a, const Uuid& b) { return PocoValueOf(a) == PocoValueOf(b); }
// An exact comparison: "Plan" and "plan" differ. Sizes are compared first, and the strings are
// built with an explicit length, so text after an embedded zero character counts too.
bool SameText(const String& a, const String& b) {
  return a.GetSize() == b.GetSize() &&
         std::string(a.c_str(), a.GetSize()) == std::string(b.c_str(), b.GetSize());
}

// The system root is tested separately from the other system groups. Groups accepted here are
// shared by both notebooks under one id, so they are neither copied nor mapped.
bool IsBuiltInGroup(const Uuid& id) {
  return IsSystemSectionGroup(id) || Same(id, GetSystemRootSectionGroupId());
}

// Walks a borrowed list that the repository made; the list is destroyed with the walk.
template <class T, class F>
void ForEach(DestroyableList<T*>* list, F each) {
  // Takes over the list from the caller, and a null list counts as an empty one.
  DestroyingPtr<DestroyableList<T*>> owned(list);
  if (!owned) return;
  // The ids first: handling one entity may load others into the same unit of work.
  std::vector<PocoUuid> ids;
  // The ids are copied by value, so the second loop depends neither on the list nor on the
  // entities still being in place while the callback runs.
  for (int32_t i = 0; i < owned->GetCount(); ++i) ids.emplace_back(owned->Get(i)->GetId());
  for (const PocoUuid& id : ids) each(id);
}

}  // namespace

// Both managers are dereferenced in the initializer list, before any check, so neither may be
// null. The resource service gets a pointer to maps_, which must therefore stay declared before
// resources_ in the class.
EntityImporter::EntityImporter(EntityManager* source, EntityManager* target)
    : source_(source),
      target_(target),
      resources_(target->GetResourceService(), &maps_),
      sourceNotes_(source->GetNoteService()),
      targetNotes_(target->GetNoteService()) {
  // Without them no content would be copied, nor any link pointed at its copy.
  if (sourceNotes_ == nullptr || targetNotes_ == nullptr) throw InvalidOperationException();
}

EntityImporter::~EntityImporter() = default;

// Returns the map's own reference instead of the argument. ImportNote and FindOrImportSection hold
// that reference while further mappings are added, so the maps must keep earlier references valid
// as they grow.
const Uuid& EntityImporter::Map(IdMapKind kind, const Uuid& sourceId, const Uuid& targetId) {
  maps_.AddIdMapping(kind, sourceId, targetId);
  return maps_.MapId(kind, sourceId);
}

// Attributes ------------------------------------------------------------------------------

Attribute* EntityImporter::FindEquivalentAttribute(const Attribute& source) {
  // The match is returned after this list has been destroyed, which relies on the list not owning
  // its attributes.
  DestroyingPtr<DestroyableList<Attribute*>> all(target_->GetAttributeRepository()->GetAll());
  for (int32_t i = 0; i < all->GetCount(); ++i) {
    Attribute* candidate = all->Get(i);
    // All five properties must agree. A target "Status" holding another value type is not a match,
    // and the source attribute is then copied under a title made unique. The first match in
    // repository order wins.
    if (candidate->GetType() == source.GetType() &&
        candidate->GetValueType() == source.GetValueType() &&
        candidate->IsEditable() == source.IsEditable() &&
        SameText(candidate->GetTitle(), source.GetTitle()) &&
        SameText(candidate->GetCategory(), source.GetCategory())) {
      return candidate;
    }
  }
  return nullptr;
}

// The read-only twin of FindOrImportAttribute. Comparisons use it so that testing a form, rule or
// perspective that turns out not to match leaves no new attributes in the target.
PocoUuid EntityImporter::CorrespondingAttributeId(const Uuid& sourceAttributeId) {
  // System and virtual attributes have the same id in both notebooks, so their ids pass through,
  // as does the null id.
  if (sourceAttributeId.IsNull() || IsSystemAttributeId(sourceAttributeId) ||
      IsVirtualAttributeId(sourceAttributeId)) {
    return PocoUuid(sourceAttributeId);
  }
  const Uuid& mapped = maps_.MapId(IdMapKind::Attribute, sourceAttributeId);
  if (!mapped.IsNull()) return PocoUuid(mapped);
  const Attribute* source = source_->GetAttributeRepository()->Find(sourceAttributeId);
  // An equivalent found here is not entered in the map; that is left to FindOrImportAttribute,
  // when the attribute is really needed.
  const Attribute* match = source ? FindEquivalentAttribute(*source) : nullptr;
  return match ? PocoUuid(match->GetId()) : PocoUuid(NullUuid());
}

const Uuid& EntityImporter::FindOrImportAttribute(const Uuid& id) {
  // Hands back the caller's own reference, so the result lives no longer than the argument.
  // Callers that keep it longer take a PocoUuid copy.
  if (IsSystemAttributeId(id) || IsVirtualAttributeId(id)) return id;
  const Uuid& mapped = maps_.MapId(IdMapKind::Attribute, id);
  if (!mapped.IsNull()) return mapped;
  const Attribute* source = source_->GetAttributeRepository()->Find(id);
  if (source == nullptr) return NullUuid();
  // The match is mapped, so the next request for this id ends at the lookup above without another
  // scan of the target.
  if (const Attribute* match = FindEquivalentAttribute(*source)) {
    return Map(IdMapKind::Attribute, id, match->GetId());
  }
  AttributeRepository* attributes = target_->GetAttributeRepository();
  DestroyingPtr<Attribute> copy(source->CloneWithNewId());
  DestroyingPtr<String> title(attributes->MakeUniqueTitle(source->GetTitle()));
  copy->SetTitle(*title);
  // Ownership is released before Add, and the plain pointer is kept to read the new id for the
  // mapping.
  Attribute* added = copy.release();
  attributes->Add(added);
  return Map(IdMapKind::Attribute, id, added->GetId());
}

// Criteria, forms and rules -----------------------------------------------------------------

DestroyingPtr<CriteriaList> EntityImporter::CopyCriteria(const CriteriaList& source) {
  // The source repository is passed because the criteria still carry source ids; the importer,
  // passed as resolver, turns them into target ids and copies missing attributes on the way.
  return CriteriaCopier(source_->GetAttributeRepository(), *this).CopyCriteriaList(source);
}

// Compares position by position: the same two criteria in reverse order do not correspond.
// Attribute ids are translated before comparing, while conditions and values are compared as they
// stand.
bool EntityImporter::CriteriaCorrespond(const CriteriaList& source, const CriteriaList& target) {
  if (source.GetCount() != target.GetCount()) return false;
  for (uint32_t i = 0; i < source.GetCount(); ++i) {
    const Criterion& mine = source.GetItem(i);
    const Criterion& theirs = target.GetItem(i);
    if (!Same(CorrespondingAttributeId(mine.GetAttributeId()), theirs.GetAttributeId()) ||
        mine.GetCondition() != theirs.GetCondition() ||
        !mine.GetValue().Equals(theirs.GetValue())) {
      return false;
    }
  }
  return true;
}

// Two forms correspond when their fields name corresponding attributes in the same order. Height
// multipliers are not compared, so a form differing just in those is still reused.
bool EntityImporter::FieldsCorrespond(const Form& source, const Form& target) {
  const List<FormField*>& mine = source.GetFields();
  const List<FormField*>& theirs = target.GetFields();
  if (mine.GetCount() != theirs.GetCount()) return false;
  DestroyingPtr<Enumerator<FormField*>> a(mine.GetEnumerator());
  DestroyingPtr<Enumerator<FormField*>> b(theirs.GetEnumerator());
  // The counts are equal at this point, so both enumerators end together and no trailing field is
  // missed.
  while (a->MoveNext() && b->MoveNext()) {
    if (!Same(CorrespondingAttributeId(a->GetCurrent()->GetAttributeId()),
              b->GetCurrent()->GetAttributeId())) {
      return false;
    }
  }
  return true;
}

// Builds a fresh field list with target attribute ids and replaces the target's fields as a whole.
// It serves both a built-in form being overwritten and a new clone.
void EntityImporter::CopyFields(const Form& source, Form& target) {
  VectorList<FormField*, DestroyReleasePolicy> fields;
  DestroyingPtr<Enumerator<FormField*>> each(source.GetFields().GetEnumerator());
  while (each->MoveNext()) {
    const FormField* field = each->GetCurrent();
    // Kept by value, because the resolver may return a reference into the source field or into the
    // map.
    const PocoUuid attributeId(FindOrImportAttribute(field->GetAttributeId()));
    fields.Add(CreateFormField(attributeId, field->GetHeightMultiplier()));
  }
  target.SetFields(fields);
}

const Uuid& EntityImporter::FindOrImportForm(const Uuid& id) {
  const Uuid& mapped = maps_.MapId(IdMapKind::Form, id);
  if (!mapped.IsNull()) return mapped;
  const Form* source = source_->GetFormRepository()->Find(id);
  if (source == nullptr) return NullUuid();
  FormRepository* forms = target_->GetFormRepository();
  // In overwrite mode a built-in form is sought by its fixed id alone. If the target lacks it, the
  // search by title is skipped and the form is copied below.
  if (mode_ == EntityImportMode::Overwrite && source->GetOrigin() == Origin::BuiltIn) {
    if (Form* own = forms->Find(id)) {
      own->SetTitle(source->GetTitle());
      CopyFields(*source, *own);
      return Map(IdMapKind::Form, id, own->GetId());
    }
  } else {
    DestroyingPtr<DestroyableList<Form*>> all(forms->GetAll());
    for (int32_t i = 0; i < all->GetCount(); ++i) {
      Form* candidate = all->Get(i);
      // A form with the same title but fields A, B against B, A is no match; it is copied and its
      // title made unique.
      if (SameText(candidate->GetTitle(), source->GetTitle()) &&
          FieldsCorrespond(*source, *candidate)) {
        return Map(IdMapKind::Form, id, candidate->GetId());
      }
    }
  }
  DestroyingPtr<Form> copy(source->CloneWithNewId());
  DestroyingPtr<String> title(forms->MakeUniqueTitle(source->GetTitle()));
  copy->SetTitle(*title);
  // The clone starts with the source's fields, whose attribute ids mean nothing in the target, so
  // they are replaced before the form is added.
  CopyFields(*source, *copy);
  Form* added = copy.release();
  forms->Add(added);
  return Map(IdMapKind::Form, id, added->GetId());
}

const Uuid& EntityImporter::FindOrImportFormattingRule(const Uuid& id) {
  const Uuid& mapped = maps_.MapId(IdMapKind::FormattingRule, id);
  if (!mapped.IsNull()) return mapped;
  const FormattingRule* source = source_->GetFormattingRuleRepository()->Find(id);
  if (source == nullptr) return NullUuid();
  FormattingRuleRepository* rules = target_->GetFormattingRuleRepository();
  // The same split as for forms: overwriting goes by fixed id, everything else by comparing
  // content.
  if (mode_ == EntityImportMode::Overwrite && source->GetOrigin() == Origin::BuiltIn) {
    if (FormattingRule* own = rules->Find(id)) {
      own->SetTitle(source->GetTitle());
      own->GetCriteria().Assign(*CopyCriteria(source->GetCriteria()));
      return Map(IdMapKind::FormattingRule, id, own->GetId());
    }
  } else {
    DestroyingPtr<DestroyableList<FormattingRule*>> all(rules->GetAll());
    for (int32_t i = 0; i < all->GetCount(); ++i) {
      FormattingRule* candidate = all->Get(i);
      // The enabled state is not part of the comparison, so a disabled rule can be represented by
      // an enabled one that is otherwise equal.
      if (SameText(candidate->GetTitle(), source->GetTitle()) &&
          candidate->GetFormatting().Equals(source->GetFormatting()) &&
          CriteriaCorrespond(source->GetCriteria(), candidate->GetCriteria())) {
        return Map(IdMapKind::FormattingRule, id, candidate->GetId());
      }
    }
  }
  // A copy belongs to no section, whatever section the source rule had.
  DestroyingPtr<FormattingRule> copy(
      CreateFormattingRule(source->GetTitle(), *CopyCriteria(source->GetCriteria()),
                           source->GetFormatting(), source->IsEnabled()));
  // The title is passed on unchanged, unlike that of a form, so a rule with other criteria can
  // stand beside one of the same name.
  if (!copy) throw std::bad_alloc();
  FormattingRule* added = copy.release();
  rules->Add(added);
  return Map(IdMapKind::FormattingRule, id, added->GetId());
}

// Perspectives ------------------------------------------------------------------------------

void EntityImporter::CopyPerspectiveSettings(const Perspective& source, Perspective& target) {
  // Shared by the overwrite of a built-in perspective and the making of a new copy. Criteria and
  // visible attributes both go through the importer, which may add attributes to the target.
  target.SetTitle(source.GetTitle());
  target.GetCriteria().Assign(*CopyCriteria(source.GetCriteria()));
  target.SetVisibleAttributes(*EntityListCopier(EntityType::Attribute, *this)
                                   .CopyEntityList(source.GetVisibleAttributes()));
}

const Uuid& EntityImporter::FindOrImportPerspective(const Uuid& id) {
  const Uuid& mapped = maps_.MapId(IdMapKind::Perspective, id);
  if (!mapped.IsNull()) return mapped;
  const Perspective* source = source_->GetPerspectiveRepository()->FindById(id);
  if (source == nullptr) return NullUuid();
  PerspectiveRepository* perspectives = target_->GetPerspectiveRepository();
  // Decides whether the target is searched for an equal perspective. One that belongs to an
  // ordinary section is copied with its section instead of being matched.
  const bool isTemplate = Same(source->GetSectionId(), GetTemplatesSectionId());
  if (mode_ == EntityImportMode::Overwrite && source->GetOrigin() == Origin::BuiltIn) {
    if (Perspective* own = perspectives->FindById(id)) {
      CopyPerspectiveSettings(*source, *own);
      return Map(IdMapKind::Perspective, id, own->GetId());
    }
  } else if (isTemplate) {
    DestroyingPtr<DestroyableList<Perspective*>> all(perspectives->FindTemplatePerspectives());
    for (int32_t i = 0; i < all->GetCount(); ++i) {
      Perspective* candidate = all->Get(i);
      const OrderSpec* mine = source->GetGroupSpec();
      const OrderSpec* theirs = candidate->GetGroupSpec();
      // Two missing group specs count as equal; a missing one against a present one does not. The
      // null tests also guard the call to Equals.
      const bool sameGroupSpec = (mine == nullptr && theirs == nullptr) ||
                                 (mine != nullptr && theirs != nullptr && mine->Equals(*theirs));
      if (SameText(candidate->GetTitle(), source->GetTitle()) &&
          candidate->GetVisibility() == source->GetVisibility() && sameGroupSpec &&
          CriteriaCorrespond(source->GetCriteria(), candidate->GetCriteria())) {
        return Map(IdMapKind::Perspective, id, candidate->GetId());
      }
    }
  }
  // This looks the section up without importing it, and a section not yet mapped yields the null
  // id. FindOrImportSection therefore maps its copy before it walks the section's perspectives.
  const PocoUuid sectionId(source->GetSectionId().IsNull()
                               ? static_cast<const Uuid&>(NullUuid())
                               : ResolveSectionId(source->GetSectionId()));
  DestroyingPtr<Perspective> copy(CreateSectionPerspective(source->GetType(), sectionId));
  if (!copy) throw std::bad_alloc();
  copy->SetVisibility(source->GetVisibility());
  copy->SetIconIndex(source->GetIconIndex());
  // Plotted attributes are rows that refer to the attribute: they need the target's ids.
  VectorList<PlotField*, DestroyReleasePolicy> plots;
  DestroyingPtr<Enumerator<PlotField*>> plot(source->GetPlotFields().GetEnumerator());
  while (plot->MoveNext()) {
    const PlotField* field = plot->GetCurrent();
    const Uuid& attributeId = FindOrImportAttribute(field->GetAttributeId());
    // A plotted attribute that the source itself does not know has no target id, so its plot field
    // is left out.
    if (attributeId.IsNull()) continue;
    plots.Add(new PlotFieldImpl(attributeId, field->GetColorCode(), field->GetLabel()));
  }
  copy->SetPlotFields(plots);
  // Sorting and grouping are handled alike through pairs of getter and setter. A spec that the
  // source lacks is skipped, which leaves the copy as it was created.
  for (auto [get, set] : {std::pair{&Perspective::GetSortSpec, &Perspective::SetSortSpec},
                          std::pair{&Perspective::GetGroupSpec, &Perspective::SetGroupSpec}}) {
    const OrderSpec* order = (source->*get)();
    if (order == nullptr) continue;
    DestroyingPtr<OrderSpec> made(CreateOrderSpec(FindOrImportAttribute(order->GetAttributeId()),
                                                  order->GetValueType(), order->GetDirection()));
    ((*copy).*set)(made.get());
  }
  CopyPerspectiveSettings(*source, *copy);
  Perspective* added = copy.release();
  perspectives->Add(added);
  return Map(IdMapKind::Perspective, id, added->GetId());
}

// Tags and text styles ----------------------------------------------------------------------

const Uuid& EntityImporter::FindOrImportTag(const Uuid& id) {
  const Uuid& mapped = maps_.MapId(IdMapKind::Tag, id);
  if (!mapped.IsNull()) return mapped;
  const Tag* source = source_->GetTagRepository()->Find(id);
  if (source == nullptr) return NullUuid();
  // The parent is resolved first, recursively up to the top. For "Urgent" below "Work", "Work" is
  // found or copied first and "Urgent" is then sought below it. A parent unknown to the source
  // gives the null id, and the tag is treated as one without a parent.
  const PocoUuid parentId(source->GetParentId().IsNull() ? static_cast<const Uuid&>(NullUuid())
                                                         : FindOrImportTag(source->GetParentId()));
  TagRepository* tags = target_->GetTagRepository();
  DestroyingPtr<DestroyableList<Tag*>> named(tags->FindAllByName(source->GetName()));
  // A name alone does not identify a tag: "Urgent" below "Home" is passed over when the wanted
  // parent is "Work".
  for (int32_t i = 0; named && i < named->GetCount(); ++i) {
    if (Same(named->Get(i)->GetParentId(), parentId)) {
      return Map(IdMapKind::Tag, id, named->Get(i)->GetId());
    }
  }
  Tag* added = source->CopyWithParent(parentId);
  if (added == nullptr) throw std::bad_alloc();
  tags->Add(added);
  return Map(IdMapKind::Tag, id, added->GetId());
}

const Uuid& EntityImporter::FindOrImportTextStyle(const Uuid& id) {
  // The source style is loaded even when the id is already mapped, because overwrite mode needs
  // its name and definition further down.
  const TextStyle* source = source_->GetTextStyleRepository()->Find(id);
  if (source == nullptr) return NullUuid();
  TextStyleRepository* styles = target_->GetTextStyleRepository();
  const Uuid* found = &maps_.MapId(IdMapKind::TextStyle, id);
  if (found->IsNull()) {
    TextStyle* counterpart = styles->FindByIdentifier(source->GetIdentifier());
    // The identifier finds the counterpart, but the wrapper tag must agree as well. If it differs,
    // a new style is made and its identifier is made unique, since the old one is taken.
    if (counterpart != nullptr && SameText(counterpart->GetWrapperTag(), source->GetWrapperTag())) {
      found = &Map(IdMapKind::TextStyle, id, counterpart->GetId());
    }
  }
  if (found->IsNull()) {
    // The base style comes first, because the copy is created with the base's target id. The
    // recursion ends at a style without a base.
    const PocoUuid baseId(source->GetBaseStyleId().IsNull()
                              ? static_cast<const Uuid&>(NullUuid())
                              : FindOrImportTextStyle(source->GetBaseStyleId()));
    DestroyingPtr<TextStyle> copy(source->CopyWithBaseStyle(baseId));
    if (!copy) throw std::bad_alloc();
    DestroyingPtr<String> name(styles->CreateUniqueName(source->GetName()));
    DestroyingPtr<String> identifier(styles->CreateUniqueIdentifier(source->GetIdentifier()));
    copy->SetName(*name);
    // The identifier is set through the implementation class, hence the cast; a style of another
    // class keeps the identifier it was copied with.
    if (auto* impl = dynamic_cast<TextStyleImpl*>(copy.get())) impl->SetIdentifier(*identifier);
    TextStyle* added = copy.release();
    styles->Add(added);
    return Map(IdMapKind::TextStyle, id, added->GetId());
  }
  // Reached when a target style was matched just now or mapped earlier. Merge mode returns it as
  // it is.
  if (mode_ == EntityImportMode::Overwrite) {
    if (TextStyle* own = styles->Find(*found)) {
      own->SetName(source->GetName());
      own->SetDefinition(source->GetDefinition());
    }
  }
  return *found;
}

// Notes and templates -----------------------------------------------------------------------

bool EntityImporter::IsTemplateNote(const Note& note) const {
  // A note is a template by where it lies: its outline must belong to the templates section. A
  // note without an outline is not one.
  const Outline* outline = note.GetOutline();
  return outline != nullptr && Same(outline->GetSectionId(), GetTemplatesSectionId());
}

Note* EntityImporter::TemplatesRoot() {
  Outline* outline = target_->GetOutline(GetTemplatesSectionId());
  // Throwing here keeps a missing templates outline from reaching ImportNote as a null parent.
  if (outline == nullptr) throw InvalidOperationException();
  return outline->GetRoot();
}

const Uuid& EntityImporter::ResolveNoteId(const Uuid& id) {
  const Uuid& mapped = maps_.MapId(IdMapKind::Note, id);
  if (!mapped.IsNull()) return mapped;
  // Ordinary notes are not imported on demand: an id that is neither mapped nor a template's
  // answers the null id. This keeps a link from pulling in notes that were not chosen.
  return FindOrImportNoteTemplate(id);
}

const Uuid& EntityImporter::FindOrImportNoteTemplate(const Uuid& id) {
  // The map is asked before the test for system templates. ImportNoteTemplates copies and maps a
  // system template that the target lacks, and that copy must win over the fixed id.
  const Uuid& mapped = maps_.MapId(IdMapKind::Note, id);
  if (!mapped.IsNull()) return mapped;
  Note* source = source_->GetNoteRepository()->Find(id);
  if (source == nullptr || !IsTemplateNote(*source)) return NullUuid();
  if (IsSystemTemplateId(id)) return id;
  if (Note* counterpart = FindTemplateCounterpart(*source)) {
    return Map(IdMapKind::Note, id, counterpart->GetId());
  }
  return ImportNote(id, TemplatesRoot());
}

// Templates are matched by template name alone, without comparing content, and the first match is
// used.
Note* EntityImporter::FindTemplateCounterpart(const Note& source) {
  DestroyingPtr<DestroyableList<Note*>> templates(target_->GetNoteRepository()->GetTemplateNotes());
  for (int32_t i = 0; templates && i < templates->GetCount(); ++i) {
    Note* candidate = templates->Get(i);
    if (SameText(candidate->GetTemplateName(), source.GetTemplateName())) return candidate;
  }
  return nullptr;
}

// Makes a new copy on each call without asking the map, so the template methods check the map
// before calling. Child notes are not copied.
const Uuid& EntityImporter::ImportNote(const Uuid& noteId, Note* parent) {
  // The child is added through the parent's outline, so a parent outside an outline is refused
  // before anything is created.
  if (parent == nullptr || parent->GetOutline() == nullptr) throw InvalidArgumentException();
  Note* source = source_->GetNoteRepository()->Find(noteId);
  if (source == nullptr) return NullUuid();
  Note* copy = parent->GetOutline()->AddLastChild(parent);
  if (copy == nullptr) throw InvalidOperationException();
  // Mapped before its values are copied, so that a note naming itself finds its copy.
  const Uuid& copyId = Map(IdMapKind::Note, noteId, copy->GetId());
  NoteUpdateBatch batch(*copy);
  NoteValuesCopier(source_->GetAttributeRepository(), sourceNotes_, &resources_, *this)
      .CopyValues(*source, *copy);
  return copyId;
}

void EntityImporter::ImportNoteTemplates() {
  ForEach(source_->GetNoteRepository()->GetTemplateNotes(), [this](const PocoUuid& id) {
    // A template may already have been imported or matched because another entity referred to it;
    // importing it again would make a second copy.
    if (!maps_.MapId(IdMapKind::Note, id).IsNull()) return;
    Note* source = source_->GetNoteRepository()->Find(id);
    if (source == nullptr) return;
    // System templates are found by their fixed id and the others by name, so a renamed system
    // template is still recognised.
    Note* counterpart = IsSystemTemplateId(id) ? target_->GetNoteRepository()->Find(id)
                                               : FindTemplateCounterpart(*source);
    if (counterpart == nullptr) {
      ImportNote(id, TemplatesRoot());
      return;
    }
    // A system template present in the target keeps its id, so it needs no mapping.
    if (!IsSystemTemplateId(id)) Map(IdMapKind::Note, id, counterpart->GetId());
    if (mode_ != EntityImportMode::Overwrite) return;
    NoteUpdateBatch batch(*counterpart);
    // Cleared first so that the result holds no leftovers: a value that the target template has
    // and the source lacks would otherwise survive the copying.
    counterpart->GetAttributeValueMap().Clear();
    NoteValuesCopier(source_->GetAttributeRepository(), sourceNotes_, &resources_, *this)
        .CopyValues(*source, *counterpart);
  });
}

// The note copier's callback is what brings branch and section notes into the map. Without it
// their links could not be resolved, nor would the final pass find them. The listener is given the
// map's running total, not a count for the current branch.
void EntityImporter::OnNoteCopied(const Uuid& sourceNoteId, const Uuid& copyId) {
  maps_.AddIdMapping(IdMapKind::Note, sourceNoteId, copyId);
  if (listener_ != nullptr) listener_->NotesCopied(maps_.GetMappedNoteCount());
}

Note* EntityImporter::ImportBranches(const Uuid& sectionId, const List<Uuid*>& noteIds,
                                     Note* target, NoteDestination destination, CopyDepth depth) {
  NoteCopier copier(source_, &resources_, *this);
  copier.SetEventListener(this);
  Note* last = nullptr;
  DestroyingPtr<Enumerator<Uuid*>> each(noteIds.GetEnumerator());
  while (each->MoveNext()) {
    if (each->GetCurrent() == nullptr) continue;
    // Each listed note gets its own enumeration of tree items, while the target note stays the
    // same for all of them.
    DestroyingPtr<Enumerator<const TreeItem*>> items(
        source_->GetNoteRepository()->GetTreeItems(sectionId, *each->GetCurrent()));
    last = copier.CopyNotes(*items, target, destination, depth);
  }
  return last;
}

// Section groups and sections ---------------------------------------------------------------

const Uuid& EntityImporter::ResolveSectionGroupId(const Uuid& id) {
  // Looks up without importing, so a mere reference to a group or section does not bring its
  // content along.
  return IsBuiltInGroup(id) ? id : maps_.MapId(IdMapKind::SectionGroup, id);
}

const Uuid& EntityImporter::ResolveSectionId(const Uuid& id) {
  return IsSystemSection(id) ? id : maps_.MapId(IdMapKind::Section, id);
}

// Works with ImportSectionGroupOnly as a recursion towards the root. For a section in C, with C in
// B and B in A, the groups are created in the order A, B, C. A null or built-in id ends the climb
// and is returned unchanged.
const Uuid& EntityImporter::TargetGroupFor(const Uuid& sourceGroupId) {
  if (sourceGroupId.IsNull() || IsBuiltInGroup(sourceGroupId)) return sourceGroupId;
  const Uuid& mapped = maps_.MapId(IdMapKind::SectionGroup, sourceGroupId);
  return mapped.IsNull() ? ImportSectionGroupOnly(sourceGroupId) : mapped;
}

const Uuid& EntityImporter::ImportSectionGroupOnly(const Uuid& id) {
  const Uuid& mapped = maps_.MapId(IdMapKind::SectionGroup, id);
  if (!mapped.IsNull()) return mapped;
  const SectionGroup* source = source_->GetSectionGroupRepository()->Find(id);
  if (source == nullptr) return NullUuid();
  // A group whose parent was not imported goes under the parent's copy, made first: a group
  // needs a parent that exists in the target.
  const PocoUuid parentId(TargetGroupFor(source->GetParentId()));
  // Without a parent in the target or a notebook id there is nothing to attach the group to, so
  // the null id is answered and nothing is created.
  if (parentId.IsNull() || target_->GetNotebookId() == nullptr) return NullUuid();
  SectionGroupRepository* groups = target_->GetSectionGroupRepository();
  DestroyingPtr<SectionGroup> copy(source->CloneWithNewId(*target_->GetNotebookId(), parentId));
  if (!copy) throw std::bad_alloc();
  // The title is made unique with regard to the target parent, so that parent is resolved before
  // the title is.
  DestroyingPtr<String> title(groups->MakeUniqueTitle(source->GetTitle(), parentId));
  copy->SetTitle(*title);
  // The source's template is a note of the source: only its counterpart may be named here.
  copy->SetDefaultNoteTemplateId(source->GetDefaultNoteTemplateId().IsNull()
                                     ? static_cast<const Uuid&>(NullUuid())
                                     : ResolveNoteId(source->GetDefaultNoteTemplateId()));
  SectionGroup* added = copy.release();
  groups->Add(added);
  return Map(IdMapKind::SectionGroup, id, added->GetId());
}

const Uuid& EntityImporter::FindOrImportSectionGroup(const Uuid& id) {
  if (IsBuiltInGroup(id)) return id;
  const Uuid& mapped = maps_.MapId(IdMapKind::SectionGroup, id);
  if (!mapped.IsNull()) return mapped;
  const Uuid& made = ImportSectionGroupOnly(id);
  // The group is mapped before its content is walked, so its sub-groups and sections find it as
  // their parent through the map. A group mapped earlier is answered above without this walk.
  if (!made.IsNull()) ImportUserSectionGroupsAndSectionsFromSectionGroup(id);
  return made;
}

const Uuid& EntityImporter::FindOrImportSection(const Uuid& id) {
  if (IsSystemSection(id)) return id;
  const Uuid& mapped = maps_.MapId(IdMapKind::Section, id);
  if (!mapped.IsNull()) return mapped;
  const Section* source = source_->GetSectionRepository()->Find(id);
  if (source == nullptr) return NullUuid();
  const PocoUuid groupId(TargetGroupFor(source->GetSectionGroupId()));
  // A section whose group cannot be found or made is not imported, and the caller gets the null
  // id.
  if (groupId.IsNull()) return NullUuid();
  SectionRepository* sections = target_->GetSectionRepository();
  DestroyingPtr<Section> copy(source->CloneWithNewId(groupId));
  if (!copy) throw std::bad_alloc();
  DestroyingPtr<String> title(sections->MakeUniqueTitle(source->GetTitle(), groupId));
  copy->SetTitle(*title);
  // The clone carries default ids that belong to the source. They are cleared now and set again
  // further down, once the section is mapped and its perspectives can be copied into it.
  copy->SetDefaultNoteTemplateId(NullUuid());
  copy->SetDefaultPerspectiveId(NullUuid());
  Section* added = copy.release();
  sections->Add(added);
  const Uuid& copyId = Map(IdMapKind::Section, id, added->GetId());

  ForEach(source_->GetPerspectiveRepository()->FindBySection(id),
          [this](const PocoUuid& perspectiveId) { FindOrImportPerspective(perspectiveId); });
  // The walk above has normally mapped this perspective already, so this is then just a lookup;
  // otherwise it is imported here.
  if (!source->GetDefaultPerspectiveId().IsNull()) {
    added->SetDefaultPerspectiveId(FindOrImportPerspective(source->GetDefaultPerspectiveId()));
  }
  if (!source->GetDefaultNoteTemplateId().IsNull()) {
    added->SetDefaultNoteTemplateId(ResolveNoteId(source->GetDefaultNoteTemplateId()));
  }

  NoteCopier copier(source_, &resources_, *this);
  copier.SetEventListener(this);
  // The null note id asks for the tree items of the whole section rather than of one branch.
  DestroyingPtr<Enumerator<const TreeItem*>> items(
      source_->GetNoteRepository()->GetTreeItems(id, NullUuid()));
  // The outline is requested by the copy's id, so the section has to be registered with its
  // repository before this point.
  Outline* outline = target_->GetOutline(copyId);
  if (outline == nullptr) throw InvalidOperationException();
  copier.CopyNotes(*items, outline->GetRoot(), NoteDestination::LastChild,
                   CopyDepth::WithDescendants);
  return copyId;
}

Section* EntityImporter::ImportUserSection(const Uuid& sectionId) {
  const Uuid& id = FindOrImportSection(sectionId);
  // Translates the null id into a null pointer, so callers need not look up an id that does not
  // exist.
  return id.IsNull() ? nullptr : target_->GetSectionRepository()->Find(id);
}

void EntityImporter::ImportUserSectionGroupsAndSections() {
  ImportUserSectionGroupsAndSectionsFromSectionGroup(GetUserRootSectionGroupId());
}

// Recurses through FindOrImportSectionGroup, which calls back here for each group it creates.
// Sub-groups are handled before the sections that lie directly in this group.
void EntityImporter::ImportUserSectionGroupsAndSectionsFromSectionGroup(const Uuid& groupId) {
  ForEach(source_->GetSectionGroupRepository()->GetChildren(groupId), [this](const PocoUuid& id) {
    // Built-in groups are not walked from here, and a group mapped earlier in the run is not
    // walked a second time.
    if (IsBuiltInGroup(id) || !maps_.MapId(IdMapKind::SectionGroup, id).IsNull()) return;
    FindOrImportSectionGroup(id);
  });
  ImportUserSectionsFromSectionGroup(groupId);
}

void EntityImporter::ImportUserSections() {
  ImportUserSectionsFromSectionGroup(GetUserRootSectionGroupId());
}

void EntityImporter::ImportUserSectionsFromSectionGroup(const Uuid& groupId) {
  ForEach(source_->GetSectionRepository()->GetSectionsOfGroup(groupId), [this](const PocoUuid& id) {
    // A system section is not in the map, so it does reach the call, which returns its id without
    // copying anything.
    if (maps_.MapId(IdMapKind::Section, id).IsNull()) FindOrImportSection(id);
  });
}

// Walks over every entity of a kind ---------------------------------------------------------

void EntityImporter::ImportAttributes() {
  // The walk needs no particular order against the others: an attribute already brought over for a
  // form or rule is found in the map and skipped.
  ForEach(source_->GetAttributeRepository()->GetAll(),
          [this](const PocoUuid& id) { FindOrImportAttribute(id); });
}

void EntityImporter::ImportForms() {
  ForEach(source_->GetFormRepository()->GetAll(),
          [this](const PocoUuid& id) { FindOrImportForm(id); });
}

void EntityImporter::ImportTextStyles() {
  ForEach(source_->GetTextStyleRepository()->GetAll(),
          [this](const PocoUuid& id) { FindOrImportTextStyle(id); });
}

void EntityImporter::ImportTags() {
  // The listing may name a child before its parent. The parent is then imported with the child and
  // found in the map when its own turn comes.
  ForEach(source_->GetTagRepository()->GetAll(),
          [this](const PocoUuid& id) { FindOrImportTag(id); });
}

void EntityImporter::ImportFormattingRules() {
  ForEach(source_->GetFormattingRuleRepository()->GetAll(),
          [this](const PocoUuid& id) { FindOrImportFormattingRule(id); });
}

void EntityImporter::ImportTemplatePerspectives() {
  // Limited to templates, because the perspectives of a section are imported together with that
  // section.
  ForEach(source_->GetPerspectiveRepository()->FindTemplatePerspectives(),
          [this](const PocoUuid& id) { FindOrImportPerspective(id); });
}

// The final pass ----------------------------------------------------------------------------

void EntityImporter::RewriteNote(Note* note) {
  // Restricts the visit to the note content attribute. The replacer asks this importer for the
  // target id of each reference it meets, which is why the maps should be complete by now.
  const Uuid& contentId = GetSystemAttributeId(SystemAttribute::NoteContent);
  NodusEntityReplacer replacer(*this);
  SingleNoteNodusVisitor(targetNotes_, &contentId, note).Visit(replacer);
  // Indexing follows the rewrite so that the index sees the final content. A target without an
  // index service skips it.
  if (IndexService* index = target_->GetIndexService()) index->IndexNote(note, nullptr);
}

ErrorCode EntityImporter::PostProcessImportedNotes() {
  target_->BeginTransaction();
  ErrorCode result = target_->Commit();
  // On a failed commit the notes are left unrewritten and the error goes straight to the caller.
  if (result != ErrorCode::Success) return result;
  // The ids are gathered before any note is touched, because rewriting can import a template on
  // demand and so add mappings while the enumerator is still open.
  std::vector<PocoUuid> copies;
  DestroyingPtr<Enumerator<const Uuid*>> each(maps_.GetMappedNoteIds());
  while (each->MoveNext()) copies.emplace_back(*each->GetCurrent());
  for (const PocoUuid& id : copies) {
    Note* note = target_->GetNoteRepository()->Find(id);
    // A mapped note that the target no longer finds is passed over and does not count as
    // processed.
    if (note == nullptr) continue;
    RewriteNote(note);
    // The counter belongs to the importer, so a second pass goes on from the previous number:
    // after 5 notes, the next report is 6.
    ++processed_;
    if (listener_ != nullptr) listener_->NotesProcessed(processed_);
  }
  // The rewritten markup is written too: the caller may hold no transaction that would.
  return target_->Flush();
}

// The counterpart for a single note, without progress reports. A null note skips the rewriting,
// but the commit and the flush still take place.
ErrorCode EntityImporter::PostProcessImportedNote(Note* note) {
  target_->BeginTransaction();
  const ErrorCode result = target_->Commit();
  if (result != ErrorCode::Success) return result;
  if (note != nullptr) RewriteNote(note);
  return target_->Flush();
}

// Importing can leave such notes behind: when one note of a clone group of three is copied, its
// copy has no partner in the target.
void EntityImporter::CleanAfterImport() { targetNotes_->DissolveSingleMemberCloneGroups(); }

void EntityImporter::UpdateNotebookAttributes() {
  Notebook* from = source_->GetNotebook();
  Notebook* to = target_->GetNotebook();
  // The color code is the one notebook property carried over. If either notebook is missing,
  // nothing changes.
  if (from != nullptr && to != nullptr) to->SetColorCode(from->GetColorCode());
}

}  // namespace KestrinCore
