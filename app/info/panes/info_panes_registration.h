// Gives every main window its backlinks pane and popup, note structure pane and revisions pane,
// and "View.ShowBacklinks" its popup. The panes of a window are found by the window's form.
#pragma once

class QWidget;

namespace Kestrin {

class BacklinksPresenter;
class NoteStructurePanePresenter;
class NoteStructurePaneViewImpl;
class ProgramRegistry;
class RevisionsPanePresenter;
class RevisionsPaneViewImpl;
class TBacklinksFrame;
class TNoteBacklinksPopup;

struct WindowInfoPanes {
  TBacklinksFrame* paneFrame = nullptr;
  BacklinksPresenter* paneBacklinks = nullptr;
  TNoteBacklinksPopup* popup = nullptr;
  BacklinksPresenter* popupBacklinks = nullptr;
  NoteStructurePaneViewImpl* structureView = nullptr;
  NoteStructurePanePresenter* structure = nullptr;
  RevisionsPaneViewImpl* revisionsView = nullptr;
  RevisionsPanePresenter* revisions = nullptr;
};

// The window's panes; all null for a form that is no main window.
WindowInfoPanes FindWindowInfoPanes(const QWidget* window);

void RegisterInfoPanes(ProgramRegistry& registry);

}  // namespace Kestrin
