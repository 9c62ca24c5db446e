#include "value_types/paragraph_formatting_impl.h"
#include "api/object_deleter.h"

#include <memory>

#include <gtest/gtest.h>

#include "api/formatting.h"

namespace KestrinCore {
namespace {

using OwnedParagraph = DestroyingPtr<ParagraphFormatting>;

TEST(ParagraphFormattingTest, StartsNullAndCloneCopiesEveryValue) {
  OwnedParagraph p(CreateParagraphFormatting());
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->GetAlignment().IsNull());
  EXPECT_TRUE(p->GetFirstLineIndent().IsNull());
  EXPECT_TRUE(p->GetLeftIndent().IsNull());
  EXPECT_TRUE(p->GetLineHeight().IsNull());
  EXPECT_TRUE(p->GetRightIndent().IsNull());
  EXPECT_TRUE(p->GetSpaceAfter().IsNull());
  EXPECT_TRUE(p->GetSpaceBefore().IsNull());

  p->SetAlignment(ParagraphAlignment::Justify);
  p->SetFirstLineIndent(int16_t{-12});
  p->SetLeftIndent(int16_t{1});
  p->SetLineHeight(1.5f);
  p->SetRightIndent(int16_t{2});
  p->SetSpaceAfter(int16_t{3});
  p->SetSpaceBefore(int16_t{4});
  OwnedParagraph copy(p->Clone());
  p->SetLineHeight(Nullable<float>());
  EXPECT_TRUE(p->GetLineHeight().IsNull());

  EXPECT_EQ(copy->GetAlignment().GetValue(), ParagraphAlignment::Justify);
  EXPECT_EQ(copy->GetFirstLineIndent().GetValue(), -12);
  EXPECT_EQ(copy->GetLeftIndent().GetValue(), 1);
  EXPECT_EQ(copy->GetLineHeight().GetValue(), 1.5f);
  EXPECT_EQ(copy->GetRightIndent().GetValue(), 2);
  EXPECT_EQ(copy->GetSpaceAfter().GetValue(), 3);
  EXPECT_EQ(copy->GetSpaceBefore().GetValue(), 4);
  EXPECT_EQ(static_cast<int>(ParagraphAlignment::Center), 1);
}

}  // namespace
}  // namespace KestrinCore
