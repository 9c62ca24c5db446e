// The character properties of notes, formatting rules and text styles, independent of any
// markup.
#pragma once

#include <cstdint>

#include "api/destroyable.h"
#include "api/mixins.h"
#include "api/nullable.h"

namespace KestrinCore {

class Color;
class String;

// Ten optional properties. A colour is unset while it is the empty colour (the default colour
// counts as set), the font name while it is empty, the others while they are null. Getters
// return the formatting's own values; setters and Clone copy. Setting Subscript to true makes
// a set Superscript false, and the other way round, so the two are never both true.
class CharacterFormatting : public Destroyable,
                            public Cloneable<CharacterFormatting>,
                            public Equatable<CharacterFormatting> {
 public:
  void Destroy() override = 0;
  ~CharacterFormatting() override = default;

  virtual bool HasAnyFormatting() const = 0;

  virtual bool HasBackgroundColor() const = 0;
  virtual bool HasBold() const = 0;
  virtual bool HasColor() const = 0;
  virtual bool HasFontName() const = 0;
  virtual bool HasFontSize() const = 0;
  virtual bool HasItalic() const = 0;
  virtual bool HasStrikeout() const = 0;
  virtual bool HasSubscript() const = 0;
  virtual bool HasSuperscript() const = 0;
  virtual bool HasUnderline() const = 0;

  virtual const Color& GetBackgroundColor() const = 0;
  virtual const Nullable<bool>& GetBold() const = 0;
  virtual const Color& GetColor() const = 0;
  virtual const String& GetFontName() const = 0;
  virtual const Nullable<int16_t>& GetFontSize() const = 0;
  virtual const Nullable<bool>& GetItalic() const = 0;
  virtual const Nullable<bool>& GetStrikeout() const = 0;
  virtual const Nullable<bool>& GetSubscript() const = 0;
  virtual const Nullable<bool>& GetSuperscript() const = 0;
  virtual const Nullable<bool>& GetUnderline() const = 0;

  virtual void SetBackgroundColor(const Color& value) = 0;
  virtual void SetBold(const Nullable<bool>& value) = 0;
  virtual void SetColor(const Color& value) = 0;
  virtual void SetFontName(const String& value) = 0;
  virtual void SetFontSize(const Nullable<int16_t>& value) = 0;
  virtual void SetItalic(const Nullable<bool>& value) = 0;
  virtual void SetStrikeout(const Nullable<bool>& value) = 0;
  virtual void SetSubscript(const Nullable<bool>& value) = 0;
  virtual void SetSuperscript(const Nullable<bool>& value) = 0;
  virtual void SetUnderline(const Nullable<bool>& value) = 0;

  virtual void ClearAll() = 0;
  virtual void ClearBackgroundColor() = 0;
  virtual void ClearBold() = 0;
  virtual void ClearColor() = 0;
  virtual void ClearFontName() = 0;
  virtual void ClearFontSize() = 0;
  virtual void ClearItalic() = 0;
  virtual void ClearStrikeout() = 0;
  virtual void ClearSubscript() = 0;
  virtual void ClearSuperscript() = 0;
  virtual void ClearUnderline() = 0;
};

}  // namespace KestrinCore
