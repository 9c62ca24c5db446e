#include "views/view_command_services.h"

#include <gtest/gtest.h>

#include "base/program_registry.h"

namespace Kestrin {
namespace {

class QuietWordCount final : public WordCountDialogHost {
 public:
  void Run(QWidget*, const WordCountFigures*) override {}
};

class NoWebAddress final : public FrameWebAddress {
 public:
  bool HasAddress(ViewFrameCore&) override { return false; }
  void Navigate(ViewFrameCore&) override {}
};

// The folders add their hosts one item each: a later host replaces an earlier one, a host an
// item leaves unset keeps the earlier, and a host no item gives stays missing.
TEST(ViewCommandServicesTest, TheRegistrysItemsMergeHostByHost) {
  QStringList shown;
  ViewCommandServices first;
  first.messages = [&shown](const QString& text) { shown << text; };
  first.wordCount = std::make_shared<QuietWordCount>();
  ViewCommandServices second;
  second.wordCount = std::make_shared<QuietWordCount>();
  second.webAddress = std::make_shared<NoWebAddress>();
  ProgramRegistry registry;
  registry.Add(first);
  registry.Add(second);

  const ViewCommandServices merged = ViewCommandServicesOf(registry);
  EXPECT_EQ(merged.wordCount, second.wordCount);
  EXPECT_EQ(merged.webAddress, second.webAddress);
  ASSERT_TRUE(merged.messages);
  merged.messages(QStringLiteral("kept"));
  EXPECT_EQ(shown, QStringList{QStringLiteral("kept")});
  EXPECT_EQ(merged.noteLists, nullptr);
  EXPECT_EQ(merged.exportPrint, nullptr);
}

TEST(ViewCommandServicesTest, NoFrameHasNoHosts) {
  const ViewCommandServices& none = CommandServicesOf(nullptr);
  EXPECT_FALSE(none.messages);
  EXPECT_EQ(none.noteLists, nullptr);
  EXPECT_EQ(none.wordCount, nullptr);
}

}  // namespace
}  // namespace Kestrin
