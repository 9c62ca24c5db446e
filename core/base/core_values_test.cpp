#include <algorithm>
#include <chrono>
#include <memory>
#include <regex>
#include <set>
#include <stdexcept>
#include <thread>

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include "api/core_values.h"
#include "api/file_format_version.h"
#include "api/object_deleter.h"
#include "base/fallible_impl.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "base/user_impl.h"

namespace KestrinCore {
namespace {

template <class T>
using Owned = DestroyingPtr<T>;

TEST(UuidTest, UnparsableTextsGiveANewNullIdentifier) {
  for (const char* text : {"  ", "", "not-a-uuid", "1234"}) {
    Owned<String> s(CreateString(text));
    Owned<Uuid> id(CreateUuidFromString(s.get()));
    ASSERT_NE(id, nullptr);
    EXPECT_TRUE(id->IsNull()) << text;
    EXPECT_NE(id.get(), GetNullUuid());
  }
  EXPECT_TRUE(Owned<Uuid>(CreateUuidFromStdString("zz"))->IsNull());
  EXPECT_THROW(PocoUuid("zz"), Poco::SyntaxException);
}

TEST(UuidTest, TextRoundTripKeepsValueAndHash) {
  // New ids are version 7 of the standard variant and never repeat.
  const std::regex canonical("[0-9a-f]{8}-[0-9a-f]{4}-7[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) {
    PocoUuid id;
    Owned<String> text(id.ToString());
    ASSERT_TRUE(std::regex_match(text->c_str(), canonical)) << text->c_str();
    EXPECT_TRUE(seen.insert(text->c_str()).second) << text->c_str();
    PocoUuid parsed(text->c_str());
    EXPECT_TRUE(parsed.Equals(id));
    EXPECT_EQ(parsed.GetHashCode(), id.GetHashCode());
    EXPECT_EQ(UuidToStdString(id), id.GetPocoUuid().toString());
  }
  EXPECT_EQ(UuidToStdString(*GetNullUuid()), "00000000-0000-0000-0000-000000000000");
  const PocoUuid mixed("0123abcd-ef01-4a5b-9c8d-fedcba987654");
  EXPECT_EQ(mixed.ToStdString(), "0123abcd-ef01-4a5b-9c8d-fedcba987654");
  // Upper case reads as Poco reads it; a misplaced dash or a stray character is still refused.
  const std::string upper = "0123ABCD-EF01-4A5B-9C8D-FEDCBA987654";
  EXPECT_TRUE(PocoUuid(upper).GetPocoUuid() == Poco::UUID(upper));
  EXPECT_TRUE(PocoUuid(upper).Equals(mixed));
  EXPECT_THROW(PocoUuid(std::string("0123abcde-f01-4a5b-9c8d-fedcba987654")),
               Poco::SyntaxException);
  EXPECT_THROW(PocoUuid(std::string("0123abcd-ef01-4a5b-9c8d-fedcba98765g")),
               Poco::SyntaxException);
}

TEST(UuidTest, HashIsFnv1aOfCanonicalText) {
  // FNV-1a of the canonical text, computed independently.
  const auto fnv = [](const std::string& text) {
    uint32_t hash = 2166136261u;
    for (char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
  };
  EXPECT_EQ(NullUuid().GetHashCode(), fnv("00000000-0000-0000-0000-000000000000"));
  EXPECT_EQ(PocoUuid("0123abcd-ef01-4a5b-9c8d-fedcba987654").GetHashCode(),
            fnv("0123abcd-ef01-4a5b-9c8d-fedcba987654"));
  for (int i = 0; i < 20; ++i) {
    const PocoUuid id;
    EXPECT_EQ(id.GetHashCode(), fnv(id.GetPocoUuid().toString()));
  }
}

TEST(UuidTest, NewIdsLeadWithTheirCreationTimeAndSortInCreationOrder) {
  const auto nowMs = [] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  };
  const auto stampOf = [](const PocoUuid& id) {
    const std::string text = id.ToStdString();
    return std::stoll(text.substr(0, 8) + text.substr(9, 4), nullptr, 16);
  };
  const long long before = nowMs();
  const PocoUuid first;
  EXPECT_GE(stampOf(first), before);
  EXPECT_LE(stampOf(first), nowMs());
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  const PocoUuid later;
  EXPECT_LT(first.ToStdString(), later.ToStdString());
  EXPECT_EQ(first.CompareTo(later), Ordering::Less);
}

TEST(UuidTest, OrderFollowsCanonicalText) {
  std::vector<PocoUuid> ids(200);
  ids.emplace_back("ffffffff-0000-0000-0000-000000000000");
  ids.emplace_back("00000000-ffff-0000-0000-000000000000");
  ids.emplace_back("00000000-0000-0000-8000-000000000001");
  for (size_t i = 0; i + 1 < ids.size(); ++i) {
    const PocoUuid& a = ids[i];
    const PocoUuid& b = ids[i + 1];
    const int byText = a.ToStdString().compare(b.ToStdString());
    const Ordering expected =
        byText < 0 ? Ordering::Less : (byText > 0 ? Ordering::Greater : Ordering::Equal);
    EXPECT_EQ(a.CompareTo(b), expected);
    EXPECT_EQ(b.CompareTo(a), static_cast<Ordering>(-static_cast<int>(expected)));
  }
}

TEST(UserTest, NullIdGivesTheSystemUser) {
  Owned<String> name(CreateString("ann"));
  Owned<String> machine(CreateString("box"));
  Owned<User> user(CreateUser(GetNullUuid(), name.get(), machine.get()));
  EXPECT_STREQ(user->GetUserName().c_str(), "System");
  EXPECT_STREQ(user->GetMachineName().c_str(), "");
  EXPECT_NE(user.get(), GetSystemUser());

  Owned<Uuid> id(CreateRandomUuid());
  Owned<User> ann(CreateUser(id.get(), name.get(), machine.get()));
  EXPECT_STREQ(ann->GetUserName().c_str(), "ann");
  Owned<String> other(CreateString("bob"));
  UserImpl sameId(*id, *other, *other);
  EXPECT_TRUE(sameId.Equals(*ann));  // names are not compared
  EXPECT_FALSE(SystemUser().Equals(*ann));
}

TEST(VersionTest, Texts) {
  struct Case {
    const char* suffix;
    const char* text;
  } cases[] = {{"", "1.2.3+4"}, {"beta", "1.2.3-beta+4"}, {"rc", "1.2.3-rc+4"}};
  for (const Case& c : cases) {
    Owned<String> suffix(CreateString(c.suffix));
    Owned<Version> v(CreateVersion(1, 2, 3, 4, suffix.get()));
    EXPECT_STREQ(v->ToString().c_str(), c.text);
    EXPECT_EQ(v->GetBuild(), 4);
  }
  EXPECT_STREQ(GetCoreVersion()->ToString().c_str(), "1.17.0+9290");
  EXPECT_EQ(GetCoreVersion(), GetCoreVersion());
}

TEST(FallibleTest, FailedResultRefusesAccess) {
  Owned<FallibleImpl<String>> failed(new FallibleImpl<String>(ErrorCode::WrongPassword));
  EXPECT_FALSE(failed->IsValid());
  EXPECT_TRUE(failed->HasFailed());
  EXPECT_EQ(failed->GetErrorCode(), ErrorCode::WrongPassword);
  try {
    failed->GetValue();
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "AccessInvalidFallibleObject");
  }
  EXPECT_THROW(failed->Get(), std::runtime_error);

