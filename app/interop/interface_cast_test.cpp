/*
 * InterfaceCast is compared with dynamic_cast on objects whose classes place the same interface at
 * different offsets, or lack it.
 */
#include "interop/interface_cast.h"

#include <gtest/gtest.h>

#include <string>

namespace Kestrin {
namespace {

struct Main {
  virtual ~Main() = default;
};
struct Named {
  virtual ~Named() = default;
  virtual std::string Name() const = 0;
};
// Pushes Named further from the start of Far than of Near, so an offset reused for the wrong class
// would give a wrong pointer.
struct Padding {
  virtual ~Padding() = default;
  long padding[3] = {};
};

// Two classes with the secondary interface at different offsets, and one without it.
struct Near : Main, Named {
  std::string Name() const override { return "near"; }
};
struct Far : Main, Padding, Named {
  std::string Name() const override { return "far"; }
};
struct Plain : Main {};

TEST(InterfaceCastTest, EachClassFindsItsOwnInterfaceWhicheverCameFirst) {
  const Near nearOne;
  const Near nearTwo;
  const Far far;
  const Plain plain;
  // Each object in a round changes the class. Plain stores nothing, so the second round begins
  // with Near's offset still kept and takes the short way.
  for (int round = 0; round < 2; ++round) {
    for (const Main* object :
         {static_cast<const Main*>(&nearOne), static_cast<const Main*>(&far),
          static_cast<const Main*>(&nearTwo), static_cast<const Main*>(&plain)}) {
      const Named* named = InterfaceCast<Named>(*object);
      EXPECT_EQ(named, dynamic_cast<const Named*>(object));
      if (named != nullptr) EXPECT_EQ(named->Name(), object == &far ? "far" : "near");
    }
  }
}

}  // namespace
}  // namespace Kestrin
