// The collection interfaces that pass lists, sets and maps across the library's interfaces.
// Whether a list or set owns its elements is fixed by its implementation's release policy.
#pragma once

#include <cstdint>

#include "api/destroyable.h"

namespace KestrinCore {

// Walks a container without owning anything but itself; MoveNext is called once before the
// first element. The container must not change while an enumerator is in use.
template <class T>
class Enumerator : public Destroyable {
 public:
  void Destroy() override = 0;
  ~Enumerator() override = default;
  virtual bool MoveNext() = 0;
  virtual T GetCurrent() = 0;
};

template <class T>
class Enumerable {
 public:
  // A new enumerator that the caller destroys.
  virtual Enumerator<T>* GetEnumerator() const = 0;

 protected:
  ~Enumerable() = default;
};

template <class T>
class Collection : public Enumerable<T> {
 public:
  virtual void Add(T item) = 0;
  virtual void Clear() = 0;
  virtual bool Contains(T item) const = 0;
  virtual int32_t GetCount() const = 0;
  virtual bool IsEmpty() const = 0;
  virtual void Remove(T item) = 0;
  virtual ~Collection() = default;
};

template <class T>
class ReverseEnumerable {
 public:
  virtual Enumerator<T>* GetReverseEnumerator() const = 0;

 protected:
  ~ReverseEnumerable() = default;
};

template <class T>
class List : public Collection<T>, public ReverseEnumerable<T> {
 public:
  // Indices are not checked: 0 to GetCount() - 1, or GetCount() for Insert.
  virtual T& Get(int32_t index) = 0;
  virtual void Set(int32_t index, T item) = 0;
  virtual int32_t IndexOf(const T& item) const = 0;
  virtual void Insert(int32_t index, T item) = 0;
  virtual void RemoveAt(int32_t index) = 0;
  virtual int32_t GetCapacity() const = 0;
  virtual void Reserve(uint32_t count) = 0;
};

template <class T>
class DestroyableList : public List<T>, public Destroyable {
 public:
  ~DestroyableList() override = default;
};

template <class T>
class DestroyableCollection : public Collection<T>, public Destroyable {
 public:
  ~DestroyableCollection() override = default;
};

// Deleted through its virtual destructor; never destroys what its values point to.
template <class K, class V>
class Dictionary : public Enumerable<V> {
 public:
  virtual void Add(K key, V value) = 0;
  virtual void Clear() = 0;
  virtual bool ContainsKey(K key) const = 0;
  virtual int32_t GetCount() const = 0;
  virtual bool TryGetValue(K key, V& value) const = 0;
  virtual bool IsEmpty() const = 0;
  virtual void Remove(K key) = 0;
  virtual ~Dictionary() = default;
};

}  // namespace KestrinCore
