// Secondary interfaces that value objects combine; each keeps its own table of operations.
#pragma once

#include <cstdint>

namespace KestrinCore {

class String;

enum class Ordering : int32_t { Less = -1, Equal = 0, Greater = 1 };

template <class T>
class Cloneable {
 public:
  // A new object that the caller owns.
  virtual T* Clone() const = 0;

 protected:
  ~Cloneable() = default;
};

template <class T>
class Comparable {
 public:
  virtual Ordering CompareTo(const T& other) const = 0;

 protected:
  ~Comparable() = default;
};

template <class T>
class Equatable {
 public:
  virtual bool Equals(const T& other) const = 0;
  bool operator==(const T& other) const { return Equals(other); }
  bool operator!=(const T& other) const { return !Equals(other); }

 protected:
  ~Equatable() = default;
};

class HashCodeProvider {
 public:
  virtual uint32_t GetHashCode() const = 0;

 protected:
  ~HashCodeProvider() = default;
};

class Stringable {
 public:
  // A new String that the caller destroys.
  virtual String* ToString() const = 0;

 protected:
  ~Stringable() = default;
};

}  // namespace KestrinCore
