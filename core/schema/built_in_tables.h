// Fixed data of the notes, attributes, search and markup modules: the column lists of the
// mappers, the collation of case-insensitive title comparisons, the keys of the JSON option
// texts and of the revision cache, and the ids of the built-in note templates. Stored files
// rely on every text here.
#pragma once

#include <cstdint>

namespace KestrinCore {

class Uuid;

namespace BuiltInTables {

// Columns in the order the table's mapper reads rows and binds inserts.
inline constexpr const char* NotebookColumns = "id, title, color_code, default_note_template_id";
inline constexpr const char* SectionGroupColumns =
    "id, notebook_id, parent_id, origin, title, default_note_template_id";
inline constexpr const char* SectionColumns =
    "id, section_group_id, origin, position, title, created, updated, color_code, "
    "default_perspective_id, default_note_template_id, options";
inline constexpr const char* PerspectiveColumns =
    "id, section_id, origin, position, title, visibility, options";
inline constexpr const char* PerspectiveAttributeColumns = "perspective_id, attribute_id, position";
inline constexpr const char* OrderSpecColumns =
    "perspective_id, attribute_id, value_type, direction, spec_type, position";
inline constexpr const char* PlotFieldColumns = "perspective_id, attribute_id, color_code, label";
inline constexpr const char* ResourceColumns =
    "id, data_size, data_sha1, created, updated, name, extension, source_url, file_size, is_link";
inline constexpr const char* RevisionColumns =
    "id, revision_date, user_uuid, user_info, action_name, action_info, start_item, end_item";
inline constexpr const char* TagColumns = "id, parent_id, name, normalized_name, color_code";
inline constexpr const char* TextStyleColumns =
    "id, origin, name, identifier, wrapper_tag, definition, base_style_id, options";

// Titles and names are compared with "COLLATE %s" and this case-insensitive collation.
inline constexpr const char* CaseInsensitiveCollation = "KX_CI";
// Orders texts that the case-insensitive collation finds equal.
inline constexpr const char* CaseSensitiveCollation = "KX_CS";

// Keys of the options texts (compact JSON with sorted keys) of sections, perspectives and
// text styles.
inline constexpr const char* SectionShowStateyIconsKey = "ss";       // boolean
inline constexpr const char* SectionMultilineNoteTitlesKey = "mt";   // boolean
inline constexpr const char* SectionNoteListOrientationKey = "nlo";  // signed integer
inline constexpr const char* PerspectiveTypeKey = "pt";              // signed integer
inline constexpr const char* PerspectiveIconIndexKey = "ii";         // unsigned 16-bit
inline constexpr const char* PerspectiveOcFlagKey = "oc";            // boolean
// The style's keyboard shortcut; left out when it has none.
inline constexpr const char* TextStyleOptionsShortcutKey = "kbs";

// Keys under which the revision service caches the texts of the next undo and redo step.
inline constexpr const char* UndoActionKey = "undo_action";
inline constexpr const char* UndoInfoKey = "undo_info";
inline constexpr const char* RedoActionKey = "redo_action";
inline constexpr const char* RedoInfoKey = "redo_info";

// Marks a link in note markup whose text follows the title of the linked note.
inline constexpr const char* LinkAutoTitleAttribute = "data-link-auto-title";

inline constexpr int32_t SystemTemplateCount = 4;
inline constexpr int32_t BookmarkTemplateIndex = 0;
inline constexpr int32_t ExternalDocumentTemplateIndex = 1;
inline constexpr int32_t DefaultNoteTemplateIndex = 2;
inline constexpr int32_t TaskTemplateIndex = 3;

}  // namespace BuiltInTables

// The fixed id of a built-in note template, owned by the library; the null id for an index
// outside 0 to 3.
const Uuid& GetSystemTemplateId(int32_t index);

}  // namespace KestrinCore
