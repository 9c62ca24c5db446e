#include "sessions/auto_app_link.h"

#include <new>

#include "api/core_values.h"
#include "base/exceptions.h"
#include "bridge/core_strings.h"

namespace Kestrin {
namespace {

KestrinCore::AppLink* Made(KestrinCore::AppLink* link) {
  if (!link) throw std::bad_alloc();
  return link;
}

KestrinCore::AppLink* Adopted(KestrinCore::AppLink* link) {
  if (!link) throw InvalidArgumentException();
  return link;
}

}  // namespace

AutoAppLink::AutoAppLink()
    : link_(Made(CreateInternalAppLink(*GetNullUuid(), *GetEmptyString(), *GetEmptyString()))) {}

AutoAppLink::AutoAppLink(const AutoAppLink& other) : link_(Made(other.link_->Clone())) {}

AutoAppLink::AutoAppLink(const KestrinCore::AppLink& link) : link_(Made(link.Clone())) {}

AutoAppLink::AutoAppLink(KestrinCore::AppLink* link) : link_(Adopted(link)) {}

AutoAppLink::AutoAppLink(const QString& text) : link_(Made(ParseAppLink(*ToCoreString(text)))) {}

AutoAppLink& AutoAppLink::operator=(const AutoAppLink& other) {
  if (this != &other) link_.reset(Made(other.link_->Clone()));
  return *this;
}

AutoAppLink& AutoAppLink::operator=(const KestrinCore::AppLink& link) {
  if (!link_->Equals(link)) link_.reset(Made(link.Clone()));
  return *this;
}

void AutoAppLink::Reset(KestrinCore::AppLink* link) {
  if (link != link_.get()) link_.reset(Adopted(link));
}

}  // namespace Kestrin