  // Destroying a successful result leaves its value to the caller.
  StringImpl* value = new StringImpl("kept");
  Owned<FallibleImpl<String>> ok(new FallibleImpl<String>(value));
  EXPECT_TRUE(ok->IsValid());
  EXPECT_EQ(ok->Get(), value);
  ok.reset();
  EXPECT_STREQ(value->c_str(), "kept");
  value->Destroy();
}

TEST(StringTest, WhiteSpaceAndEquality) {
  EXPECT_TRUE(StringImpl("\t\r\n ").IsEmptyOrWhiteSpace());
  EXPECT_TRUE(StringImpl("").IsEmptyOrWhiteSpace());
  EXPECT_FALSE(StringImpl("\xC2\xA0\xC2\xA0").IsEmptyOrWhiteSpace());
  EXPECT_FALSE(StringImpl(" x ").IsEmptyOrWhiteSpace());
  // Precomposed and decomposed e-acute collate as equal though their bytes differ.
  StringImpl composed("caf\xC3\xA9");
  StringImpl decomposed("cafe\xCC\x81");
  EXPECT_TRUE(composed.Equals(decomposed));
  EXPECT_FALSE(StringImpl("abc").Equals(StringImpl("ABC")));
  Owned<String> lower(StringImpl("\xC3\x84"
                                 "BC")
                          .ToLower());
  EXPECT_STREQ(lower->c_str(),
               "\xC3\xA4"
               "bc");
  EXPECT_EQ(StringImpl("abc").GetSize(), 3u);
}

TEST(StringTest, ExportedTextComparisons) {
  Owned<String> a(CreateString("\xC3\x84rger"));
  Owned<String> b(CreateString("\xC3\xA4RGER"));
  EXPECT_TRUE(SameTexts(a.get(), b.get()));
  EXPECT_EQ(CompareTexts(a.get(), b.get()), Ordering::Equal);
  Owned<String> c(CreateString("b"));
  EXPECT_EQ(CompareTexts(a.get(), c.get()), Ordering::Less);
  EXPECT_STREQ(GetEmptyString()->c_str(), "");
}

TEST(FileFormatVersionTest, UserVersionConversion) {
  EXPECT_EQ(FileFormatVersionToSqliteVersion({43, 6}), 4306);
  EXPECT_EQ(SqliteVersionToFileFormatVersion(4306), (FileFormatVersion{43, 6}));
  EXPECT_EQ(SqliteVersionToFileFormatVersion(0), (FileFormatVersion{0, 0}));
  EXPECT_TRUE((FileFormatVersion{41, 9}) < (FileFormatVersion{42, 0}));
  EXPECT_TRUE((FileFormatVersion{43, 6}) > (FileFormatVersion{43, 5}));
  EXPECT_FALSE((FileFormatVersion{43, 6}) > (FileFormatVersion{43, 6}));
}

}  // namespace
}  // namespace KestrinCore
