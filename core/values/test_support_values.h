// Values made for the tests of this folder.
#pragma once

#include <initializer_list>

#include "api/object_deleter.h"
#include "base/release_policy.h"
#include "base/string_impl.h"
#include "base/vector_list.h"
#include "values/value_impl.h"

namespace KestrinCore::Testing {

// A text collection value of the texts, in their order.
inline DestroyingPtr<Value> Texts(std::initializer_list<const char*> texts) {
  VectorList<String*, DestroyReleasePolicy> list;
  for (const char* t : texts) list.Add(new StringImpl(t));
  return DestroyingPtr<Value>(new TextCollectionValueImpl(list));
}

}  // namespace KestrinCore::Testing
