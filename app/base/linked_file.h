// Reading files that a document links to. A relative link may climb out of the document's
// folder ("../../.ssh/id_rsa"); an imported page must not reach files beside it that the user
// never chose, so a linked target is only read when it lies inside the base folder.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace Kestrin {

// The local file a link of a document in baseFolder names, when it lies inside that folder;
// nothing for web links and for targets outside the folder.
std::optional<QString> ResolveLinkedFile(const QString& link, const QString& baseFolder);
// The bytes of that file; nothing when it is refused or cannot be read.
std::optional<QByteArray> ReadLinkedFile(const QString& link, const QString& baseFolder);

}  // namespace Kestrin
