/*
 * Produces the bodies of page requests that packaged files alone cannot answer. OpenBody chooses
 * by file name, and the private methods build the answer from the notebook that the request's
 * session id names, looked up anew for each request. A null stream means that there is no such
 * body, which the page sees as a failed request. Bodies are complete streams in memory, so reading
 * them later does not touch the notebook.
 */
#include "sessions/app_scheme_rules.h"

#include <nlohmann/json.hpp>

#include "api/core_values.h"
#include "api/entity_manager.h"
#include "api/note_list_items.h"
#include "api/note_repository.h"
#include "api/object_deleter.h"
#include "api/search.h"
#include "base/exceptions.h"
#include "base/formatting.h"
#include "base/ui_texts.h"
#include "base/url_utils.h"
#include "interop/core_conversions.h"
#include "interop/core_objects.h"
#include "interop/core_strings.h"
#include "platform/res_string.h"
#include "sessions/app_link_utils.h"
#include "sessions/core_session.h"
#include "sessions/open_core_sessions.h"
#include "sessions/resource_utils.h"
#include "settings/options.h"
#include "widgets/browser_resources.h"

namespace Kestrin {
namespace {

constexpr QStringView kLinkHintName = u"html-link-hint";
constexpr QStringView kAutoCompleteLinksName = u"autocomplete-links.json";

// The data is set before opening because QBuffer ignores setData while it is open. The buffer
// keeps its own reference to the bytes, so the argument may be a temporary.
MemoryStreamPtr TextStream(const QByteArray& text) {
  auto stream = std::make_unique<QBuffer>();
  stream->setData(text);
  stream->open(QIODevice::ReadOnly);
  return stream;
}

// The address is passed on with its percent escapes, so that an escaped ampersand (%26) inside a
// value does not look like the start of the next parameter.
QString QueryParameter(const AppRequest& request, const char* name) {
  return GetUrlQueryParameter(request.url.toString(QUrl::FullyEncoded), name);
}

}  // namespace

// The fixed names are tested first; whatever remains is taken for a resource address.
MemoryStreamPtr NotebookAppRequestRules::OpenBody(const AppRequest& request) {
  const AppRequestPath& path = request.path;
  if (IsEditorContentCss(path)) {
    KestrinCore::EntityManager* manager = GetEntityManager(request);
    const Options* options = GetOptions();
    if (manager == nullptr || options == nullptr) return nullptr;
    return BuildEditorPageContentCss(
        *manager, {options->GetNoteEditorFormatting(), options->GetSearchMarkColor()});
  }
  // Answered before any notebook is looked up, because a hint needs only the link in the address
  // and works without a session id.
  if (path.fileName == kLinkHintName) return CreateLinkHint(request);
  if (path.fileName == kAutoCompleteLinksName) return CreateAutoCompleteLinks(request);
  KestrinCore::EntityManager* manager = GetEntityManager(request);
  if (manager == nullptr) return nullptr;
  // A copy: the job reads it after this returns, when the note may have changed.
  KestrinCore::Resource* resource = FindResourceByUrl(*manager, request.url.toString());
  return resource ? LargeObjectToMemoryStream(resource->GetData()) : nullptr;
}

// An unknown id, such as that of a session no longer in the list, is an ordinary outcome and gives
// null. Other exceptions pass to the caller. The manager belongs to the session's side, so callers
// use it during the request only and do not keep it.
KestrinCore::EntityManager* NotebookAppRequestRules::GetEntityManager(
    const AppRequest& request) const {
  if (request.sessionId == 0 || sessions_ == nullptr) return nullptr;
  try {
    return sessions_->GetById(request.sessionId)->GetEntityManager();
  } catch (const NotFoundException&) {
    return nullptr;
  }
}

MemoryStreamPtr NotebookAppRequestRules::CreateLinkHint(const AppRequest& request) const {
  // The description arrives as HTML with its special characters escaped, which is why it can be
  // joined to the markup below. The plain display text would let a < from the address act as a
  // tag.
  const QString caption = GetAppLinkDisplayHtml(QueryParameter(request, kLinkParameter));
  const Options* options = GetOptions();
  // Without settings the hint assumes that links open with Ctrl and a click.
  const bool ctrlClick = options == nullptr || options->GetCtrlClick();
  const QString hint =
      LoadResString(ctrlClick ? Reconst::FollowCtrlClickLink : Reconst::FollowClickLink);
  return TextStream(
      (caption + QStringLiteral("<br/><strong>") + hint + QStringLiteral("</strong>")).toUtf8());
}

MemoryStreamPtr NotebookAppRequestRules::CreateAutoCompleteLinks(const AppRequest& request) const {
  KestrinCore::EntityManager* manager = GetEntityManager(request);
  const QString pattern = QueryParameter(request, kPatternParameter);
  // The search language has no escape inside a phrase: a quote would end it and let the rest of
  // the pattern act as query syntax.
  if (manager == nullptr || pattern.contains(u'"') || !IsValidSearchQuery(*ToCoreString(pattern))) {
    return nullptr;
  }
  // The pattern Alpha becomes title:"Alpha"*, which finds titles such as Alpha 1. The finished
  // query is tested again, since a pattern that is valid by itself need not be valid inside the
  // phrase.
  const CoreStringPtr query =
      ToCoreString(QStringLiteral("title:\"") + pattern + QStringLiteral("\"*"));
  if (!IsValidSearchQuery(*query)) return nullptr;
  const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<const KestrinCore::SearchItem*>> found(
      manager->GetNoteRepository()->SearchItemsWithoutExcerpts(*query, *GetNullUuid(),
                                                               kAutoCompleteLinkLimit, false));
  // Stays an empty array when nothing is found, so the page gets [] and can tell it from a refused
  // request, which has no body.
  nlohmann::ordered_json links = nlohmann::ordered_json::array();
  while (found && found->MoveNext() && links.size() < kAutoCompleteLinkLimit) {
    const KestrinCore::SearchItem* item = found->GetCurrent();
    nlohmann::ordered_json link;
    // The ordered JSON type keeps the order of insertion, so text comes before value in the body.
    link["text"] =
        TruncateText(ToUnicodeString(item->GetTitle()), kAutoCompleteTitleLength).toStdString();
    // The link carries no notebook part: the suggestions come from the notebook of the asking
    // page, and there an internal link points to the right file.
    link["value"] =
        CreateInternalAppLinkText(item->GetNoteId(), QString(), QString()).toStdString();
    links.push_back(std::move(link));
  }
  // Control characters are escaped; a title cut inside a surrogate pair has its broken
  // character replaced, so the body is always valid JSON.
  const std::string body =
      links.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  return TextStream(QByteArray::fromStdString(body));
}

}  // namespace Kestrin
