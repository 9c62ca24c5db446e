/*
 * Exercises the registry's two halves: steps run in phases, and items collected by type. The steps
 * append to a shared log, so one comparison proves the order within each phase and across phases.
 */
#include "base/program_registry.h"

#include <gtest/gtest.h>

#include <QString>
#include <string>

namespace Kestrin {
namespace {

TEST(ProgramRegistryTest, StartsInTheOrderAddedAndShutsDownInReverse) {
  std::vector<std::string> run;
  ProgramRegistry registry;
  // Each lambda copies the folder name because the steps run after the loop variable is gone; the
  // log is captured by reference and outlives them.
  for (const std::string folder : {"lower", "upper"}) {
    registry.AddBeforeApplication([&run, folder] { run.push_back("prepare " + folder); });
    registry.AddStartUp([&run, folder] { run.push_back("start " + folder); });
    registry.AddShutDown([&run, folder] { run.push_back("stop " + folder); });
  }
  registry.RunBeforeApplication();
  registry.RunStartUp();
  registry.RunShutDown();
  const std::vector<std::string> expected = {"prepare lower", "prepare upper", "start lower",
                                             "start upper",   "stop upper",    "stop lower"};
  EXPECT_EQ(run, expected);
}

TEST(ProgramRegistryTest, KeepsTheItemsOfEachKindApartInTheOrderAdded) {
  struct Page {
    QString caption;
  };
  ProgramRegistry registry;
  EXPECT_TRUE(registry.Items<Page>().empty());
  registry.Add(Page{QStringLiteral("General")});
  // An int added between two pages must neither appear among them nor disturb their order.
  registry.Add(42);
  registry.Add(Page{QStringLiteral("Display")});
  const std::vector<Page> pages = registry.Items<Page>();
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].caption, QStringLiteral("General"));
  EXPECT_EQ(pages[1].caption, QStringLiteral("Display"));
  EXPECT_EQ(registry.Items<int>(), std::vector<int>{42});
}

}  // namespace
}  // namespace Kestrin
