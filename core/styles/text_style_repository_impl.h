// The text style repository the entity manager hands out. Queries first write the pending style
// changes, so SQL sees them.
#pragma once

#include "api/entity.h"
#include "api/text_style_repository.h"

namespace KestrinCore {

class EntityManager;
class TextStyleMapper;

class TextStyleRepositoryImpl : public TextStyleRepository, public PropertyChangedEventListener {
 public:
  // Not owned.
  explicit TextStyleRepositoryImpl(EntityManager* entityManager) : entityManager_(entityManager) {}

  void Destroy() override { delete this; }
  EntityManager* GetEntityManager() const override { return entityManager_; }
  // The unit of work owns the style from now on.
  void Add(TextStyle* style) override;
  void Remove(TextStyle* style) override;
  TextStyle* Find(const Uuid& id) override;
  TextStyle* FindByName(const String& name) override;
  TextStyle* FindByIdentifier(const String& identifier) override;
  // An empty list when the file cannot be read.
  DestroyableList<TextStyle*>* GetAll() override;
  int32_t CountByOrigin(int32_t origin) override;
  int32_t CountByBaseStyle(const Uuid& styleId) override;
  String* CreateUniqueName(const String& name) override;
  String* CreateUniqueIdentifier(const String& identifier) override;

  void OnPropertyChanged(Entity* entity) override;

  TextStyleMapper& QueryMapper();

 private:
  EntityManager* entityManager_;
};

// Adds the built-in styles the repository lacks by name; a style found keeps what it has.
void CreateMissingDefaultTextStyles(TextStyleRepository& repository);

}  // namespace KestrinCore
