// Every private message number of the program, each declared once: the messages posted to its
// windows and hidden application object, those a second process hands over, a view frame's and
// the note editor bridge's. The numbers are one space, so no two messages share one. A message
// posted inside the program travels as the Qt event of its own number; a frame's message and the
// editor's reports travel at QEvent::User + number. All numbers lie in [2000, 2200), so the two
// stretches of event types ([2000, 2200) and [3000, 3200)) never meet.
#pragma once

#include <QEvent>

namespace Kestrin {

enum PrivateMessage : int {
  // Posted to the active main window: the bytes of a command text, or of a JSON clip.
  CommandTextEvent = 2044,
  CloseDropDownAndEnterEvent = 2045,
  CloseDropDownEvent = 2046,
  // Also handed over by a second process, under the same numbers.
  ExitRequestEvent = 2047,
  ToggleAutoPasteEvent = 2048,
  QuickPasteEvent = 2049,
  NewWindowEvent = 2095,
  PressAtPointEvent = 2068,
  NotebookSessionEvent = 2074,
  ShowNotificationEvent = 2083,
  JsonClipEvent = 2084,
  ActivateWindowEvent = 2090,
  WorkspaceRestoredEvent = 2091,
  RevisionGroupRedoneEvent = 2101,
  RevisionGroupUndoneEvent = 2102,
  // Posted to a main window.
  HiddenToTrayEvent = 2051,
  ActivateSectionViewEvent = 2052,
  // A note list's columns were moved, hidden or resized: the shown list stores its layout.
  SaveColumnLayoutEvent = 2054,
  ReopenNotebookEvent = 2058,
  // A tab of the bar of views was double-clicked; the parameter is its id.
  TabDoubleClickedEvent = 2070,
  RefreshRevisionsEvent = 2075,
  FocusEditAfterPopupEvent = 2072,
  // The notebook list's context menu at a point of the list (a PointMessageEvent).
  NotebookListMenuEvent = 2077,
  // The attributes pane shows itself and takes the focus on the attribute of the UuidEvent.
  EditAttributeInPaneEvent = 2073,
  // To a criteria frame: open the drop-down of its active in-place editor.
  CriteriaDropDownEvent = 2086,
  UpdateViewTabsEvent = 2087,
  WindowDeactivatedEvent = 2092,
  CloseWindowEvent = 2094,
  ShowInstructionsEvent = 2100,
  // The action of a view's message strip; the parameter is the view's id.
  ViewMessageActionEvent = 2112,
  // To the attributes pane's own receiver: the refresh it deferred while a value was stored.
  AttributesPaneRefreshEvent = 2113,
  // To the hidden application object: a main window became active.
  MainWindowActivatedEvent = 2103,

  // Sent by a second process over the instance channel and answered there; never a Qt event.
  ActivateInstanceQuery = 2104,
  CanExitNowQuery = 2111,

  // A view frame's messages, as the frame has always numbered them.
  kMsgScrollBranchIntoView = 2024,
  kMsgOpenLink = 2034,
  kMsgRenewNoteLock = 2055,
  kMsgInsertLink = 2056,
  kMsgContextMenu = 2057,
  kMsgFocusNote = 2059,
  kMsgDestroyEditorWindow = 2060,
  kMsgNoteEditorUpdated = 2061,
  kMsgTextNotFound = 2062,
  kMsgPageLoaded = 2063,
  kMsgStoreNoteText = 2065,
  kMsgCopyPicture = 2066,
  kMsgDragToEditor = 2078,
  kMsgDragFilesToEditor = 2079,
  kMsgRenameToSelection = 2081,
  kMsgEditorTouched = 2082,
  kMsgRememberCaret = 2085,
  kMsgCreateNote = 2088,
  kMsgZoomEditor = 2089,
  kMsgReloadNoteList = 2093,
  kMsgNoteHeadings = 2096,
  kMsgActiveHeading = 2097,
  kMsgCodeSnippet = 2098,
  kMsgExportCodeSnippet = 2099,
  kMsgSelectNotes = 2105,
  kMsgCopySelection = 2107,
  kMsgSavePicture = 2108,
  kMsgNoteEditorRequest = 2110,
  // A list's repaint after its colours changed, and the editor page's reports to its bridge.
  kMsgRepaintList = 2050,
  kMsgEditorReport = 2106,
};

// The Qt event type a message travels as. The switch names every message once, a new one too:
// two messages with one number do not compile (a duplicate case label), and -Wswitch names a
// message whose new number was left out of it.
constexpr QEvent::Type PrivateEventType(PrivateMessage message) {
  switch (message) {
    case CommandTextEvent:
    case CloseDropDownAndEnterEvent:
    case CloseDropDownEvent:
    case ExitRequestEvent:
    case ToggleAutoPasteEvent:
    case QuickPasteEvent:
    case NewWindowEvent:
    case PressAtPointEvent:
    case NotebookSessionEvent:
    case ShowNotificationEvent:
    case JsonClipEvent:
    case ActivateWindowEvent:
    case WorkspaceRestoredEvent:
    case RevisionGroupRedoneEvent:
    case RevisionGroupUndoneEvent:
    case HiddenToTrayEvent:
    case ActivateSectionViewEvent:
    case SaveColumnLayoutEvent:
    case ReopenNotebookEvent:
    case TabDoubleClickedEvent:
    case RefreshRevisionsEvent:
    case FocusEditAfterPopupEvent:
    case NotebookListMenuEvent:
    case EditAttributeInPaneEvent:
    case CriteriaDropDownEvent:
    case UpdateViewTabsEvent:
    case WindowDeactivatedEvent:
    case CloseWindowEvent:
    case ShowInstructionsEvent:
    case ViewMessageActionEvent:
    case AttributesPaneRefreshEvent:
    case MainWindowActivatedEvent:
      return static_cast<QEvent::Type>(message);
    case ActivateInstanceQuery:
    case CanExitNowQuery:
      return QEvent::None;
    case kMsgScrollBranchIntoView:
    case kMsgOpenLink:
    case kMsgRenewNoteLock:
    case kMsgInsertLink:
    case kMsgContextMenu:
    case kMsgFocusNote:
    case kMsgDestroyEditorWindow:
    case kMsgNoteEditorUpdated:
    case kMsgTextNotFound:
    case kMsgPageLoaded:
    case kMsgStoreNoteText:
    case kMsgCopyPicture:
    case kMsgDragToEditor:
    case kMsgDragFilesToEditor:
    case kMsgRenameToSelection:
    case kMsgEditorTouched:
    case kMsgRememberCaret:
    case kMsgCreateNote:
    case kMsgZoomEditor:
    case kMsgReloadNoteList:
    case kMsgNoteHeadings:
    case kMsgActiveHeading:
    case kMsgCodeSnippet:
    case kMsgExportCodeSnippet:
    case kMsgSelectNotes:
    case kMsgCopySelection:
    case kMsgSavePicture:
    case kMsgNoteEditorRequest:
    case kMsgRepaintList:
    case kMsgEditorReport:
      return static_cast<QEvent::Type>(QEvent::User + static_cast<int>(message));
  }
  return QEvent::None;
}

// Every private message's event type lies in [QEvent::User, kPrivateEventTypesEnd).
inline constexpr int kPrivateEventTypesEnd = QEvent::User + 2200;

// A frame's message, which the frame's handlers take as a plain number.
constexpr QEvent::Type FrameEventType(int message) {
  return static_cast<QEvent::Type>(QEvent::User + message);
}

}  // namespace Kestrin
