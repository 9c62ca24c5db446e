// The command argument records that carry one library identifier: a plain one, an attribute's
// and a template's. They hold their own copy of the identifier. Like the other records
// (base/command_args.h), the down-casts answer null for a record of another kind, a plain record
// and null.
#pragma once

#include "base/command_args.h"
#include "interop/auto_uuid.h"

namespace Kestrin {

class UuidCommandArgs : public CommandArgs {
 public:
  explicit UuidCommandArgs(const KestrinCore::Uuid& id) : id_(id) {}
  bool IsEmpty() const override;
  const AutoUuid& GetValue() const { return id_; }

 private:
  AutoUuid id_;
};

class AttributeIdCommandArgs : public CommandArgs {
 public:
  explicit AttributeIdCommandArgs(const KestrinCore::Uuid& attributeId) : id_(attributeId) {}
  bool IsEmpty() const override;
  const AutoUuid& GetValue() const { return id_; }

 private:
  AutoUuid id_;
};

class TemplateIdCommandArgs : public CommandArgs {
 public:
  explicit TemplateIdCommandArgs(const KestrinCore::Uuid& templateId) : id_(templateId) {}
  bool IsEmpty() const override;
  const AutoUuid& GetValue() const { return id_; }

 private:
  AutoUuid id_;
};

UuidCommandArgs* AsUuidCommandArgs(CommandArgs* args);
AttributeIdCommandArgs* AsAttributeIdCommandArgs(CommandArgs* args);
TemplateIdCommandArgs* AsTemplateIdCommandArgs(CommandArgs* args);

}  // namespace Kestrin
