// Takes one style's class name off every element of a note's markup; the elements stay.
#pragma once

#include <cstdint>
#include <string>

#include "markup/base_nodus_visitor.h"

namespace KestrinCore {

class TextStyleRemover : public BaseNodusVisitor {
 public:
  explicit TextStyleRemover(std::string identifier) : identifier_(std::move(identifier)) {}

  bool VisitEnter(const tinyxml2::XMLElement& element,
                  const tinyxml2::XMLAttribute* attribute) override;
  void Reset() override { changes_ = 0; }
  bool IsModified() const override { return changes_ != 0; }

 private:
  std::string identifier_;
  int32_t changes_ = 0;
};

// The class list without the name; other names stay, also longer ones that contain it.
std::string RemoveClassName(const std::string& classes, const std::string& name);

}  // namespace KestrinCore
