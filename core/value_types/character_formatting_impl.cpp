/*
 * Stores the optional properties of character formatting and combines two sets of them by copying,
 * filling gaps, comparing or removing what they share. The combining functions and Equals pass a
 * generic lambda to ForEachProperty, which calls it once per property with pointers to the
 * interface's accessors, so the other side may be a different implementation. Colours are held as
 * owned copies, and clearing one stores a copy of the empty colour instead of null.
 */
#include "value_types/character_formatting_impl.h"

#include "value_types/css_color.h"

namespace KestrinCore {

namespace {

// The has, get, set and clear operations of one property, so that the combining functions
// walk the ten properties in their fixed order with one loop body.
template <class T>
struct Property {
  bool (CharacterFormatting::*has)() const;
  const T& (CharacterFormatting::*get)() const;
  void (CharacterFormatting::*set)(const T&);
  void (CharacterFormatting::*clear)();
};

// The property types differ, so f must accept any Property<T>. A property missing here is silently
// skipped by comparing and combining; HasAnyFormatting, ClearAll and Clone keep their own lists
// and must be extended too.
template <class F>
void ForEachProperty(F&& f) {
  using CF = CharacterFormatting;
  f(Property<Color>{&CF::HasBackgroundColor, &CF::GetBackgroundColor, &CF::SetBackgroundColor,
                    &CF::ClearBackgroundColor});
  f(Property<Nullable<bool>>{&CF::HasBold, &CF::GetBold, &CF::SetBold, &CF::ClearBold});
  f(Property<Color>{&CF::HasColor, &CF::GetColor, &CF::SetColor, &CF::ClearColor});
  f(Property<String>{&CF::HasFontName, &CF::GetFontName, &CF::SetFontName, &CF::ClearFontName});
  f(Property<Nullable<int16_t>>{&CF::HasFontSize, &CF::GetFontSize, &CF::SetFontSize,
                                &CF::ClearFontSize});
  f(Property<Nullable<bool>>{&CF::HasItalic, &CF::GetItalic, &CF::SetItalic, &CF::ClearItalic});
  f(Property<Nullable<bool>>{&CF::HasStrikeout, &CF::GetStrikeout, &CF::SetStrikeout,
                             &CF::ClearStrikeout});
  f(Property<Nullable<bool>>{&CF::HasSubscript, &CF::GetSubscript, &CF::SetSubscript,
                             &CF::ClearSubscript});
  f(Property<Nullable<bool>>{&CF::HasSuperscript, &CF::GetSuperscript, &CF::SetSuperscript,
                             &CF::ClearSuperscript});
  f(Property<Nullable<bool>>{&CF::HasUnderline, &CF::GetUnderline, &CF::SetUnderline,
                             &CF::ClearUnderline});
}

bool SameValues(const Color& a, const Color& b) { return SameColors(a, b); }

bool SameValues(const String& a, const String& b) { return StringImpl(a).Equals(b); }

template <class T>
bool SameValues(const Nullable<T>& a, const Nullable<T>& b) {
  return a == b;
}

}  // namespace

CharacterFormattingImpl::CharacterFormattingImpl()
    : backgroundColor_(CopyColor(*GetEmptyColor())), color_(CopyColor(*GetEmptyColor())) {}

bool CharacterFormattingImpl::HasAnyFormatting() const {
  return HasBackgroundColor() || HasBold() || HasColor() || HasFontName() || HasFontSize() ||
         HasItalic() || HasStrikeout() || HasSubscript() || HasSuperscript() || HasUnderline();
}

void CharacterFormattingImpl::SetBackgroundColor(const Color& value) {
  // The copy is made before reset drops the old colour, so value may refer to the colour held now.
  backgroundColor_.reset(CopyColor(value));
}

void CharacterFormattingImpl::SetColor(const Color& value) { color_.reset(CopyColor(value)); }

void CharacterFormattingImpl::SetSubscript(const Nullable<bool>& value) {
  // Turning subscript on turns off a superscript that has a value, but leaves a null one null, so
  // an unset property does not become an explicit false. Setting false or null leaves superscript
  // alone.
  if (value.GetValueOr(false) && !superscript_.IsNull()) superscript_ = false;
  subscript_ = value;
}

void CharacterFormattingImpl::SetSuperscript(const Nullable<bool>& value) {
  if (value.GetValueOr(false) && !subscript_.IsNull()) subscript_ = false;
  superscript_ = value;
}

void CharacterFormattingImpl::ClearAll() {
  ClearBackgroundColor();
  ClearBold();
  ClearColor();
  ClearFontName();
  ClearFontSize();
  ClearItalic();
  ClearStrikeout();
  ClearSubscript();
  ClearSuperscript();
  ClearUnderline();
}

void CharacterFormattingImpl::ClearBackgroundColor() {
  backgroundColor_.reset(CopyColor(*GetEmptyColor()));
}

void CharacterFormattingImpl::ClearColor() { color_.reset(CopyColor(*GetEmptyColor())); }

CharacterFormatting* CharacterFormattingImpl::Clone() const {
  // Fields are copied directly, so the setters' subscript and superscript rule does not run. The
  // unique_ptr frees the half-filled copy if a step throws; after release the caller owns it.
  auto copy = std::make_unique<CharacterFormattingImpl>();
  copy->backgroundColor_.reset(CopyColor(*backgroundColor_));
  copy->bold_ = bold_;
  copy->color_.reset(CopyColor(*color_));
  copy->fontName_ = fontName_;
  copy->fontSize_ = fontSize_;
  copy->italic_ = italic_;
  copy->strikeout_ = strikeout_;
  copy->subscript_ = subscript_;
  copy->superscript_ = superscript_;
  copy->underline_ = underline_;
  return copy.release();
}

bool CharacterFormattingImpl::Equals(const CharacterFormatting& other) const {
  bool same = true;
  ForEachProperty(
      [&](const auto& p) { same = same && SameValues((this->*p.get)(), (other.*p.get)()); });
  return same;
}

const CharacterFormatting& EmptyCharacterFormatting() {
  // Never deleted, so the reference stays valid even while other static objects are destroyed at
  // exit.
  static const CharacterFormattingImpl* const instance = new CharacterFormattingImpl();
  return *instance;
}

void ApplyCharacterFormattingToAnother(const CharacterFormatting& from, CharacterFormatting& to) {
  // Set properties of from win and unset ones leave to as it was: bold true over bold false and
  // italic true gives bold and italic both true.
  ForEachProperty([&](const auto& p) {
    if ((from.*p.has)()) (to.*p.set)((from.*p.get)());
  });
}

void FillMissingCharacterFormatting(const CharacterFormatting& from, CharacterFormatting& to) {
  ForEachProperty([&](const auto& p) {
    if (!(to.*p.has)() && (from.*p.has)()) (to.*p.set)((from.*p.get)());
  });
}

void RemoveCommonCharacterFormatting(CharacterFormatting& target,
                                     const CharacterFormatting& reference) {
  // The changed object comes first here, unlike in the two functions above. Bold true and size 12
  // against bold true and size 10 leaves only the size. If comparing a colour throws, properties
  // earlier in the order may already be cleared.
  ForEachProperty([&](const auto& p) {
    if (SameValues((target.*p.get)(), (reference.*p.get)())) (target.*p.clear)();
  });
}

bool SameColors(const Color& a, const Color& b) {
  // The pointer form of the cast yields null for a colour without Equatable, which becomes an
  // exception rather than a false "different". Only a is checked; b is left to its Equals.
  const auto* equatable = dynamic_cast<const Equatable<Color>*>(&a);
  if (equatable == nullptr) throw std::invalid_argument("colour cannot be compared");
  return equatable->Equals(b);
}

}  // namespace KestrinCore
