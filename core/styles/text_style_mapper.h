// The data mapper of text styles: every statement on the text_style table.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "base/release_policy.h"
#include "base/vector_list.h"
#include "storage/abstract_mapper.h"

namespace KestrinCore {

class TextStyle;

using TextStyleList = VectorList<TextStyle*, NoReleasePolicy>;

// One row as the style service reads it; a NULL base reads as the empty text.
struct TextStyleData {
  std::string id;
  std::string baseStyleId;
  std::string identifier;
  std::string wrapperTag;
  std::string definition;
};
using TextStyleDataMap = std::map<std::string, TextStyleData>;

class TextStyleMapper : public AbstractMapper {
 public:
  // The repository (not owned) listens to every style the mapper loads.
  TextStyleMapper(Poco::Data::Session& session, UnitOfWork& unitOfWork,
                  PropertyChangedEventListener* repository)
      : AbstractMapper(session, unitOfWork), repository_(repository) {}

  EntityType GetEntityType() const override { return EntityType::TextStyle; }
  void Insert(Entity* entity) override;
  void Update(Entity* entity) override;
  void Delete(Entity* entity) override;
  Entity* Load(const Uuid& id) override;
  Entity* CreateFromRow(const Uuid& id, Poco::Data::RecordSet& rows) override;

  void ChangeId(const Uuid& oldId, const Uuid& newId);
  int32_t CountByOrigin(uint32_t origin);
  int32_t CountByBaseStyle(const Uuid& styleId);
  // By name without regard to case.
  TextStyleList* GetAll();
  // Identifiers compare byte for byte, names without regard to case.
  TextStyle* FindByIdentifier(const std::string& identifier);
  TextStyle* FindByName(const std::string& name);
  bool IsIdentifierFree(const std::string& identifier);
  bool IsNameFree(const std::string& name);
  // True when making the candidate the style's base would close a cycle: the style lies on the
  // chain of bases above the candidate.
  bool IsBasedOn(const Uuid& styleId, const Uuid& candidateBaseId);
  TextStyleDataMap GetAllTextStyleData();

 private:
  PropertyChangedEventListener* repository_;
};

}  // namespace KestrinCore
