// Expands and collapses the branches of the tree page.
function toggleRows(link) {
  var row = $(link).closest("tr");
  var collapse = !$(link).hasClass("collapsed");
  $(link).toggleClass("collapsed", collapse);
  var tier = KxUtils.tierOf(row);
  var hiddenBelow = 0;
  $.each(KxUtils.branchRows(row), function (_, child) {
    var childTier = KxUtils.tierOf(child);
    if (collapse) {
      $(child).addClass("hidden-row");
      return;
    }
    if (hiddenBelow && childTier > hiddenBelow) return;
    hiddenBelow = 0;
    $(child).removeClass("hidden-row");
    var folder = $(child).find("a.folder");
    if (folder.length && folder.hasClass("collapsed")) hiddenBelow = childTier;
  });
}

$(function () {
  // Branches not expanded in the program start collapsed.
  $("a.folder").not(".expanded-on-start").each(function () { toggleRows(this); });
});
