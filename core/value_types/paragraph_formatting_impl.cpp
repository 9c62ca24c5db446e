#include "value_types/paragraph_formatting_impl.h"

#include <memory>

namespace KestrinCore {

ParagraphFormatting* ParagraphFormattingImpl::Clone() const {
  auto copy = std::make_unique<ParagraphFormattingImpl>();
  copy->SetAlignment(GetAlignment());
  copy->SetFirstLineIndent(GetFirstLineIndent());
  copy->SetLeftIndent(GetLeftIndent());
  copy->SetLineHeight(GetLineHeight());
  copy->SetRightIndent(GetRightIndent());
  copy->SetSpaceAfter(GetSpaceAfter());
  copy->SetSpaceBefore(GetSpaceBefore());
  return copy.release();
}

}  // namespace KestrinCore
