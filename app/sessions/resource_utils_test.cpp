#include "sessions/resource_utils.h"

#include <gtest/gtest.h>

#include <QFile>

#include "api/core_values.h"
#include "api/large_object.h"
#include "api/resource_repository.h"
#include "interop/auto_uuid.h"
#include "interop/core_conversions.h"
#include "sessions/test_notebook.h"

namespace Kestrin {
namespace {

class ResourceUtilsTest : public NotebookTest {
 protected:
  KestrinCore::Resource* AddResource(const QString& name, const QString& extension,
                                     const QByteArray& bytes) {
    const KestrinCore::DestroyingPtr<KestrinCore::LargeObject> data(CreateLargeObject(
        reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<uint32_t>(bytes.size())));
    KestrinCore::Resource* resource = CreateResource(*ToCoreString(name), *ToCoreString(extension),
                                                     *ToCoreString(QString()), *data);
    manager_->GetResourceRepository()->Add(resource);
    return manager_->GetResourceRepository()->Find(resource->GetId());
  }
};

TEST_F(ResourceUtilsTest, ResourcesAreNamedAndFoundByTheirIds) {
  KestrinCore::Resource* picture = AddResource("photo", "png", "PNG bytes");
  KestrinCore::Resource* bare = AddResource("notes", "", "x");
  const QString id = UuidToUnicodeString(picture->GetId());
  EXPECT_EQ(GetResourceFileName(*picture), id + ".png");
  EXPECT_EQ(GetResourceFileName(*bare), UuidToUnicodeString(bare->GetId()) + ".");

  struct Case {
    QString url;
    KestrinCore::Resource* found;
  };
  const Case cases[] = {
      {"http://app/resources/" + id + ".png", picture},
      {"kestrin://app/" + id + ".png", picture},
      {"kestrin://app/folder%20one/" + id + ".png?x=1", picture},
      {"kestrin://app/" + UuidToUnicodeString(bare->GetId()) + ".", bare},
      {"kestrin://app/photo.png", nullptr},
      {"kestrin://app/", nullptr},
      {"kestrin://app/" + UuidToUnicodeString(*CoreUuidPtr(CreateRandomUuid())) + ".png", nullptr},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindResourceByUrl(*manager_, c.url), c.found) << c.url.toStdString();
}

TEST_F(ResourceUtilsTest, SavedResourceHoldsItsBytesInNewFolders) {
  QByteArray bytes(3 * 1048576 + 17, Qt::Uninitialized);
  for (int i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31);
  KestrinCore::Resource* resource = AddResource("big", "bin", bytes);
  const QString file = folder_.filePath("a/b/big.bin");
  SaveResourceToFile(*resource, file);
  QFile saved(file);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll(), bytes);
}

TEST_F(ResourceUtilsTest, UserStylesGetTheirWrapperTags) {
  KestrinCore::TextStyleRepository& styles = *manager_->GetTextStyleRepository();
  const KestrinCore::TextStyle* paragraph =
      AddUserTextStyle(styles, "Quote", TextStyleKind::kParagraph, *GetNullUuid());
  const KestrinCore::TextStyle* character =
      AddUserTextStyle(styles, "Mark", TextStyleKind::kCharacter, *GetNullUuid());
  EXPECT_EQ(ToUnicodeString(paragraph->GetWrapperTag()), "p");
  EXPECT_EQ(ToUnicodeString(character->GetWrapperTag()), "span");
  EXPECT_EQ(styles.Find(paragraph->GetId()), paragraph);
  const KestrinCore::TextStyle* normal = GetNormalTextStyle(*manager_);
  if (normal) {
    EXPECT_TRUE(UuidEquals(GetNormalTextStyleId(*manager_), normal->GetId()));
  } else {
    EXPECT_TRUE(UuidEquals(GetNormalTextStyleId(*manager_), *GetNullUuid()));
  }
}

}  // namespace
}  // namespace Kestrin
