#include "sessions/view.h"

#include "api/core_values.h"
#include "api/uuid.h"
#include "platform/tree_list.h"

namespace Kestrin {
namespace {

ViewFrameFactory& FrameFactory() {
  static ViewFrameFactory factory;
  return factory;
}

ViewFramePreparer& FramePreparer() {
  static ViewFramePreparer preparer;
  return preparer;
}

}  // namespace

const KestrinCore::Uuid& ViewFrameCore::GetShownNoteId() { return *GetNullUuid(); }

void ViewFrameCore::SetRowsExpanded(TreeList& tree, TreeListNode* node, bool expanded,
                                    bool wholeBranch) {
  if (node == nullptr) {
    if (expanded) {
      tree.FullExpand();
    } else {
      tree.FullCollapse();
    }
  } else if (expanded) {
    node->Expand(wholeBranch);
  } else {
    node->Collapse(wholeBranch);
  }
}

void SetViewFrameFactory(ViewFrameFactory factory) { FrameFactory() = std::move(factory); }

const ViewFrameFactory& GetViewFrameFactory() { return FrameFactory(); }

void SetViewFramePreparer(ViewFramePreparer preparer) { FramePreparer() = std::move(preparer); }

void PrepareViewFrame(MainCore* mainWindow) {
  if (FramePreparer() && mainWindow != nullptr) FramePreparer()(mainWindow);
}

}  // namespace Kestrin
