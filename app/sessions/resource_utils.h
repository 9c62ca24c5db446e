// The notebook's text styles and resources as the editor, exporters and commands use them: the
// "normal" style and new user styles, a resource's file name, a resource found by the URL the
// editor page names it by, and a resource's bytes written to a file. Styles and resources come
// back owned by the notebook.
#pragma once

#include <QString>

#include "api/entity_manager.h"
#include "api/resource.h"
#include "api/text_style.h"
#include "api/text_style_repository.h"
#include "api/uuid.h"

namespace Kestrin {

// Null when the notebook has no style with the identifier "normal".
KestrinCore::TextStyle* GetNormalTextStyle(KestrinCore::EntityManager& manager);
// The null id when there is none.
const KestrinCore::Uuid& GetNormalTextStyleId(KestrinCore::EntityManager& manager);

namespace TextStyleKind {
inline constexpr int kCharacter = 0;
inline constexpr int kParagraph = 1;
}  // namespace TextStyleKind

// A new user style ("p" around a paragraph style, "span" around any other) added to the
// repository, which owns it.
KestrinCore::TextStyle* AddUserTextStyle(KestrinCore::TextStyleRepository& styles,
                                         const QString& name, int kind,
                                         const KestrinCore::Uuid& baseStyleId);

// The id's text, ".", and the extension; a resource without extension ends in ".".
QString GetResourceFileName(const KestrinCore::Resource& resource);

// The resource whose id begins the last component of the URL's path ("http://app/..." as stored
// by older notebooks and "kestrin://app/..." alike); null when that component holds no id or
// the notebook has no such resource.
KestrinCore::Resource* FindResourceByUrl(KestrinCore::EntityManager& manager, const QString& url);

// Writes the resource's bytes to the file, replacing it and creating its folders. Raises
// FileNotFoundException when the file cannot be created and InvalidOperationException when a
// write fails.
void SaveResourceToFile(KestrinCore::Resource& resource, const QString& fileName);

}  // namespace Kestrin
