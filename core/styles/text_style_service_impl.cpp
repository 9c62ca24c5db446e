/*
 * Turns style definitions into formatting objects and back, builds the style sheet, and controls
 * base style changes and removal. There are two cascades: StoredCascade reads the mapper's rows
 * for the cascaded formatting getters, while LiveCascade walks the style objects for
 * MergeDefinition. The cascaded getters and the builders of the sheet and the identifier list log
 * an exception and return an empty, partial or failed result; the other interface methods run in
 * GuardInterface. A definition is edited by working out its whole new CSS text and setting that on
 * the style.
 */
#include "styles/text_style_service_impl.h"

#include <Poco/Exception.h>

#include "api/character_formatting.h"
#include "api/entity_manager.h"
#include "api/formatting.h"
#include "api/note_repository.h"
#include "api/object_deleter.h"
#include "api/paragraph_formatting.h"
#include "api/text_style.h"
#include "api/text_style_repository.h"
#include "api/unit_of_work.h"
#include "base/boundary_guard.h"
#include "base/fallible_impl.h"
#include "base/implementation_of.h"
#include "base/poco_uuid.h"
#include "base/release_policy.h"
#include "base/set_collection.h"
#include "base/string_impl.h"
#include "markup/css_property_set.h"
#include "markup/note_nodus_visitor.h"
#include "schema/system_attributes.h"
#include "styles/built_in_text_styles.h"
#include "styles/style_css.h"
#include "styles/text_style_impl.h"
#include "styles/text_style_mapper.h"
#include "styles/text_style_remover.h"

