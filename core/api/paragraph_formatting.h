// The paragraph properties of a text style, independent of any markup.
#pragma once

#include <cstdint>

#include "api/destroyable.h"
#include "api/mixins.h"
#include "api/nullable.h"

namespace KestrinCore {

enum class ParagraphAlignment : int32_t { Left = 0, Center = 1, Right = 2, Justify = 3 };

// Seven optional properties; a null value means the property is not set. Each getter returns
// the formatting's own value; each setter copies the given one, so a null value clears it.
class ParagraphFormatting : public Destroyable, public Cloneable<ParagraphFormatting> {
 public:
  void Destroy() override = 0;
  ~ParagraphFormatting() override = default;

  virtual const Nullable<ParagraphAlignment>& GetAlignment() const = 0;
  virtual const Nullable<int16_t>& GetFirstLineIndent() const = 0;
  virtual const Nullable<int16_t>& GetLeftIndent() const = 0;
  virtual const Nullable<float>& GetLineHeight() const = 0;
  virtual const Nullable<int16_t>& GetRightIndent() const = 0;
  virtual const Nullable<int16_t>& GetSpaceAfter() const = 0;
  virtual const Nullable<int16_t>& GetSpaceBefore() const = 0;

  virtual void SetAlignment(const Nullable<ParagraphAlignment>& value) = 0;
  virtual void SetFirstLineIndent(const Nullable<int16_t>& value) = 0;
  virtual void SetLeftIndent(const Nullable<int16_t>& value) = 0;
  virtual void SetLineHeight(const Nullable<float>& value) = 0;
  virtual void SetRightIndent(const Nullable<int16_t>& value) = 0;
  virtual void SetSpaceAfter(const Nullable<int16_t>& value) = 0;
  virtual void SetSpaceBefore(const Nullable<int16_t>& value) = 0;
};

}  // namespace KestrinCore
