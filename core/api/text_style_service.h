/*
 * Moves between a style's CSS definition and formatting objects, and carries out the style changes
 * that can be refused, which answer with an error code.
 */
#pragma once

#include "api/collections.h"
#include "api/destroyable.h"
#include "api/error_code.h"
#include "api/fallible.h"

namespace KestrinCore {

class CharacterFormatting;
class ParagraphFormatting;
class String;
class TextStyle;
class Uuid;

// What the service returns is new and the caller's.
class TextStyleService : public Destroyable {
 public:
  // Ends a service obtained from CreateTextStyleService; the one the entity manager keeps is not
  // the caller's to destroy.
  void Destroy() override = 0;
  ~TextStyleService() override = default;
  // The result is a separate object: to bring edits of it into a style, pass it to
  // ApplyCharacterFormatting.
  virtual CharacterFormatting* CharacterFormattingFrom(const TextStyle& style) = 0;
  virtual CharacterFormatting* CascadedCharacterFormattingFrom(const TextStyle& style) = 0;
  virtual void ApplyCharacterFormatting(const CharacterFormatting& formatting,
                                        TextStyle* style) = 0;
  virtual ParagraphFormatting* ParagraphFormattingFrom(const TextStyle& style) = 0;
  virtual ParagraphFormatting* CascadedParagraphFormattingFrom(const TextStyle& style) = 0;
  virtual void ApplyParagraphFormatting(const ParagraphFormatting& formatting,
                                        TextStyle* style) = 0;
  // The name is spelled as the program binds it.
  virtual Fallible<String>* CreateStyleDefintionsString(const String& scopeClassName) = 0;
  virtual DestroyableCollection<String*>* CreateStyleIdentifiersList() = 0;
  // TextStyle has no setter for its base style, and CopyWithBaseStyle gives a new style under
  // another id, so an existing style is rebased here.
  virtual ErrorCode SetBaseStyle(TextStyle* style, const Uuid& baseStyleId) = 0;
  virtual void ResetToOriginal(TextStyle* style) = 0;
  virtual ErrorCode RemoveTextStyle(TextStyle* style) = 0;
  virtual void MergeDefinition(TextStyle* style, const String& declarations) = 0;
};

}  // namespace KestrinCore
