#pragma once

#include "api/paragraph_formatting.h"

namespace KestrinCore {

class ParagraphFormattingImpl : public ParagraphFormatting {
 public:
  ParagraphFormattingImpl() = default;

  void Destroy() override { delete this; }

  const Nullable<ParagraphAlignment>& GetAlignment() const override { return alignment_; }
  const Nullable<int16_t>& GetFirstLineIndent() const override { return firstLineIndent_; }
  const Nullable<int16_t>& GetLeftIndent() const override { return leftIndent_; }
  const Nullable<float>& GetLineHeight() const override { return lineHeight_; }
  const Nullable<int16_t>& GetRightIndent() const override { return rightIndent_; }
  const Nullable<int16_t>& GetSpaceAfter() const override { return spaceAfter_; }
  const Nullable<int16_t>& GetSpaceBefore() const override { return spaceBefore_; }

  void SetAlignment(const Nullable<ParagraphAlignment>& value) override { alignment_ = value; }
  void SetFirstLineIndent(const Nullable<int16_t>& value) override { firstLineIndent_ = value; }
  void SetLeftIndent(const Nullable<int16_t>& value) override { leftIndent_ = value; }
  void SetLineHeight(const Nullable<float>& value) override { lineHeight_ = value; }
  void SetRightIndent(const Nullable<int16_t>& value) override { rightIndent_ = value; }
  void SetSpaceAfter(const Nullable<int16_t>& value) override { spaceAfter_ = value; }
  void SetSpaceBefore(const Nullable<int16_t>& value) override { spaceBefore_ = value; }

  // Copies the seven values through the source's getters, so any implementation will do.
  ParagraphFormatting* Clone() const override;

 private:
  Nullable<ParagraphAlignment> alignment_;
  Nullable<int16_t> firstLineIndent_;
  Nullable<int16_t> leftIndent_;
  Nullable<float> lineHeight_;
  Nullable<int16_t> rightIndent_;
  Nullable<int16_t> spaceAfter_;
  Nullable<int16_t> spaceBefore_;
};

}  // namespace KestrinCore
