#include "startup/application_session.h"

#include <gtest/gtest.h>

#include <vector>

namespace Kestrin {
namespace {

class Recorder : public ApplicationSessionEventListener {
 public:
  void OnAutoPasteChanged(bool enabled) override { seen.push_back(enabled); }
  std::vector<bool> seen;
};

TEST(ApplicationSessionTest, TellsListenersOnlyOfRealChanges) {
  ApplicationSession session;
  Recorder first;
  Recorder second;
  session.AddListener(&first);
  session.AddListener(&second);
  session.AddListener(&first);
  EXPECT_FALSE(session.IsAutoPasteEnabled());
  session.SetAutoPasteEnabled(false);
  session.SetAutoPasteEnabled(true);
  session.SetAutoPasteEnabled(true);
  session.SetAutoPasteEnabled(false);
  EXPECT_EQ(first.seen, (std::vector<bool>{true, false}));
  EXPECT_EQ(second.seen, (std::vector<bool>{true, false}));
  session.RemoveListener(&second);
  session.SetAutoPasteEnabled(true);
  EXPECT_EQ(second.seen.size(), 2u);
  EXPECT_EQ(first.seen.size(), 3u);
}

}  // namespace
}  // namespace Kestrin
