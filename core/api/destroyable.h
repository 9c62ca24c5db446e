#pragma once

namespace KestrinCore {

// Base of every object that crosses the library boundary. Whoever receives an object from a
// creating function frees it with Destroy, never with delete, so the code that allocated it
// also frees it.
class Destroyable {
 public:
  virtual void Destroy() = 0;

 protected:
  virtual ~Destroyable() = default;
};

}  // namespace KestrinCore
