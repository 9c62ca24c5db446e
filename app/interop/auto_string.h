// The program's owner of a core String that a creating function returned.
#pragma once

#include <QString>

#include "api/object_deleter.h"
#include "api/string.h"

namespace Kestrin {

class AutoString {
 public:
  // Takes the object over.
  explicit AutoString(KestrinCore::String* text) : text_(text) {}

  // The held text in UTF-16; the object must be there.
  QString ToString() const;
  const KestrinCore::String* Get() const { return text_.get(); }

 private:
  KestrinCore::DestroyingPtr<KestrinCore::String> text_;
};

}  // namespace Kestrin
