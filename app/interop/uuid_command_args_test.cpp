/*
 * One identifier is put into all three kinds of record, which then have to keep it and be told
 * apart by the casts.
 */
#include "interop/uuid_command_args.h"

#include <gtest/gtest.h>

#include "api/core_values.h"

namespace Kestrin {
namespace {

TEST(UuidCommandArgsTest, RecordsKeepTheirOwnIdentifierAndCastOnlyToTheirKind) {
  KestrinCore::DestroyingPtr<KestrinCore::Uuid> id(CreateRandomUuid());
  UuidCommandArgs plainId(*id);
  AttributeIdCommandArgs attribute(*id);
  TemplateIdCommandArgs templateId(*id);
  // Releasing the source before the values are read means the comparisons below rest on the
  // records' own copies.
  id.reset();  // each record holds a copy

  CommandArgs* args[] = {&plainId, &attribute, &templateId};
  for (CommandArgs* record : args) EXPECT_FALSE(record->IsEmpty());
  ASSERT_NE(AsUuidCommandArgs(&plainId), nullptr);
  EXPECT_TRUE(AsAttributeIdCommandArgs(&attribute)->GetValue() == plainId.GetValue());
  EXPECT_TRUE(AsTemplateIdCommandArgs(&templateId)->GetValue() == plainId.GetValue());

  // A plain record, one with a number and a sibling that also carries an identifier: none of them
  // is an attribute record.
  CommandArgs none;
  IntegerCommandArgs number(1);
  for (CommandArgs* other :
       {&none, static_cast<CommandArgs*>(&number), static_cast<CommandArgs*>(&templateId)})
    EXPECT_EQ(AsAttributeIdCommandArgs(other), nullptr);
  EXPECT_EQ(AsUuidCommandArgs(&attribute), nullptr);
  EXPECT_EQ(AsTemplateIdCommandArgs(nullptr), nullptr);
}

}  // namespace
}  // namespace Kestrin
