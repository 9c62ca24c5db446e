// The text style service of one notebook: formatting objects to and from style CSS, the style
// sheet of the editor page, base styles free of cycles, and the removal of user styles.
#pragma once

#include <string>

#include "api/text_style_service.h"

namespace KestrinCore {

class EntityManager;
class TextStyleMapper;

class TextStyleServiceImpl : public TextStyleService {
 public:
  // Not owned.
  explicit TextStyleServiceImpl(EntityManager* entityManager) : entityManager_(entityManager) {}

  void Destroy() override { delete this; }
  CharacterFormatting* CharacterFormattingFrom(const TextStyle& style) override;
  // An empty formatting on any failure, also for a style not yet stored.
  CharacterFormatting* CascadedCharacterFormattingFrom(const TextStyle& style) override;
  void ApplyCharacterFormatting(const CharacterFormatting& formatting, TextStyle* style) override;
  ParagraphFormatting* ParagraphFormattingFrom(const TextStyle& style) override;
  ParagraphFormatting* CascadedParagraphFormattingFrom(const TextStyle& style) override;
  void ApplyParagraphFormatting(const ParagraphFormatting& formatting, TextStyle* style) override;
  Fallible<String>* CreateStyleDefintionsString(const String& scopeClassName) override;
  DestroyableCollection<String*>* CreateStyleIdentifiersList() override;
  ErrorCode SetBaseStyle(TextStyle* style, const Uuid& baseStyleId) override;
  void ResetToOriginal(TextStyle* style) override;
  ErrorCode RemoveTextStyle(TextStyle* style) override;
  void MergeDefinition(TextStyle* style, const String& declarations) override;

 private:
  TextStyleMapper& Mapper();
  // The cascade over the stored rows; throws when the style has none.
  std::string StoredCascade(const TextStyle& style);
  // The cascade over the style objects, which includes changes not yet written.
  std::string LiveCascade(const TextStyle& style);

  EntityManager* entityManager_;
};

}  // namespace KestrinCore
