/*
 * Checks that an identity reports changes to its listener only while one is installed, and that it
 * holds its id apart from the object it was built from.
 */
#include "storage/entity_identity.h"

#include <gtest/gtest.h>

#include <vector>

namespace KestrinCore {
namespace {

class Owner : public Entity {
 public:
  // The temporary id dies at the end of this initializer, which is harmless because the identity
  // clones it.
  Owner() : identity(this, PocoUuid()) {}
  // The tests keep their owners on the stack, so they must never call this.
  void Destroy() override { delete this; }
  EntityType GetEntityType() const override { return EntityType::Tag; }
  const Uuid& GetId() const override { return identity.GetId(); }
  EntityIdentity identity;
};

class PropertyChangeRecorder : public PropertyChangedEventListener {
 public:
  void OnPropertyChanged(Entity* entity) override { heard.push_back(entity); }
  std::vector<Entity*> heard;
};

TEST(EntityIdentityTest, NotifiesOnlyAnInstalledListenerWithTheOwner) {
  Owner owner;
  PropertyChangeRecorder listener;
  owner.identity.NotifyPropertyChanged();
  owner.identity.SetListener(&listener);
  owner.identity.NotifyPropertyChanged();
  owner.identity.SetListener(nullptr);
  owner.identity.NotifyPropertyChanged();
  // Of the three notifications only the middle one had a listener installed, so exactly one is
  // heard.
  ASSERT_EQ(listener.heard.size(), 1u);
  EXPECT_EQ(listener.heard[0], &owner);
}

TEST(EntityIdentityTest, KeepsItsOwnCloneOfTheId) {
  PocoUuid id;
  Owner owner;
  EntityIdentity identity(&owner, id);
  // Different addresses prove a clone; the equal text and hash below prove that it has the same
  // value.
  EXPECT_NE(&identity.GetId(), &id);
  EXPECT_EQ(UuidToStdString(identity.GetId()), id.ToStdString());
  EXPECT_EQ(identity.GetHashCode(), id.GetHashCode());
  // Setting the id it already holds must not read freed memory.
  identity.SetId(identity.GetId());
  EXPECT_EQ(UuidToStdString(identity.GetId()), id.ToStdString());
  PocoUuid other;
  identity.SetId(other);
  EXPECT_EQ(UuidToStdString(identity.GetId()), other.ToStdString());
}

}  // namespace
}  // namespace KestrinCore
