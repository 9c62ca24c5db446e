// One link in a note's markup that points to another note, as the backlinks pane lists it. The
// object owns its ids and texts; whoever receives it destroys it (usually through its list).
#pragma once

#include "api/destroyable.h"

namespace KestrinCore {

class String;
class Uuid;

class Backlink : public Destroyable {
 public:
  void Destroy() override = 0;
  ~Backlink() override = default;
  // The note whose markup holds the link.
  virtual const Uuid& GetSourceNoteId() const = 0;
  // The note the link points to.
  virtual const Uuid& GetTargetNoteId() const = 0;
  // The words the link shows, references decoded.
  virtual const String& GetText() const = 0;
  // Where the link stands, as an XPath within the note's body ("/html/body/p[2]/a").
  virtual const String& GetPath() const = 0;
};

}  // namespace KestrinCore
