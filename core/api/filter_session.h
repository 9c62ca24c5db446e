// The hits of one search, restricted to a section and kept for as long as the caller holds the
// session, so that a note list can ask note by note whether a note is a hit.
#pragma once

#include "api/destroyable.h"

namespace KestrinCore {

class Uuid;

// The hits are those at creation: notes changed later are not searched again. Two live
// sessions need names of their own; a second session of the same name replaces the first's
// hits.
class FilterSession : public Destroyable {
 public:
  void Destroy() override = 0;
  ~FilterSession() override = default;
  virtual bool ContainsNote(const Uuid& noteId) = 0;
};

}  // namespace KestrinCore
