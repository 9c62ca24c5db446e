/*
 * Serves the tag commands with two things: access to a window's tags pane and the dialog that
 * picks a new parent for a tag. Pane requests do nothing in a window that has no tags pane. The
 * picker only reports a choice, and moving the tag is left to the caller.
 */
#include "forms/tag_command_host_impl.h"

#include <memory>
#include <utility>
#include <vector>

#include "api/collections.h"
#include "api/core_values.h"
#include "api/entity_manager.h"
#include "api/object_deleter.h"
#include "api/tag.h"
#include "api/tag_repository.h"
#include "api/tag_service.h"
#include "base/ui_texts.h"
#include "commands/window_panes.h"
#include "info/goto/browse_for_tag_dialog.h"
#include "interop/core_strings.h"
#include "panes/tags_pane.h"
#include "settings/options.h"
#include "views/tag_commands.h"

namespace Kestrin {
namespace {

class TagCommandHostImpl final : public TagCommandHost {
 public:
  void RefreshTagsPane(WindowPanes& window) override {
    if (TagsPanePresenter* pane = window.GetTagsPanePresenter()) pane->RefreshTags();
  }
  void SetCurrentTag(WindowPanes& window, const KestrinCore::Uuid& tagId) override {
    if (TagsPanePresenter* pane = window.GetTagsPanePresenter()) pane->SetCurrentTagId(tagId);
  }
  // Returns the dialog's result code, or 0 without showing a dialog when the tag does not exist.
  // The parent is written only for result 1, so for other codes the caller has to go by the code
  // alone.
  int ChooseNewParent(QWidget* owner, KestrinCore::EntityManager& manager,
                      const KestrinCore::Uuid& tagId, AutoUuid& parent) override {
    KestrinCore::Tag* tag = manager.GetTagRepository()->Find(tagId);
    if (tag == nullptr) return 0;
    TBrowseForTagDialog dialog(owner);
    dialog.setWindowTitle(LoadResString(Reconst::MoveTagDialogCaption));
    dialog.GetOkButton()->setText(LoadResString(Reconst::MoveTagOkButtonCaption));
    // A tag that is already at the top gets no button for moving there. For a nested tag the
    // button is shown but disabled when the service refuses the null parent, which stands for the
    // top level.
    if (!tag->GetParentId().IsNull()) {
      dialog.ShowExtraButton(LoadResString(Reconst::MoveTagToTopButtonCaption));
      if (!manager.GetTagService()->CanMove(tag, *GetNullUuid())) dialog.DisableExtraButton();
    }
    const Options* options = GetOptions();
    // Missing options count as order 0, which is by name.
    const int order =
        options != nullptr && options->GetTagsOrder() != 0 ? kTagsOrderByCount : kTagsOrderByName;
    const KestrinCore::DestroyingPtr<
        KestrinCore::DestroyableList<KestrinCore::EntityValuePair<KestrinCore::Tag*, uint32_t>>>
        tags(manager.GetTagRepository()->GetAllWithNoteCounts(order));
    // Tags are added flat first and nested afterwards, since the list's order may bring a child
    // before its parent. With a above a/b, only the pair (a/b, a) is kept.
    std::vector<std::pair<AutoUuid, AutoUuid>> parents;
    const KestrinCore::DestroyingPtr<
        KestrinCore::Enumerator<KestrinCore::EntityValuePair<KestrinCore::Tag*, uint32_t>>>
        walk(tags ? tags->GetEnumerator() : nullptr);
    while (walk && walk->MoveNext()) {
      const KestrinCore::EntityValuePair<KestrinCore::Tag*, uint32_t> pair = walk->GetCurrent();
      dialog.AddTag(ToUnicodeString(pair.entity->GetName()), pair.entity->GetId(),
                    static_cast<int>(pair.value));
      if (!pair.entity->GetParentId().IsNull())
        parents.emplace_back(AutoUuid(pair.entity->GetId()), AutoUuid(pair.entity->GetParentId()));
    }
    for (const auto& [child, above] : parents) dialog.MoveTagNode(child.Get(), above.Get());
    // Needs the finished tree: the ancestors of the tag are known only after the nesting above.
    dialog.MakeTagVisible(tagId);
    dialog.ExcludeInvalidTargets(tagId);
    const int result = dialog.exec();
    if (result == 1) parent = AutoUuid(dialog.GetSelectedTagId());
    return result;
  }
};

}  // namespace

std::shared_ptr<TagCommandHost> MakeTagCommandHost() {
  return std::make_shared<TagCommandHostImpl>();
}

}  // namespace Kestrin
