// One run of a browser's native-messaging host ("relay"): the browser starts it for one message
// of its extension; the relay hands that message to the running program over the instance
// channel, starting the program installed in its own folder when none runs, and ends with
// status 0. It never answers the browser: standard output stays empty.
//
// A message is delivered only when a manifest in the browsers' host folders names this program
// as its host and allows the caller the browser names: Chrome, Chromium and Edge pass the
// extension's origin ("chrome-extension://<id>/") as the first argument, Firefox passes the
// manifest's path and then the add-on's id. Whatever goes wrong is one line on standard error;
// what the user must act on is also shown in a message box when there is a display.
#pragma once

#include <json/value.h>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Kestrin {

inline constexpr char kRelayCaption[] = "Send to Kestrin";
inline constexpr char kProgramNotFoundText[] =
    "Could not find Kestrin location!\nPlease check if Kestrin is installed properly.";
inline constexpr char kProgramNotStartedText[] =
    "Could not start Kestrin!\nPlease check if Kestrin is installed properly.";
inline constexpr char kProgramTooSlowText[] =
    "Starting Kestrin took too long!\nPlease check if Kestrin is installed properly.";

// The program the relay starts, in the relay's own folder.
inline constexpr char kProgramFileName[] = "kestrin";
// Tries of the instance's socket after the start, with this pause after each miss.
inline constexpr int kStartTries = 30;
inline constexpr int kStartTryPauseMs = 1000;

struct RelayPayload {
  // CommandTextData or JsonClipData of the instance channel.
  uint32_t dataId;
  // Without the terminating NUL, which the hand-over adds.
  std::string bytes;
};

// Turns the message text into what the running program gets; none when nothing is to be sent
// (having said why on standard error where that is worth saying).
using RelayMessageHandler = std::function<std::optional<RelayPayload>(const std::string& message)>;

// The whole run: the first frame of standard input, the caller check, the handler, the
// hand-over. Always 0.
int RunRelay(int argc, char** argv, const RelayMessageHandler& handler);

// The message parsed with the JSON reader's default settings; none, after the reader's report on
// standard error, when it is no JSON.
std::optional<Json::Value> ParseRelayMessage(const std::string& message);

// One line on standard error, after the relay's name.
void ReportRelayProblem(const std::string& text);

// Whether a manifest in the browsers' host folders names `program` (an absolute path) as its
// host and allows the caller of these arguments (the program's own name first).
bool IsAllowedCaller(const QString& program, const QStringList& arguments);

}  // namespace Kestrin
