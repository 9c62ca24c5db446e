// The texts an earlier run kept in recovery files (note_recovery.h), offered back once at start,
// before the workspace reopens its notebooks, so every editor shows the text it is given: each is
// stored through a connection of its own, opened as the program opens a notebook (a password
// given since is asked for) and closed again at once. For each file the person chooses: the text
// back into its note, or into a new note beside it that leaves the note as it is (also Esc). A
// note gone meanwhile gets a new note either way. A file goes only once its text is stored; a
// notebook that cannot be opened or written keeps it for the next start, and the person is told.
// For a notebook that is no longer there the person keeps the text for a later start (also Esc)
// or discards it, which ends the offer. A protected notebook's sealed text is opened with the key
// of the notebook as it is opened, and offered after; one that does not open (another password,
// a damaged file) stays kept, and the person is told. The password a protected notebook was
// opened with is kept for the workspace's reopening of it at the same start, so the person who
// just gave it is not asked again. UI thread only.
#pragma once

#include <QHash>
#include <QString>

#include "api/entity_manager.h"
#include "sessions/note_recovery.h"
#include "startup/application_events.h"

namespace Kestrin {

enum class RecoveredTextPlace { IntoNote, NewNote };

// Stores the text in the notebook: into its note (when it still exists
// and that was asked), else into a new note after it, or last in the first section when the
// note is gone. The id of the note that holds the text; a refused commit raises CommitException.
QString StoreRecoveredText(KestrinCore::EntityManager& manager, const UnstoredNoteText& text,
                           RecoveredTextPlace place);

class RecoveredTextsOffer final : public ApplicationEventListener {
 public:
  // Registers with the events (null: none) before anything that reopens notebooks.
  RecoveredTextsOffer(QString folder, ApplicationEventDispatcherImpl* events);
  ~RecoveredTextsOffer() override;
  RecoveredTextsOffer(const RecoveredTextsOffer&) = delete;
  RecoveredTextsOffer& operator=(const RecoveredTextsOffer&) = delete;

  void OnApplicationStarted(const EventArgs&) override;
  // Every file of the folder, asked and stored one after the other.
  void Offer();
  // The passwords the offer opened protected notebooks with, by canonical path, given out once.
  QHash<QString, QString> TakeKnownPasswords();

 private:
  QString folder_;
  QHash<QString, QString> knownPasswords_;
  ApplicationEventDispatcherImpl* events_;
};

}  // namespace Kestrin
