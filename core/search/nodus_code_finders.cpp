/*
 * Runs three separate walks over one parsed note document and unites the tokens they collected.
 * FindMarkupHasTokens parses the text and passes the document on to FindDocumentHasTokens, so a
 * caller with a parsed document can start there. Each finder fills a token set of its own, and the
 * size of that set alone decides whether VisitEnter lets the walk go below an element.
 */
#include "search/nodus_code_finders.h"

#include "api/app_link.h"
#include "base/string_impl.h"
#include "markup/nodus_elements.h"
#include "markup/nodus_reader.h"
#include "search/search_fields.h"

namespace KestrinCore {
namespace {

// How many different tokens each finder can add. A finder that gains a token needs a higher count
// here, or its walk stops descending before the new token is found.
constexpr std::size_t kSnippetTokens = 1;
constexpr std::size_t kLinkTokens = 3;
constexpr std::size_t kImageTokens = 4;

}  // namespace

bool NodusCodeSnippetFinder::VisitEnter(const tinyxml2::XMLElement& element,
                                        const tinyxml2::XMLAttribute*) {
  if (IsCodeSnippetElement(element)) AddToken(HasTokenConstants::CodeSnippet);
  return !Holds(kSnippetTokens);
}

bool NodusLinkFinder::VisitEnter(const tinyxml2::XMLElement& element,
                                 const tinyxml2::XMLAttribute*) {
  if (IsAnchorElement(element)) {
    AddToken(HasTokenConstants::Link);
    // One anchor gives two tokens, Link and one of the two kinds, so the set reaches three only
    // after anchors of both kinds.
    const bool appLink = LooksLikeAppLink(StringImpl(GetElementHref(element)));
    AddToken(appLink ? HasTokenConstants::AppLink : HasTokenConstants::ExternalLink);
  }
  return !Holds(kLinkTokens);
}

bool NodusImageFinder::VisitEnter(const tinyxml2::XMLElement& element,
                                  const tinyxml2::XMLAttribute*) {
  if (IsImageElement(element)) {
    // A check box counts as a task and not as a picture: a note with nothing but to-do boxes gets
    // no Image token.
    if (IsCheckedTodoElement(element)) {
      AddToken(HasTokenConstants::TaskDone);
      AddToken(HasTokenConstants::Task);
    } else if (IsTodoElement(element)) {
      AddToken(HasTokenConstants::TaskUndone);
      AddToken(HasTokenConstants::Task);
    } else {
      AddToken(HasTokenConstants::Image);
    }
  }
  return !Holds(kImageTokens);
}

std::set<std::string> FindMarkupHasTokens(const std::string& markup) {
  tinyxml2::XMLDocument document(kNodusProcessEntities, kNodusWhitespace);
  if (!IsRead(ReadNodus(document, markup))) return {};
  return FindDocumentHasTokens(document);
}

std::set<std::string> FindDocumentHasTokens(const tinyxml2::XMLDocument& document) {
  NodusLinkFinder links(document);
  NodusCodeSnippetFinder snippets(document);
  NodusImageFinder images(document);
  document.Accept(&links);
  document.Accept(&snippets);
  document.Accept(&images);
  std::set<std::string> tokens = links.GetTokens();
  tokens.insert(snippets.GetTokens().begin(), snippets.GetTokens().end());
  tokens.insert(images.GetTokens().begin(), images.GetTokens().end());
  return tokens;
}

}  // namespace KestrinCore
