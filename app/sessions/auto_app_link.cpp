/*
 * Makes sure that link_ is never null: each constructor, assignment and reset passes its pointer
 * through MadeLink or Adopted first, so the other code uses the link without a test.
 */
#include "sessions/auto_app_link.h"

#include <new>

#include "api/core_values.h"
#include "base/exceptions.h"
#include "interop/core_strings.h"

namespace Kestrin {
namespace {

// Null here means the library made no object, whereas in Adopted it is the caller's bad argument.
KestrinCore::AppLink* MadeLink(KestrinCore::AppLink* link) {
  if (!link) throw std::bad_alloc();
  return link;
}

KestrinCore::AppLink* Adopted(KestrinCore::AppLink* link) {
  if (!link) throw InvalidArgumentException();
  return link;
}

}  // namespace

AutoAppLink::AutoAppLink()
    : link_(MadeLink(CreateInternalAppLink(*GetNullUuid(), *GetEmptyString(), *GetEmptyString()))) {
}

AutoAppLink::AutoAppLink(const AutoAppLink& other) : link_(MadeLink(other.link_->Clone())) {}

AutoAppLink::AutoAppLink(const KestrinCore::AppLink& link) : link_(MadeLink(link.Clone())) {}

AutoAppLink::AutoAppLink(KestrinCore::AppLink* link) : link_(Adopted(link)) {}

AutoAppLink::AutoAppLink(const QString& text)
    : link_(MadeLink(ParseAppLink(*ToCoreString(text)))) {}

AutoAppLink& AutoAppLink::operator=(const AutoAppLink& other) {
  if (this != &other) link_.reset(MadeLink(other.link_->Clone()));
  return *this;
}

AutoAppLink& AutoAppLink::operator=(const KestrinCore::AppLink& link) {
  if (!link_->Equals(link)) link_.reset(MadeLink(link.Clone()));
  return *this;
}

void AutoAppLink::Reset(KestrinCore::AppLink* link) {
  // Resetting to the held pointer would destroy the very link being kept.
  if (link != link_.get()) link_.reset(Adopted(link));
}

}  // namespace Kestrin
