// The program's owner of one library app link. Links are otherwise kept as text; a holder exists
// for as long as a text is tested or changed, and always holds a link (an invalid one for a text
// that is none).
#pragma once

#include <QString>

#include "api/app_link.h"
#include "api/object_deleter.h"

namespace Kestrin {

class AutoAppLink {
 public:
  // A valid internal note link that names no note.
  AutoAppLink();
  AutoAppLink(const AutoAppLink& other);
  explicit AutoAppLink(const KestrinCore::AppLink& link);
  // Takes the link over; null raises InvalidArgumentException.
  explicit AutoAppLink(KestrinCore::AppLink* link);
  // The parsed text; IsValid of the link tells whether it was a link.
  explicit AutoAppLink(const QString& text);
  ~AutoAppLink() = default;

  AutoAppLink& operator=(const AutoAppLink& other);
  // Keeps the held object when the links are equal.
  AutoAppLink& operator=(const KestrinCore::AppLink& link);

  // Borrowed; valid while this holder lives and is not assigned or reset.
  KestrinCore::AppLink* Get() const { return link_.get(); }
  KestrinCore::AppLink* GetLink() const { return Get(); }
  const KestrinCore::AppLink& operator*() const { return *link_; }
  const KestrinCore::AppLink* operator->() const { return link_.get(); }
  // Takes the link over, unless it is the one already held; null raises
  // InvalidArgumentException.
  void Reset(KestrinCore::AppLink* link);

 private:
  KestrinCore::DestroyingPtr<KestrinCore::AppLink> link_;
};

}  // namespace Kestrin
