/*
 * Checks a character formatting through its own methods and through the exported functions that
 * apply, fill in or remove properties between two formattings. The tests build on two helpers, one
 * giving an empty formatting and one giving a formatting with all ten properties set, so a
 * property forgotten somewhere shows up as a wrong count or a failed comparison. The exported
 * functions are called with a leading :: because KestrinCore has functions of the same names that
 * take references instead of pointers.
 */
#include "value_types/character_formatting_impl.h"
#include "api/object_deleter.h"

#include <memory>

#include <gtest/gtest.h>

#include "api/color.h"
#include "api/formatting.h"

namespace KestrinCore {
namespace {

using OwnedFormatting = DestroyingPtr<CharacterFormatting>;
using OwnedColor = DestroyingPtr<Color>;

OwnedFormatting NewFormatting() { return OwnedFormatting(CreateCharacterFormatting()); }

// Sets every property, so that each test sees all ten take part.
OwnedFormatting FullFormatting() {
  OwnedFormatting f = NewFormatting();
  // The temporary owner destroys this colour at the end of the statement, so the setter has to
  // keep a copy of its own.
  f->SetBackgroundColor(*OwnedColor(CreateColor(1, 2, 3)));
  f->SetBold(true);
  f->SetColor(*OwnedColor(CreateColor(4, 5, 6)));
  f->SetFontName(StringImpl("Arial"));
  f->SetFontSize(int16_t{12});
  // The false values count as much as the true ones: they show that a set false is copied and
  // compared, not taken for unset.
  f->SetItalic(false);
  f->SetStrikeout(true);
  f->SetSubscript(false);
  // True here would turn a set subscript to false, which it already is, so both values stay as
  // given. Two trues would not both survive.
  f->SetSuperscript(true);
  f->SetUnderline(false);
  return f;
}

// Each Has result converts to 0 or 1, so the sum runs from 0 to 10.
int CountSet(const CharacterFormatting& f) {
  return f.HasBackgroundColor() + f.HasBold() + f.HasColor() + f.HasFontName() + f.HasFontSize() +
         f.HasItalic() + f.HasStrikeout() + f.HasSubscript() + f.HasSuperscript() +
         f.HasUnderline();
}

TEST(CharacterFormattingTest, NewHasNothingSetAndClearAllReturnsThere) {
  OwnedFormatting f = NewFormatting();
  EXPECT_FALSE(f->HasAnyFormatting());
  EXPECT_EQ(CountSet(*f), 0);
  EXPECT_TRUE(f->GetColor().IsEmpty());
  EXPECT_TRUE(f->GetBackgroundColor().IsEmpty());
  EXPECT_TRUE(f->GetFontName().IsEmpty());
  EXPECT_TRUE(f->GetFontSize().IsNull());
  EXPECT_TRUE(*f == *GetEmptyCharacterFormatting());
  // Compares pointers, not contents: both calls have to give the one shared object.
  EXPECT_EQ(GetEmptyCharacterFormatting(), GetEmptyCharacterFormatting());

  OwnedFormatting full = FullFormatting();
  EXPECT_EQ(CountSet(*full), 10);
  full->ClearAll();
  EXPECT_FALSE(full->HasAnyFormatting());
  // Clearing must leave no trace, so a cleared formatting equals one that was never filled.
  EXPECT_TRUE(*full == *f);

  // The default colour is a colour: it counts as set.
  f->SetColor(*GetDefaultColor());
  EXPECT_TRUE(f->HasColor());
  EXPECT_TRUE(f->HasAnyFormatting());
  f->ClearColor();
  EXPECT_FALSE(f->HasAnyFormatting());
}

TEST(CharacterFormattingTest, CloneIsDeepAndEqualityComparesEveryProperty) {
  OwnedFormatting full = FullFormatting();
  OwnedFormatting copy(full->Clone());
  EXPECT_TRUE(*copy == *full);
  // Compares addresses. If the clone shared the colour object, destroying one formatting would
  // leave the other with a dangling pointer.
  EXPECT_NE(&copy->GetColor(), &full->GetColor());
  EXPECT_EQ(copy->GetColor().GetBlue(), 6);
  EXPECT_STREQ(copy->GetFontName().c_str(), "Arial");

  // A difference in letter case alone makes two font names unequal.
  copy->SetFontName(StringImpl("arial"));
  EXPECT_TRUE(*copy != *full);
  copy->SetFontName(StringImpl("Arial"));
  // The source holds false and the copy now holds null; the two must not compare equal.
  copy->SetUnderline(Nullable<bool>());
  EXPECT_FALSE(copy->Equals(*full));
  copy->SetUnderline(false);
  copy->SetBackgroundColor(*GetEmptyColor());
  EXPECT_FALSE(copy->Equals(*full));
  copy->SetBackgroundColor(*OwnedColor(CreateColor(1, 2, 3)));
  EXPECT_TRUE(copy->Equals(*full));
}

// Each row is played twice with the two properties swapped, so the rule is checked in both
// directions.
TEST(CharacterFormattingTest, SubscriptAndSuperscriptAreNeverBothTrue) {
  struct Case {
    Nullable<bool> before;  // the other property
    Nullable<bool> value;   // given to the setter
    Nullable<bool> after;   // the other property afterwards
  };
  // Only a true value reaches over to the other property, and only when that one is set: true
  // becomes false, but unset stays unset rather than turning into false.
  const Case cases[] = {
      {true, true, false},
      {false, true, false},
      {Nullable<bool>(), true, Nullable<bool>()},
      {true, false, true},
      {true, Nullable<bool>(), true},
  };
  for (const Case& c : cases) {
    OwnedFormatting f = NewFormatting();
    f->SetSubscript(c.before);
    f->SetSuperscript(c.value);
    EXPECT_EQ(f->GetSubscript(), c.after);
    EXPECT_EQ(f->GetSuperscript(), c.value);

    OwnedFormatting g = NewFormatting();
    g->SetSuperscript(c.before);
    g->SetSubscript(c.value);
    EXPECT_EQ(g->GetSuperscript(), c.after);
    EXPECT_EQ(g->GetSubscript(), c.value);
  }
}

TEST(CharacterFormattingTest, ApplyCopiesWhatIsSetAndNeverClears) {
  OwnedFormatting to = FullFormatting();
  OwnedFormatting from = NewFormatting();
  from->SetBold(false);
  from->SetFontName(StringImpl("Courier"));
  ::ApplyCharacterFormattingToAnother(from.get(), to.get());
  // The source sets just two properties, so a count below 10 would mean that its unset ones had
  // cleared something in the target.
  EXPECT_EQ(CountSet(*to), 10);
  EXPECT_EQ(to->GetBold(), Nullable<bool>(false));
  EXPECT_STREQ(to->GetFontName().c_str(), "Courier");
  EXPECT_EQ(to->GetFontSize(), Nullable<int16_t>(12));

  // The temporary full formatting in the next call lives until the end of that statement, so the
  // raw pointer stays valid for the whole call.
  OwnedFormatting copy = NewFormatting();
  ::ApplyCharacterFormattingToAnother(FullFormatting().get(), copy.get());
  EXPECT_TRUE(*copy == *FullFormatting());

  OwnedFormatting subscript = NewFormatting();
  subscript->SetSubscript(true);
  OwnedFormatting target = NewFormatting();
  target->SetSuperscript(true);
  ::ApplyCharacterFormattingToAnother(subscript.get(), target.get());
  EXPECT_EQ(target->GetSubscript(), Nullable<bool>(true));
  // The source says nothing about superscript. It changes because the target's subscript is set to
  // true, and that turns a set superscript to false.
  EXPECT_EQ(target->GetSuperscript(), Nullable<bool>(false));

  ::ApplyCharacterFormattingToAnother(nullptr, target.get());
  ::ApplyCharacterFormattingToAnother(target.get(), nullptr);
  // With a null on either side the two calls before this must return normally and leave the target
  // as it was.
  EXPECT_EQ(target->GetSubscript(), Nullable<bool>(true));
}

TEST(CharacterFormattingTest, FillMissingNeverOverwrites) {
  OwnedFormatting to = NewFormatting();
  // False is a set value, so the true of the full formatting must not replace it. Two properties
  // are set here and eight are filled in, which makes ten.
  to->SetBold(false);
  to->SetColor(*OwnedColor(CreateColor(9, 9, 9)));
  ::FillMissingCharacterFormatting(FullFormatting().get(), to.get());
  EXPECT_EQ(CountSet(*to), 10);
  EXPECT_EQ(to->GetBold(), Nullable<bool>(false));
  EXPECT_EQ(to->GetColor().GetRed(), 9);
  EXPECT_EQ(to->GetFontSize(), Nullable<int16_t>(12));
}

TEST(CharacterFormattingTest, RemoveCommonClearsEqualProperties) {
  OwnedFormatting target = FullFormatting();
  ::RemoveCommonCharacterFormatting(target.get(), FullFormatting().get());
  EXPECT_FALSE(target->HasAnyFormatting());

  // Filled again because the call above emptied it.
  target = FullFormatting();
  ::RemoveCommonCharacterFormatting(target.get(), NewFormatting().get());
  // A property that the reference lacks is not equal to a set one, so an empty reference removes
  // nothing.
  EXPECT_EQ(CountSet(*target), 10);

  OwnedFormatting reference = FullFormatting();
  reference->SetBold(false);
  reference->SetColor(*GetDefaultColor());
  ::RemoveCommonCharacterFormatting(target.get(), reference.get());
  // Bold is true against false, and the colour (4, 5, 6) stands against the default colour. These
  // two differ and stay; the other eight are equal and go.
  EXPECT_EQ(CountSet(*target), 2);
  EXPECT_TRUE(target->HasBold());
  EXPECT_TRUE(target->HasColor());
}

}  // namespace
}  // namespace KestrinCore
