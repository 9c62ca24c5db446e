/*
 * Holds ten character properties, each of which can be unset on its own, and declares the helpers
 * that merge or subtract two such sets property by property. A Nullable property is unset when it
 * is null, the font name when it is empty, and a colour when the object owned for it reports
 * itself empty. The Has methods are worked out from those values, so there is no separate flag to
 * keep in step.
 */
#pragma once

#include <memory>

#include "api/character_formatting.h"
#include "api/color.h"
#include "api/mixins.h"
#include "api/object_deleter.h"
#include "base/string_impl.h"

namespace KestrinCore {

class CharacterFormattingImpl : public CharacterFormatting {
 public:
  // Nothing set: both colours are copies of the empty colour, the font name is empty.
  CharacterFormattingImpl();

  // Ends the object with delete, so it must have been made with new. References handed out by the
  // getters die with it.
  void Destroy() override { delete this; }

  bool HasAnyFormatting() const override;

  // The pointer is dereferenced without a check: an unset colour is an empty Color object and not
  // a null pointer, and every path that replaces the colour has to keep it that way.
  bool HasBackgroundColor() const override { return !backgroundColor_->IsEmpty(); }
  // False counts as set. After SetBold(false) this returns true, which keeps "not bold" apart from
  // "says nothing about bold".
  bool HasBold() const override { return !bold_.IsNull(); }
  bool HasColor() const override { return !color_->IsEmpty(); }
  bool HasFontName() const override { return !fontName_.IsEmpty(); }
  bool HasFontSize() const override { return !fontSize_.IsNull(); }
  bool HasItalic() const override { return !italic_.IsNull(); }
  bool HasStrikeout() const override { return !strikeout_.IsNull(); }
  bool HasSubscript() const override { return !subscript_.IsNull(); }
  bool HasSuperscript() const override { return !superscript_.IsNull(); }
  bool HasUnderline() const override { return !underline_.IsNull(); }

  const Color& GetBackgroundColor() const override { return *backgroundColor_; }
  const Nullable<bool>& GetBold() const override { return bold_; }
  const Color& GetColor() const override { return *color_; }
  const String& GetFontName() const override { return fontName_; }
  const Nullable<int16_t>& GetFontSize() const override { return fontSize_; }
  const Nullable<bool>& GetItalic() const override { return italic_; }
  const Nullable<bool>& GetStrikeout() const override { return strikeout_; }
  const Nullable<bool>& GetSubscript() const override { return subscript_; }
  const Nullable<bool>& GetSuperscript() const override { return superscript_; }
  const Nullable<bool>& GetUnderline() const override { return underline_; }

  void SetBackgroundColor(const Color& value) override;
  void SetBold(const Nullable<bool>& value) override { bold_ = value; }
  void SetColor(const Color& value) override;
  // Builds its own StringImpl, whatever kind of String is passed. An empty name leaves HasFontName
  // false, just as ClearFontName does.
  void SetFontName(const String& value) override { fontName_ = StringImpl(value); }
  void SetFontSize(const Nullable<int16_t>& value) override { fontSize_ = value; }
  void SetItalic(const Nullable<bool>& value) override { italic_ = value; }
  void SetStrikeout(const Nullable<bool>& value) override { strikeout_ = value; }
  // Unlike the other bool setters, this one and SetSuperscript also look at each other's property:
  // giving true to one turns the other to false if it is set. With superscript true,
  // SetSubscript(true) leaves superscript false, while SetSubscript(false) or a null leaves it
  // true.
  void SetSubscript(const Nullable<bool>& value) override;
  void SetSuperscript(const Nullable<bool>& value) override;
  void SetUnderline(const Nullable<bool>& value) override { underline_ = value; }

  void ClearAll() override;
  void ClearBackgroundColor() override;
  void ClearBold() override { bold_.Clear(); }
  void ClearColor() override;
  void ClearFontName() override { fontName_ = StringImpl(); }
  void ClearFontSize() override { fontSize_.Clear(); }
  void ClearItalic() override { italic_.Clear(); }
  void ClearStrikeout() override { strikeout_.Clear(); }
  // Touches only its own property. A superscript that an earlier SetSubscript(true) turned to
  // false stays false.
  void ClearSubscript() override { subscript_.Clear(); }
  void ClearSuperscript() override { superscript_.Clear(); }
  void ClearUnderline() override { underline_.Clear(); }

  CharacterFormatting* Clone() const override;
  bool Equals(const CharacterFormatting& other) const override;

 private:
  using OwnedColor = DestroyingPtr<Color>;

  // Each formatting owns its colour objects alone, so a clone needs new ones.
  OwnedColor backgroundColor_;
  Nullable<bool> bold_;
  OwnedColor color_;
  StringImpl fontName_;
  Nullable<int16_t> fontSize_;
  Nullable<bool> italic_;
  Nullable<bool> strikeout_;
  Nullable<bool> subscript_;
  Nullable<bool> superscript_;
  Nullable<bool> underline_;
};

// The shared formatting with nothing set, made once.
const CharacterFormatting& EmptyCharacterFormatting();

// For each property in property order that from has, to gets from's value.
void ApplyCharacterFormattingToAnother(const CharacterFormatting& from, CharacterFormatting& to);
// For each property in property order that to lacks and from has, to gets from's value.
void FillMissingCharacterFormatting(const CharacterFormatting& from, CharacterFormatting& to);
// For each property in property order whose values are equal in both, target's is cleared.
void RemoveCommonCharacterFormatting(CharacterFormatting& target,
                                     const CharacterFormatting& reference);

// Colours are equal by the colour's own equality.
bool SameColors(const Color& a, const Color& b);

}  // namespace KestrinCore
