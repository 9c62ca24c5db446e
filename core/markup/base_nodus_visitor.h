#pragma once

#include <tinyxml2.h>

namespace KestrinCore {

// The base of every markup pass. A visitor may serve many documents: the driver calls Reset
// before each one and asks IsModified after it to decide whether the markup is written back.
class BaseNodusVisitor : public tinyxml2::XMLVisitor {
 public:
  // Clears what the last document left.
  virtual void Reset() = 0;
  // The visit changed the document; false for a visitor that only reads.
  virtual bool IsModified() const = 0;
};

}  // namespace KestrinCore
