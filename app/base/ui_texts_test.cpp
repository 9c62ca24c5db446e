// The UI text table and the localization hook.
#include "base/ui_texts.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <set>
#include <string>

#include "base/localization_hook.h"

namespace Kestrin {
namespace {

TEST(UiTextsTest, EveryEntryHasItsOwnIdentifierInBlocksFromTheTop) {
  // The dense blocks, then the ranges given out to the program's parts below them.
  constexpr int kDense = 781;
  constexpr uint16_t kLowestGivenOut = 64600;
  // First id of the last dense block: 781 entries fill 48 blocks of sixteen plus 13, and 65520 -
  // 16 * 48 = 64752. It has to move together with kDense.
  constexpr uint16_t kBelowDense = 64752;
  ASSERT_GT(GetUiTextCount(), kDense);
  std::set<uint16_t> ids;
  std::set<std::string> names;
  for (int i = 0; i < GetUiTextCount(); ++i) {
    const UiTextEntry* entry = GetUiTextEntry(i);
    // Fatal, because the checks below dereference the entry.
    ASSERT_NE(entry, nullptr);
    // Blocks of sixteen count down from 65535, ascending within a block.
    if (i < kDense) {
      // Index 15 gives 65535, index 16 drops to 65504, and the last dense index, 780, gives 64764.
      EXPECT_EQ(entry->id, 65520 - 16 * (i / 16) + i % 16) << entry->name;
    } else {
      EXPECT_GE(entry->id, kLowestGivenOut) << entry->name;
      EXPECT_LT(entry->id, kBelowDense) << entry->name;
    }
    EXPECT_TRUE(ids.insert(entry->id).second) << entry->name;
    // The set holds std::string, so names are compared by content and not by pointer.
    EXPECT_TRUE(names.insert(entry->name).second) << entry->name;
    EXPECT_FALSE(LoadResStringFromModule({&kProgramModule, entry->id}).isEmpty()) << entry->name;
  }
  EXPECT_EQ(*ids.rbegin(), 65535);
  EXPECT_EQ(GetUiTextEntry(GetUiTextCount()), nullptr);
  // The free top of the last block has no text.
  EXPECT_TRUE(LoadResStringFromModule({&kProgramModule, 64765}).isEmpty());
  EXPECT_EQ(LoadResStringFromModule({&kProgramModule, 64677}), QStringLiteral("No tags available"));
}

TEST(UiTextsTest, NamedEntriesCarryTheirTexts) {
  using namespace Reconst;
  struct Case {
    ResStringRec record;
    uint16_t id;
    const char* raw;
  };
  // A \x escape takes in every hex digit after it, so \x04 is only right here because the next
  // letter, N, is not one.
  const Case cases[] = {
      {BooleanTrueCaption, 65520, "True"},
      {SizeBytes, 65523, "%s B"},
      {MultipleWeeks, 65534, "%d Weeks"},
      {ColorCodeBlue, 65535, "Blue"},
      {ColorCodeNone, 65519, "color code\x04None"},
      {DeleteItemQuestion, 65496, "Are you sure you want to permanently delete '%s'?"},
      {UntitledNoteTitle, 65384, "default note title\x04Note"},
      {NotesSingleCountCaption, 65386, "1 note"},
      {EmptyTrashQuestion, 65002,
       "Are you sure you want to permanently delete all sections and all notes from the "
       "Trash?\r"},
      {EditorModeTip, 64797, nullptr},
  };
  for (const Case& c : cases) {
    if (c.id != 0) {
      EXPECT_EQ(c.record.id, c.id);
    }
    // A null raw limits the row to the id check.
    if (c.raw) {
      // The module loader returns the stored text whole, with the context and its \x04 still in
      // front.
      EXPECT_EQ(LoadResStringFromModule(c.record), QString::fromUtf8(c.raw)) << c.raw;
    }
  }
  const QStringList stateNames = LoadResStringFromModule(DefaultStateNames).split(QChar(u'\r'));
  ASSERT_EQ(stateNames.size(), 24);
  EXPECT_EQ(stateNames.first(), QStringLiteral("Punch Pin"));
  EXPECT_EQ(stateNames.count(QStringLiteral("Undefined")), 13);
}

TEST(LocalizationHookTest, StripsTheTranslatorsContext) {
  struct Case {
    const char16_t* text;
    const char16_t* shown;
  };
  const Case cases[] = {
      {u"item type\u0004Notebook", u"Notebook"},
      {u"color code\u0004None", u"None"},
      {u"plain text", u"plain text"},
      {u"", u""},
      {u"context\u0004", u""},
      {u"a\u0004b\u0004c", u"b\u0004c"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StripResStringContext(QString::fromUtf16(c.text)), QString::fromUtf16(c.shown));
  }
}

int loads = 0;
QString CountingLoader(const ResStringRec& record) {
  ++loads;
  return LoadResStringFromModule(record);
}

TEST(LocalizationHookTest, InstallingTwiceKeepsOneHookOverTheLoader) {
  const LoadResStringFunction original = GetLoadResStringFunc();
  // The counting loader goes in before the hook, so that the hook has it underneath and passes
  // loads on to it.
  SetLoadResStringFunc(&CountingLoader);
  InstallResStringHook();
  InstallResStringHook();
  EXPECT_EQ(GetLoadResStringFunc(), &LoadResStringHook);
  loads = 0;
  EXPECT_EQ(LoadResString(Reconst::GoToNotebookItemType), QStringLiteral("Notebook"));
  // One lookup reaches the underlying loader once, even after two installs.
  EXPECT_EQ(loads, 1);
  // The loader function is shared by the whole process, so it is put back for other tests. The
  // checks above are non-fatal, so a failed one still gets here.
  SetLoadResStringFunc(original);
}

}  // namespace
}  // namespace Kestrin
