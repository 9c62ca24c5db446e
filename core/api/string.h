#pragma once

#include <cstddef>

#include "api/destroyable.h"

namespace KestrinCore {

// An immutable UTF-8 text. Implementations also provide Cloneable, Comparable and Equatable of
// String; equality follows the case-sensitive Unicode collation, not byte identity.
class String : public Destroyable {
 public:
  void Destroy() override = 0;
  ~String() override = default;
  // The NUL-terminated bytes, valid while the object lives.
  virtual const char* c_str() const = 0;
  // Length in bytes, not characters.
  virtual size_t GetSize() const = 0;
  virtual bool IsEmpty() const = 0;
  // True for an empty text or one made only of ASCII space, tab, LF, VT, FF and CR.
  virtual bool IsEmptyOrWhiteSpace() const = 0;
  // A new, lower-cased String that the caller destroys.
  virtual String* ToLower() const = 0;
};

}  // namespace KestrinCore
