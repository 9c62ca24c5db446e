// The Debug menu's tools that change the notes of a window's active view: dates filled down a
// column, the texts of the selected notes removed, and a diary generated into the section. Each
// works in one transaction on the view's notebook that is one undo step; a frame without a
// notebook, a list or the needed row changes nothing.
#pragma once

#include <QString>

#include "mainwindow/debug_menu.h"

namespace Kestrin {

class ViewFrameCore;

inline constexpr int kDiaryYear = 2026;
inline constexpr char kEntryDateAttributeTitle[] = "Entry Date";
inline constexpr char kDiaryEntryTemplateTitle[] = "Diary Entry";

// The focused note of the current list and each following sibling get consecutive days, one day
// apart, in the focused column's date, starting with the focused note's own date (its time of
// day kept); nothing when that note has none.
void FillDates(ViewFrameCore& frame);

// After the user confirms, the selected notes of the current list get an empty text.
void RemoveNoteTexts(ViewFrameCore& frame);

// A year note in the view's section with a note per month and per day (from a new "Diary
// Entry" template, dated in "Entry Date"), the calendar pages linking the days, and the three
// diary perspectives; then the view's list is built again.
void GenerateDiaryNotebook(ViewFrameCore& frame, bool weekStartsOnMonday, int year = kDiaryYear);

// The tools of the main windows' Debug menu.
DeveloperNoteTools MakeDeveloperNoteTools();

}  // namespace Kestrin
