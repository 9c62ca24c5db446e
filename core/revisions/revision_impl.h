// One revision of the log: when, by whom, for which action, and the run of items that reverse
// its present effect.
#pragma once

#include <cstdint>
#include <memory>

#include "api/revision.h"
#include "base/string_impl.h"
#include "base/user_impl.h"

namespace KestrinCore {

class RevisionImpl : public Revision {
 public:
  // A revision about to be stored: no id yet.
  explicit RevisionImpl(int64_t revisionDate);
  // A stored one.
  RevisionImpl(const Nullable<uint64_t>& id, int64_t revisionDate);

  void Destroy() override { delete this; }
  const Nullable<uint64_t>& GetId() const override { return id_; }
  int64_t GetRevisionDate() const override { return revisionDate_; }
  const User& GetUser() const override { return *user_; }
  void SetUser(const User& user) override;
  const String& GetActionName() const override { return *actionName_; }
  void SetActionName(const String& name) override;
  // The empty text until it is set.
  const String& GetActionInfo() const override;
  void SetActionInfo(const String& info) override;

  void SetId(uint64_t id) { id_.SetValue(id); }
  uint64_t GetStartItem() const { return startItem_; }
  void SetStartItem(uint64_t item) { startItem_ = item; }
  uint64_t GetEndItem() const { return endItem_; }
  void SetEndItem(uint64_t item) { endItem_ = item; }

 private:
  Nullable<uint64_t> id_;
  int64_t revisionDate_;
  std::unique_ptr<StringImpl> actionName_;
  std::unique_ptr<StringImpl> actionInfo_;
  std::unique_ptr<UserImpl> user_;
  uint64_t startItem_ = 0;
  uint64_t endItem_ = 0;
};

}  // namespace KestrinCore
