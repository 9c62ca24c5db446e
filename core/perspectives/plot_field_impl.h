// A plotted attribute with its colour and label, fixed at construction.
#pragma once

#include "api/perspective.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"

namespace KestrinCore {

// Values are set once and have no setters, so a field is changed by replacing it with a new one.
class PlotFieldImpl : public PlotField {
 public:
  // Copies the id and the label.
  PlotFieldImpl(const Uuid& attributeId, int32_t colorCode, const String& label)
      : attributeId_(attributeId), colorCode_(colorCode), label_(label) {}

  void Destroy() override { delete this; }
  const Uuid& GetAttributeId() const override { return attributeId_; }
  int32_t GetColorCode() const override { return colorCode_; }
  const String& GetLabel() const override { return label_; }
  // The copy is a separate object with its own id and label, for the caller to destroy.
  PlotField* Clone() const override { return new PlotFieldImpl(attributeId_, colorCode_, label_); }
  // Reads the other field through the interface alone, so any implementation with the same id,
  // colour and label counts as equal.
  bool Equals(const PlotField& other) const override {
    return PocoValueOf(other.GetAttributeId()) == attributeId_.GetPocoUuid() &&
           other.GetColorCode() == colorCode_ && label_.Equals(other.GetLabel());
  }

 private:
  PocoUuid attributeId_;
  int32_t colorCode_;
  StringImpl label_;
};

}  // namespace KestrinCore
