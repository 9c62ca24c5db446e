/*
 * Turns small numeric codes into captions by using the code as an index into a table of text
 * entries and loading the entry found. Codes outside a table raise InvalidArgumentException.
 * Search captions are built in two steps, the area's own caption being put into a surrounding
 * format, and counted texts pick one of two entries before formatting. Condition captions alone
 * are kept after loading; the others are loaded again on each call.
 */
#include "base/fixed_captions.h"

#include <map>

#include "base/exceptions.h"
#include "base/string_utils.h"
#include "base/ui_texts.h"

namespace Kestrin {
namespace {

using namespace Reconst;

// The position is the colour code, so entries may not be reordered; the last, at 16, stands for no
// colour.
constexpr ResStringRec kColorCaptions[] = {
    ColorCodeBlue,   ColorCodeYellow, ColorCodeGreen,   ColorCodeRed,      ColorCodePurple,
    ColorCodeCyan,   ColorCodeOrange, ColorCodeMagenta, ColorCodeBlueMist, ColorCodePurpleMist,
    ColorCodeTan,    ColorCodeLemon,  ColorCodeApple,   ColorCodeTeal,     ColorCodeRedChalk,
    ColorCodeSilver, ColorCodeNone,
};

// The position is the condition code. ConditionIs and ConditionIsNot appear twice on purpose:
// dropping the second pair would shift the codes from 8 on.
constexpr ResStringRec kConditionCaptions[] = {
    ConditionContains,    ConditionDoesNotContain, ConditionStartsWith, ConditionEndsWith,
    ConditionIs,          ConditionIsNot,          ConditionIs,         ConditionIsNot,
    ConditionEquals,      ConditionDiffers,        ConditionLessThan,   ConditionMoreThan,
    ConditionLessOrEqual, ConditionMoreOrEqual,    ConditionIsEmpty,    ConditionIsNotEmpty,
    ConditionOn,          ConditionNotOn,          ConditionBefore,     ConditionAfter,
    ConditionOnOrBefore,  ConditionOnOrAfter,      ConditionYesterday,  ConditionToday,
    ConditionTomorrow,    ConditionBeforeToday,    ConditionAfterToday, ConditionLastWeek,
    ConditionLastMonth,   ConditionThisWeek,       ConditionThisMonth,  ConditionNextWeek,
    ConditionNextMonth,   ConditionLast7Days,      ConditionNext7Days,  ConditionChildOf,
    ConditionParentOf,    ConditionHasAllOf,       ConditionHasAnyOf,   ConditionHasNoneOf,
};

// Smart-group codes start at 1.
constexpr ResStringRec kGroupCaptions[] = {
    GroupOlder,          GroupLastMonth,    GroupEarlierThisMonth, GroupLastWeek,
    GroupMonday,         GroupTuesday,      GroupWednesday,        GroupThursday,
    GroupFriday,         GroupSaturday,     GroupSunday,           GroupYesterday,
    GroupToday,          GroupTomorrow,     GroupThisWeek,         GroupNextWeek,
    GroupLaterThisMonth, GroupNextMonth,    GroupFuture,           GroupSizeTiny,
    GroupSizeSmall,      GroupSizeMedium,   GroupSizeLarge,        GroupSizeVeryLarge,
    GroupSizeHuge,       GroupSizeEnormous,
};

// Codes start at 1 here too, so code 1 finds entry 0.
constexpr ResStringRec kSearchAreaCaptions[] = {SearchAreaSection, SearchAreaNotebook,
                                                SearchAreaOpenNotebooks, SearchAreaMyNotebooks};

// The bound N comes from the table itself, so an added entry widens the accepted range without
// another change.
template <size_t N>
const ResStringRec& Pick(const ResStringRec (&table)[N], long long index) {
  if (index < 0 || static_cast<size_t>(index) >= N) throw InvalidArgumentException();
  return table[index];
}

// Loaded once, before the hook is installed; none of these texts carries a context.
const std::map<int, QString>& ConditionCaptions() {
  // Filled on the first call and kept for the rest of the process: a later change in what
  // LoadResString returns does not reach these captions.
  static const std::map<int, QString> captions = [] {
    std::map<int, QString> map;
    for (int code = 0; code < static_cast<int>(std::size(kConditionCaptions)); ++code)
      map.emplace(code, LoadResString(kConditionCaptions[code]));
    return map;
  }();
  return captions;
}

QString FormatWithSearchArea(const ResStringRec& format, int searchArea) {
  // The accelerator mark would otherwise land in the middle of the new text: "This &Section"
  // becomes "This Section", then "Search This Section". A bad code raises here, before the format
  // is loaded.
  const QString area = RemoveAmpersands(GetSearchAreaCaption(searchArea));
  return FormatText(LoadResString(format), {area});
}

}  // namespace

QString GetBooleanCaption(bool value) {
  return LoadResString(value ? BooleanTrueCaption : BooleanFalseCaption);
}

QString GetColorCaption(unsigned colorCode) {
  // A negative number converted to unsigned becomes very large and is refused like any other code
  // past 16.
  return LoadResString(Pick(kColorCaptions, colorCode));
}

QString GetConditionCaption(int condition) {
  const auto& captions = ConditionCaptions();
  auto found = captions.lower_bound(condition);
  // lower_bound gives the first key not below the one asked for, so -1 lands on key 0 and only the
  // comparison of keys refuses it; 40 lands on the end.
  if (found == captions.end() || found->first != condition) throw InvalidArgumentException();
  return found->second;
}

QString GetRelativeDateGroupCaption(int groupCode) {
  // Widened before the subtraction, since taking 1 from the smallest int would overflow. Code 0
  // becomes -1 and is refused.
  return LoadResString(Pick(kGroupCaptions, static_cast<long long>(groupCode) - 1));
}

QString GetSearchAreaCaption(int searchArea) {
  return LoadResString(Pick(kSearchAreaCaptions, static_cast<long long>(searchArea) - 1));
}

QString GetToolbarSearchCaption(int searchArea) {
  return FormatWithSearchArea(ToolbarSearchCaption, searchArea);
}

QString GetPaneSearchCaption(int searchArea) {
  return FormatWithSearchArea(PaneSearchCaption, searchArea);
}

QString GetFollowLinkCaption(bool ctrlClick) {
  return LoadResString(ctrlClick ? FollowCtrlClickLink : FollowClickLink);
}

QString FormatPluralResString(const ResStringRec& singular, const ResStringRec& plural,
                              long long count, std::initializer_list<FormatArgument> arguments) {
  // The count only chooses the entry. It shows in the text only if the caller also passes it among
  // the arguments.
  return FormatText(LoadResString(count == 1 ? singular : plural), arguments);
}

QString FormatCountResString(const ResStringRec& singular, const ResStringRec& plural,
                             long long count) {
  return FormatPluralResString(singular, plural, count, {count});
}

QString FormatResStringWithCount(const ResStringRec& entry, long long count) {
  // With one entry in both places the count is filled in, but the wording stays the same for 1.
  return FormatCountResString(entry, entry, count);
}

}  // namespace Kestrin
