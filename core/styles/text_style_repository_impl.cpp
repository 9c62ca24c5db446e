/*
 * Looks up, adds, removes and counts text styles by passing each call on to the entity manager or
 * the style mapper, and fills in the built-in styles a notebook lacks. The methods of the
 * interface run inside GuardInterface under the name the caller knows. Queries by name,
 * identifier, origin or base take their mapper from QueryMapper, which flushes first; Find asks
 * the entity manager instead. CreateMissingDefaultTextStyles uses only the public repository
 * interface.
 */
#include "styles/text_style_repository_impl.h"

#include <string>

#include <Poco/Data/DataException.h>
#include <Poco/Data/SQLite/SQLiteException.h>
#include <Poco/Exception.h>

#include "api/domain_events.h"
#include "api/entity_manager.h"
#include "api/object_deleter.h"
#include "api/string.h"
#include "api/text_style.h"
#include "base/boundary_guard.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "storage/lost_connection.h"
#include "storage/repository_steps.h"
#include "styles/built_in_text_styles.h"
#include "styles/text_style_impl.h"
#include "styles/text_style_mapper.h"

namespace KestrinCore {

TextStyleMapper& TextStyleRepositoryImpl::QueryMapper() {
  // Fetch the mapper anew for each query, as the flush happens here. The reference cast throws
  // std::bad_cast for a mapper of another type, so no caller has to check for null.
  return dynamic_cast<TextStyleMapper&>(MapperAfterFlush(*entityManager_, EntityType::TextStyle));
}

void TextStyleRepositoryImpl::Add(TextStyle* style) {
  GuardInterface("TextStyleRepository::Add", [&] {
    if (style == nullptr) throw Poco::NullPointerException("no text style to add");
    // The repository passes itself along because it is also the listener whose OnPropertyChanged
    // registers later edits.
    AddEntity(*entityManager_, *style, this, DomainEventKind::TextStyleAdded);
  });
}

void TextStyleRepositoryImpl::Remove(TextStyle* style) {
  GuardInterface("TextStyleRepository::Remove", [&] {
    if (style == nullptr) throw Poco::NullPointerException("no text style to remove");
    RemoveEntity(*entityManager_, *style, DomainEventKind::TextStyleRemoved);
  });
}

TextStyle* TextStyleRepositoryImpl::Find(const Uuid& id) {
  return GuardInterface("TextStyleRepository::Find", [&] {
    // Unlike the reference cast in QueryMapper, this pointer cast passes null on and also turns an
    // entity of another type into null, so callers must check the result.
    return dynamic_cast<TextStyle*>(entityManager_->FindEntity(id, EntityType::TextStyle));
  });
}

TextStyle* TextStyleRepositoryImpl::FindByName(const String& name) {
  return GuardInterface("TextStyleRepository::FindByName",
                        [&] { return QueryMapper().FindByName(name.c_str()); });
}

TextStyle* TextStyleRepositoryImpl::FindByIdentifier(const String& identifier) {
  return GuardInterface("TextStyleRepository::FindByIdentifier",
                        [&] { return QueryMapper().FindByIdentifier(identifier.c_str()); });
}

DestroyableList<TextStyle*>* TextStyleRepositoryImpl::GetAll() {
  return GuardInterface("TextStyleRepository::GetAll", [&]() -> DestroyableList<TextStyle*>* {
    // The flush is part of the first lambda, so a connection lost while pending changes are
    // written also ends in the empty list.
    return OrWhenConnectionLost(
        "TextStyleRepository::GetAll",
        [&]() -> DestroyableList<TextStyle*>* { return QueryMapper().GetAll(); },
        []() -> DestroyableList<TextStyle*>* { return new TextStyleList(); });
  });
}

int32_t TextStyleRepositoryImpl::CountByOrigin(int32_t origin) {
  // A negative origin wraps around in the cast: -1 becomes 4294967295.
  return GuardInterface("TextStyleRepository::CountByOrigin",
                        [&] { return QueryMapper().CountByOrigin(static_cast<uint32_t>(origin)); });
}

int32_t TextStyleRepositoryImpl::CountByBaseStyle(const Uuid& styleId) {
  return GuardInterface("TextStyleRepository::CountByBaseStyle",
                        [&] { return QueryMapper().CountByBaseStyle(styleId); });
}

String* TextStyleRepositoryImpl::CreateUniqueName(const String& name) {
  return GuardInterface("TextStyleRepository::CreateUniqueName", [&] {
    TextStyleMapper& mapper = QueryMapper();
    return MakeUniqueTitleWith(
        name, [&](const String& candidate) { return mapper.IsNameFree(candidate.c_str()); });
  });
}

String* TextStyleRepositoryImpl::CreateUniqueIdentifier(const String& identifier) {
  return GuardInterface("TextStyleRepository::CreateUniqueIdentifier", [&] {
    // The number goes on with "-", not with the space of titles: a space would split the class
    // name in two, and the second part could be another style's identifier.
    TextStyleMapper& mapper = QueryMapper();
    const std::string base = identifier.c_str();
    std::string candidate = base;
    // A free identifier comes back unchanged. Otherwise the number goes on the base, not on the
    // last candidate: with heading-1 and heading-1-2 taken, the result is heading-1-3. Nothing is
    // reserved, so a second call before the style is added gives the same answer.
    for (uint32_t number = 2; !mapper.IsIdentifierFree(candidate); ++number) {
      candidate = base + "-" + std::to_string(number);
    }
    return static_cast<String*>(new StringImpl(candidate));
  });
}

void TextStyleRepositoryImpl::OnPropertyChanged(Entity* entity) {
  GuardInterface("TextStyleRepository::OnPropertyChanged", [&] {
    // A null entity is ignored here, while Add and Remove throw on one.
    if (entity != nullptr) {
      RegisterChangedEntity(*entityManager_, *entity, DomainEventKind::TextStyleChanged);
    }
  });
}

namespace {

TextStyle* FindOrCreate(TextStyleRepository& repository, const BuiltInTextStyleData& row,
                        const Uuid& baseStyleId) {
  // Only the name decides, so a style that already carries it is returned with its own definition,
  // options and base.
  if (TextStyle* found = repository.FindByName(StringImpl(row.name))) return found;
  TextStyle* style =
      CreateSystemTextStyle(StringImpl(row.name), StringImpl(row.wrapperTag), baseStyleId);
  style->SetDefinition(StringImpl(row.definition));
  style->SetOptions(ShortcutOf(row));
  repository.Add(style);
  return style;
}

}  // namespace

void CreateMissingDefaultTextStyles(TextStyleRepository& repository) {
  // The two bases come first because other rows need their ids, whatever the order of the table.
  // When the loop meets their names again, the lookup finds them and adds no second copy.
  const PocoUuid normalId(
      FindOrCreate(repository, FindOriginalTextStyleData("normal"), NullUuid())->GetId());
  const PocoUuid linkId(
      FindOrCreate(repository, FindOriginalTextStyleData("link"), NullUuid())->GetId());
  for (const BuiltInTextStyleData& row : BuiltInTextStyles()) {
    switch (row.base) {
      case BuiltInTextStyleBase::Normal:
        FindOrCreate(repository, row, normalId);
        break;
      case BuiltInTextStyleBase::Link:
        FindOrCreate(repository, row, linkId);
        break;
      case BuiltInTextStyleBase::None:
        FindOrCreate(repository, row, NullUuid());
        break;
    }
  }
}

}  // namespace KestrinCore