namespace KestrinCore {
namespace {

// Bounds the walk in LiveCascade: a style takes values from at most ten bases above it, and the
// loop ends even if the bases form a ring.
constexpr int kMaxCascadeDepth = 10;

bool SameId(const Uuid& a, const Uuid& b) { return PocoValueOf(a) == PocoValueOf(b); }

TextStyleImpl& Impl(TextStyle* style) {
  return ImplementationOf<TextStyleImpl>(style, "text style");
}

}  // namespace

TextStyleMapper& TextStyleServiceImpl::Mapper() {
  // Takes the mapper straight from the unit of work, without the flush that the repository's
  // QueryMapper does first.
  return dynamic_cast<TextStyleMapper&>(
      *entityManager_->GetUnitOfWork()->GetMapper(EntityType::TextStyle));
}

std::string TextStyleServiceImpl::StoredCascade(const TextStyle& style) {
  const std::optional<std::string> cascaded =
      CascadedDefinition(Mapper().GetAllTextStyleData(), UuidToStdString(style.GetId()));
  // The cascaded getters catch this and return an empty formatting, so a style without a row does
  // not reach their callers as an error.
  if (!cascaded) throw Poco::NotFoundException("the text style is not stored");
  return *cascaded;
}

std::string TextStyleServiceImpl::LiveCascade(const TextStyle& style) {
  TextStyleRepository* styles = entityManager_->GetTextStyleRepository();
  CssPropertySet result = CssPropertySet::Parse(style.GetDefinition().c_str());
  const TextStyle* current = &style;
  for (int depth = 0; depth < kMaxCascadeDepth; ++depth) {
    if (current->GetBaseStyleId().IsNull()) break;
    const TextStyle* base = styles->Find(current->GetBaseStyleId());
    if (base == nullptr) break;
    // Only gaps are filled, so the style nearest to the start wins. Heading 1 keeps its own
    // font-size of 18pt and gets line-height 1.3 from Normal, which it does not set itself.
    result.AddMissingValues(CssPropertySet::Parse(base->GetDefinition().c_str()));
    current = base;
  }
  return result.ToString();
}

CharacterFormatting* TextStyleServiceImpl::CharacterFormattingFrom(const TextStyle& style) {
  // Reads the style's own definition only; a value that comes from a base style counts as unset
  // here.
  return GuardInterface("TextStyleService::CharacterFormattingFrom",
                        [&] { return CharacterFormattingFromCss(style.GetDefinition().c_str()); });
}

CharacterFormatting* TextStyleServiceImpl::CascadedCharacterFormattingFrom(const TextStyle& style) {
  try {
    return CharacterFormattingFromCss(StoredCascade(style));
  } catch (...) {
    LogCurrentException("TextStyleService::CascadedCharacterFormattingFrom");
    return CreateCharacterFormatting();
  }
}

void TextStyleServiceImpl::ApplyCharacterFormatting(const CharacterFormatting& formatting,
                                                    TextStyle* style) {
  GuardInterface("TextStyleService::ApplyCharacterFormatting", [&] {
    if (style == nullptr) throw Poco::NullPointerException("no text style");
    // The new text replaces the whole definition, and character values unset in the formatting are
    // dropped from it: an empty formatting applied to "font-weight: bold;" leaves an empty
    // definition.
    style->SetDefinition(
        StringImpl(ApplyCharacterFormattingToCss(style->GetDefinition().c_str(), formatting)));
  });
}

ParagraphFormatting* TextStyleServiceImpl::ParagraphFormattingFrom(const TextStyle& style) {
  return GuardInterface("TextStyleService::ParagraphFormattingFrom",
                        [&] { return ParagraphFormattingFromCss(style.GetDefinition().c_str()); });
}

ParagraphFormatting* TextStyleServiceImpl::CascadedParagraphFormattingFrom(const TextStyle& style) {
  // Handles failure as the character version does: the exception is logged and the caller still
  // gets an object to destroy.
  try {
    return ParagraphFormattingFromCss(StoredCascade(style));
  } catch (...) {
    LogCurrentException("TextStyleService::CascadedParagraphFormattingFrom");
    return CreateParagraphFormatting();
  }
}

void TextStyleServiceImpl::ApplyParagraphFormatting(const ParagraphFormatting& formatting,
                                                    TextStyle* style) {
  GuardInterface("TextStyleService::ApplyParagraphFormatting", [&] {
    if (style == nullptr) throw Poco::NullPointerException("no text style");
    style->SetDefinition(
        StringImpl(ApplyParagraphFormattingToCss(style->GetDefinition().c_str(), formatting)));
  });
}

Fallible<String>* TextStyleServiceImpl::CreateStyleDefintionsString(const String& scopeClassName) {
  try {
    std::optional<std::string> sheet =
        StyleSheetText(Mapper().GetAllTextStyleData(), scopeClassName.c_str());
    // An empty optional falls through to the same UnexpectedFailure as a caught exception, so the
    // caller gets a Fallible in both cases.
    if (sheet) return new FallibleImpl<String>(new StringImpl(*sheet));
  } catch (...) {
    LogCurrentException("TextStyleService::CreateStyleDefintionsString");
  }
  return new FallibleImpl<String>(ErrorCode::UnexpectedFailure);
}

DestroyableCollection<String*>* TextStyleServiceImpl::CreateStyleIdentifiersList() {
  auto* identifiers = new SetCollection<String*, DestroyReleasePolicy>();
  try {
    for (const auto& [id, record] : Mapper().GetAllTextStyleData()) {
      // Records without an identifier are left out. The collection holds the new strings under
      // DestroyReleasePolicy, and an exception midway leaves the ones added so far in the result.
      if (!record.identifier.empty()) identifiers->Add(new StringImpl(record.identifier));
    }
  } catch (...) {
    LogCurrentException("TextStyleService::CreateStyleIdentifiersList");
  }
  return identifiers;
}

ErrorCode TextStyleServiceImpl::SetBaseStyle(TextStyle* style, const Uuid& baseStyleId) {
  return GuardInterface("TextStyleService::SetBaseStyle", [&]() -> ErrorCode {
    if (style == nullptr || SameId(baseStyleId, style->GetId())) return ErrorCode::InvalidArgument;
    // Setting the base a style already has succeeds without touching the style, so no change event
    // follows.
    if (SameId(baseStyleId, style->GetBaseStyleId())) return ErrorCode::Success;
    // Asks whether the proposed base itself descends from this style. Heading 1 is based on
    // Normal, so making Heading 1 the base of Normal is refused. A null id removes the base and
    // cannot close a ring, so it skips the check.
    if (!baseStyleId.IsNull() && Mapper().IsBasedOn(style->GetId(), baseStyleId)) {
      return ErrorCode::BaseStyleCycle;
    }
    Impl(style).SetBaseStyleId(baseStyleId);
    return ErrorCode::Success;
  });
}

void TextStyleServiceImpl::ResetToOriginal(TextStyle* style) {
  GuardInterface("TextStyleService::ResetToOriginal", [&] {
    if (style == nullptr || style->GetOrigin() != Origin::BuiltIn) return;
    // The original is looked up by identifier because the name may have been changed: a Heading 5
    // renamed to Mine still has its old identifier. Base style and options stay as they are.
    const std::string identifier = style->GetIdentifier().c_str();
    if (!CanFindOriginalTextStyleData(identifier)) return;
    style->SetName(StringImpl(GetOriginalTextStyleNameFor(identifier)));
    style->SetDefinition(StringImpl(GetOriginalTextStyleDefinitionFor(identifier)));
  });
}

ErrorCode TextStyleServiceImpl::RemoveTextStyle(TextStyle* style) {
  return GuardInterface("TextStyleService::RemoveTextStyle", [&]() -> ErrorCode {
    if (style == nullptr || style->GetOrigin() != Origin::User) return ErrorCode::InvalidArgument;
    TextStyleRepository* styles = entityManager_->GetTextStyleRepository();
    // This count goes through the repository and so flushes first; a derived style that was added
    // but not committed blocks the removal too. All refusals come before the first note is
    // touched.
    if (styles->CountByBaseStyle(style->GetId()) != 0) return ErrorCode::TextStyleIsBase;
    NoteRepository* notes = entityManager_->GetNoteRepository();
    NoteService* noteService = entityManager_->GetNoteService();
    // Without the notes' services the class names could not be taken off the notes, and the
    // notes would keep pointing at a style that is gone.
    if (notes == nullptr || noteService == nullptr) return ErrorCode::OperationFailed;
    const Uuid& contentId = SystemAttributeIdAt(SystemAttribute::NoteContent);
    DestroyingPtr<Enumerator<Note*>> withContent(notes->GetNotesWithContent());
    // The identifier is read and the notes are visited while the style still exists; Remove comes
    // last.
    TextStyleRemover remover(style->GetIdentifier().c_str());
    NoteEnumeratorNodusVisitor(noteService, &contentId, withContent.get()).Visit(remover);
    styles->Remove(style);
    return ErrorCode::Success;
  });
}

void TextStyleServiceImpl::MergeDefinition(TextStyle* style, const String& declarations) {
  GuardInterface("TextStyleService::MergeDefinition", [&] {
    if (style == nullptr) throw Poco::NullPointerException("no text style");
    CssPropertySet own = CssPropertySet::Parse(style->GetDefinition().c_str());
    // Computed once from the live objects, before anything is merged, so the declarations are
    // compared with the style as it was and not with each other.
    const CssPropertySet cascaded = CssPropertySet::Parse(LiveCascade(*style));
    for (const CssProperty& property : CssPropertySet::Parse(declarations.c_str())) {
      const CssProperty& inherited = cascaded.GetProperty(property.GetName());
      // A value the style already has, by itself or through a base, is not written again. For
      // Heading 1, "font-size: 18pt; color: red;" adds only the color, since 18pt is already in
      // force.
      if (inherited.IsValid() && inherited.GetValue() == property.GetValue()) continue;
      own.Add(property);
    }
    style->SetDefinition(StringImpl(own.ToString()));
  });
}

}  // namespace KestrinCore
