// Making a view's frame, putting it into its main window, and the layout of its two halves: the
// note list on the left (any placement but 1) or on top (1), its size kept by the view session
// in device-independent pixels. Also the web preview's address rules and the current note's link.
#pragma once

#include <QString>
#include <memory>

#include "sessions/auto_app_link.h"

class QWidget;

namespace Kestrin {

class MainCore;
class MainWindowRole;
class NoteDefaultAttachmentPaneView;
class SharedMainCore;
class TViewFrame;
class View;
class ViewFrameCore;

// The note-list size of a new view session, and of a window too small for the saved one.
inline constexpr int kDefaultNoteListSize = 330;
// The least the note list keeps when the window gives its note editor room.
inline constexpr int kNoteListMinimumWidth = 150;

std::unique_ptr<TViewFrame> CreateViewFrame(View& view, SharedMainCore* shared,
                                            MainCore* mainWindow);
// Parents, sets up the editor browser, makes the panes, shows the frame, sizes the note list and
// activates the view's perspective again: PlaceViewFrameControls, then CompleteViewFrame.
void PlaceViewFrame(TViewFrame& frame, SharedMainCore* shared, QWidget* parent);
// What needs no notebook: parents the frame (hidden), makes the first frame's web browser and
// sets up the editor browser.
void PlaceViewFrameControls(TViewFrame& frame, SharedMainCore* shared, QWidget* parent);
// The rest, for a frame with its view: the panes, the frame shown, the sizes, the perspective.
void CompleteViewFrame(TViewFrame& frame, QWidget* parent);
// Builds a frame's controls ahead for the window, for its next view (one frame at a time; one
// built for another window is dropped).
void PrepareViewFrameFor(MainCore* mainWindow);
// Drops the frame built ahead, if any.
void DiscardPreparedViewFrame();
// Where a main window puts its view frames: its client panel, else the form.
QWidget* GetViewParentControl(MainWindowRole* mainWindow);
void SetUpNoteEditorBrowser(TViewFrame& frame);

bool IsNoteListOnTop(TViewFrame& frame);
void ApplyNoteListPlacement(TViewFrame& frame, int placement);
// Unscaled.
int GetNoteListSize(TViewFrame& frame, int placement);

// The preview area of the default attachment pane.
void ShowInPreview(TViewFrame& core, NoteDefaultAttachmentPaneView& pane, const QString& text);
void ResetAndShowInPreview(TViewFrame& core, NoteDefaultAttachmentPaneView& pane,
                           const QString& text);
void ShowInWebBrowser(TViewFrame& core, NoteDefaultAttachmentPaneView& pane,
                      const QString& address);
void ResetAndShowInWebBrowser(TViewFrame& core, NoteDefaultAttachmentPaneView& pane,
                              const QString& address);

// "preview://" and the rest of the address; render=markdown for a Markdown file when asked.
QString GetPreviewAddress(const QString& text, bool renderMarkdown);
// A file whose extension names a code language, shown through the preview scheme: not a web
// address, nor an HTML or SVG file the options let the browser show itself.
bool IsShownAsSource(const QString& address);
// Its preview address when it is shown as source, else the address itself.
QString GetShownAddress(const QString& address);

// The link of the frame's current note; empty without one.
AutoAppLink GetCurrentNoteAppLink(ViewFrameCore& core);

// The frame of a program's view, placed in the window: the one built ahead for the window when
// there is one, else a new one (a ViewFrameFactory).
std::unique_ptr<ViewFrameCore> MakeViewFrame(View& view, MainCore* mainWindow);

}  // namespace Kestrin
