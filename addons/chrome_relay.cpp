// ChromeRelay: hands a web page of the browser extension (its content, title and address) to the
// running program as a command text.
#include <algorithm>

#include "handover/instance_channel.h"
#include "relay.h"

namespace Kestrin {
namespace {

constexpr char kCommandPrefix[] = "KestrinCommand";
constexpr char kFieldSeparator = '\x01';
constexpr char kPageWithContentCommand[] = "5";
constexpr char kPageAddressCommand[] = "3";
constexpr char kNoAttachment[] = "0";

// A field holding the separator would shift the fields the program reads (a title could forge
// the address or the attachment flag), and a NUL would end the text early: both are dropped.
std::string WithoutSeparators(std::string field) {
  field.erase(std::remove_if(field.begin(), field.end(),
                             [](char c) { return c == kFieldSeparator || c == '\0'; }),
              field.end());
  return field;
}

// Every field is followed by the separator, the last one too.
std::string BuildRelayCommandText(const std::string& content, const std::string& title,
                                  const std::string& url, const std::string& attachment) {
  const bool withContent = !content.empty();
  const std::string fields[] = {
      kCommandPrefix,
      withContent ? kPageWithContentCommand : kPageAddressCommand,
      withContent ? content : url,
      title,
      withContent ? url : kNoAttachment,
      attachment,
  };
  std::string text;
  for (const std::string& field : fields) {
    text += WithoutSeparators(field);
    text += kFieldSeparator;
  }
  return text;
}

// A member as a text: strings as they stand, numbers and booleans in their text form, null or a
// missing member as empty; none for an array or an object.
std::optional<std::string> MemberText(const Json::Value& page, const char* name) {
  const Json::Value* member = page.find(name, name + std::char_traits<char>::length(name));
  if (member == nullptr || member->isNull()) return std::string();
  if (member->isArray() || member->isObject()) return std::nullopt;
  return member->asString();
}

std::optional<RelayPayload> RelayPageMessage(const std::string& message) {
  const std::optional<Json::Value> page = ParseRelayMessage(message);
  if (!page) return std::nullopt;
  if (!page->isObject()) {
    ReportRelayProblem("the message is no JSON object; nothing was sent");
    return std::nullopt;
  }
  std::optional<std::string> texts[4];
  const char* names[] = {"content", "title", "url", "attachment"};
  for (int i = 0; i < 4; ++i) {
    texts[i] = MemberText(*page, names[i]);
    if (!texts[i]) {
      ReportRelayProblem(std::string("the page's \"") + names[i] +
                         "\" is no text; nothing was sent");
      return std::nullopt;
    }
  }
  return RelayPayload{CommandTextData,
                      BuildRelayCommandText(*texts[0], *texts[1], *texts[2], *texts[3])};
}

}  // namespace
}  // namespace Kestrin

int main(int argc, char** argv) { return Kestrin::RunRelay(argc, argv, Kestrin::RelayPageMessage); }
