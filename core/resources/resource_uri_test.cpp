/*
 * Checks recognising, reading and rewriting resource URIs at two levels. A table of texts goes
 * through the three namespace functions, each row naming the expected answer of all of them, so
 * that they stay in step on the same input. A second test makes real resources, builds their URIs
 * through the exported functions and feeds a URI back in to get the same id.
 */
#include "resources/resource_uri.h"

#include <gtest/gtest.h>

#include "api/large_object.h"
#include "api/object_deleter.h"
#include "api/resource.h"
#include "api/resource_uri.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"

namespace KestrinCore {
namespace {

// Holds letters as well as digits, so the row in capitals can show that matching ignores case.
constexpr const char* kId = "0a1b2c3d-0000-4000-8000-00112233aabb";
constexpr const char* kNewId = "11111111-2222-4333-8444-555555555555";

TEST(ResourceUriTest, RecognisesTheUriForms) {
  struct Case {
    std::string text;
    bool isUri;
    // The id ExtractResourceIdFromUri gives; empty for the null id.
    std::string id;
    // ReplaceUriResourceId with kNewId.
    std::string replaced;
  };
  const std::string id = kId;
  const std::string newId = kNewId;
  const Case cases[] = {
      {id + ".png", true, id, newId + ".png"},
      {id, true, id, newId},
      {"0a1b2c3d000040008000001122 33aabb.png", false, "", "0a1b2c3d000040008000001122 33aabb.png"},
      {"0a1b2c3d00004000800000112233aabb.png", true, id, newId + ".png"},
      {"0A1B2C3D-0000-4000-8000-00112233AABB.PNG", true, id, newId + ".PNG"},
      {"https://app/" + id + ".png", true, id, newId + ".png"},
      {"HTTP://APP/" + id + ".jpg", true, id, newId + ".jpg"},
      {"https://other/" + id + ".png", false, "", "https://other/" + id + ".png"},
      {"file:///c:/pictures/" + id + ".png", false, "", "file:///c:/pictures/" + id + ".png"},
      {" " + id + ".png", false, "", " " + id + ".png"},
      {"note.png", false, "", "note.png"},
      {"", false, "", ""},
      // Only some hyphens: the pattern matches, but the text names no id.
      {"0a1b2c3d-00004000-8000-00112233aabb.png", true, "", newId + ".png"},
      {id + ".png?size=2", true, id, newId + ".png?size=2"},
  };
  const PocoUuid replacement(newId);
  for (const Case& c : cases) {
    EXPECT_EQ(IsResourceEntityUri(c.text), c.isUri) << c.text;
    DestroyingPtr<Uuid> extracted = ExtractResourceIdFromUri(c.text);
    // Even a text that is no URI gives an object, the null id, so the result can be dereferenced
    // below.
    ASSERT_NE(extracted, nullptr);
    // Compared as text: the row in capitals expects the id in lower case, while its replaced text
    // keeps the extension as .PNG.
    EXPECT_EQ(c.id.empty() ? "" : UuidToStdString(*extracted), c.id) << c.text;
    EXPECT_EQ(extracted->IsNull(), c.id.empty()) << c.text;
    EXPECT_EQ(ReplaceUriResourceId(c.text, replacement), c.replaced) << c.text;
  }
}

TEST(ResourceUriTest, ExportedFunctionsRoundTripAResource) {
  const uint8_t bytes[] = {1, 2, 3};
  DestroyingPtr<LargeObject> data(CreateLargeObject(bytes, sizeof bytes));
  DestroyingPtr<Resource> resource(
      ::CreateResource(StringImpl("photo"), StringImpl("png"), StringImpl(""), *data));
  // The leading :: picks the exported function; inside this namespace the plain name finds the one
  // that returns std::string.
  DestroyingPtr<String> uri(::CreateUriForResource(*resource));
  EXPECT_EQ(AsStdString(*uri), UuidToStdString(resource->GetId()) + ".png");
  EXPECT_TRUE(::IsResourceEntityUri(*uri));
  DestroyingPtr<Uuid> id(::ExtractResourceIdFromUri(*uri));
  EXPECT_EQ(UuidToStdString(*id), UuidToStdString(resource->GetId()));

  DestroyingPtr<Resource> noExtension(
      ::CreateResource(StringImpl("raw"), StringImpl(""), StringImpl(""), *data));
  DestroyingPtr<String> bare(::CreateUriForResource(*noExtension));
  // An empty extension still leaves the dot, 37 characters in all.
  EXPECT_EQ(AsStdString(*bare), UuidToStdString(noExtension->GetId()) + ".");

  const PocoUuid other(kNewId);
  // The address prefix put in front here is gone from the expected text, and the extension stays.
  DestroyingPtr<String> replaced(
      ::ReplaceUriResourceId(StringImpl("https://app/" + AsStdString(*uri)), other));
  EXPECT_EQ(AsStdString(*replaced), std::string(kNewId) + ".png");
  DestroyingPtr<Uuid> none(::ExtractResourceIdFromUri(StringImpl("note.png")));
  EXPECT_TRUE(none->IsNull());
}

}  // namespace
}  // namespace KestrinCore
