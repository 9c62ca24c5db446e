// The four built-in note templates of the Templates section, made when missing while a notebook
// opens, and the values older notebooks' templates may lack.
#pragma once

#include "api/attribute_type.h"

namespace KestrinCore {

class AttributeRepository;
class Note;
class OutlineImpl;

// Makes "Note", "Bookmark", "External Document" and "Task", in that order, as last top-level
// notes of the outline, each only when no note has its fixed id (wherever it lies). The notes
// are pending changes of the unit of work.
void CreateMissingDefaultNoteTemplates(OutlineImpl& outline);

// Gives the "Task" template an empty "Recurring" value; nothing without that template.
void AddMissingDefaultNoteTemplateValues(OutlineImpl& outline);

// Sets the empty value of every built-in attribute of the category that the note has no value
// of; user attributes of the category are left out.
void AddMissingCategoryValues(Note& note, AttributeRepository& attributes,
                              AttributeCategory category);

}  // namespace KestrinCore
