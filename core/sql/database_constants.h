// Names of a notebook's tables and views, and the schema versions this library reads.
#pragma once

#include <cstdint>
#include <string>

#include "api/file_format_version.h"

namespace KestrinCore::DatabaseConstants {

// The placeholder table in format_sql.cpp keeps the addresses of these strings, not copies, so
// each must stay a named object that lives as long as the program; inline gives all translation
// units the same one. A new name can stand in braces in a template only once it has a row of its
// own there.
inline const std::string AttributeValueTable = "attribute_value";
inline const std::string AttributeTable = "attribute";
inline const std::string ConfigTable = "config";
inline const std::string CriteriaListTable = "criteria_list";
inline const std::string CriteriaListItemTable = "criteria_list_item";
inline const std::string FormFieldTable = "form_field";
inline const std::string FormTable = "form";
inline const std::string FormattingRuleTable = "formatting_rule";
inline const std::string NotebookTable = "notebook";
inline const std::string NoteTable = "note";
inline const std::string OrderSpecTable = "order_spec";
inline const std::string PerspectiveTable = "perspective";
inline const std::string PerspectiveAttributeTable = "perspective_attribute";
inline const std::string PlotFieldTable = "plot_field";
inline const std::string ResourceDataTable = "resource_data";
inline const std::string ResourceTable = "resource";
inline const std::string RevisionTable = "revision";
inline const std::string RevisionItemTable = "revision_item";
// Templates write this as "{search_note}", the one placeholder whose text differs from the name it
// expands to.
inline const std::string SearchNoteTable = "search_note_vtable";
inline const std::string SearchNoteDataTable = "search_note_data";
inline const std::string SectionGroupTable = "section_group";
inline const std::string SectionTable = "section";
inline const std::string TagTable = "tag";
inline const std::string TagLineageView = "tag_lineage";
inline const std::string TextStyleTable = "text_style";
inline const std::string TreeView = "tree";
inline const std::string TreePositionTempTable = "tree_position";
inline const std::string UserNoteTable = "user_note";

inline constexpr FileFormatVersion CurrentlySupportedSchemaVersion{43, 8};
// Taken from the version above, so raising its major from 43 raises this limit too, and the test
// that expects 43 has to change with it. A new minor leaves it alone.
inline constexpr uint16_t MaxSupportedSchemaMajorVersion = CurrentlySupportedSchemaVersion.major;
// Only the major is compared.
inline constexpr FileFormatVersion MinSupportedSchemaVersion{41, 0};

}  // namespace KestrinCore::DatabaseConstants
