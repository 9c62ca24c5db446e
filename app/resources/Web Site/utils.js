// Helpers of the tree page: the tier of a row and the rows of a branch.
var KxUtils = {
  tierOf: function (row) {
    var match = /tier(\d+)/.exec($(row).find("div").first().attr("class") || "");
    return match ? parseInt(match[1], 10) : 0;
  },
  // The rows after the row whose tier is deeper than the row's own.
  branchRows: function (row) {
    var tier = KxUtils.tierOf(row);
    var rows = [];
    for (var next = $(row).next("tr"); next.length && KxUtils.tierOf(next) > tier; next = next.next("tr"))
      rows.push(next[0]);
    return rows;
  }
};
