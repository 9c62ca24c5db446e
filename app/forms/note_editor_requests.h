// The dispatcher of the note editor page's requests: each host and path the page sends becomes
// one message to the frame (or to the main form), its query keys read the one way the page
// writes them. Hosts and paths are compared exactly; anything else is ignored.
#pragma once

#include <QObject>

#include "editor/editor_bridge.h"
#include "interop/auto_uuid.h"

namespace Kestrin {

// False for a request nobody handles. frame gets the frame's messages, mainForm the headings.
bool DispatchNoteEditorRequest(const NoteEditorRequest& request, QObject* frame, QObject* mainForm,
                               int viewId);

// The query readers: a missing or unreadable value gives the null id, false or 0.
AutoUuid ReadNoteIdValue(const QueryPairs& pairs, const char* key);
bool ReadBoolValue(const QueryPairs& pairs, const char* key);
int ReadIntValue(const QueryPairs& pairs, const char* key);

}  // namespace Kestrin
