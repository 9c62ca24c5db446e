// Prints how long attaching a 150 MB file to a note of a real notebook and committing takes, and
// the peak resident memory it needs above what the process held before. The file's bytes are
// copied once, into the library's object, so the peak has to stay below twice the file size.
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "api/core_values.h"
#include "api/entity_manager.h"
#include "api/resource.h"
#include "api/section.h"
#include "api/section_group.h"
#include "sessions/note_facade.h"
#include "sessions/notebook_opening.h"

namespace {

constexpr qint64 kFileSize = 150LL * 1024 * 1024;
constexpr qint64 kChunk = 1024 * 1024;

// A figure of /proc/self/status in kilobytes ("VmRSS", "VmHWM").
long long StatusKilobytes(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(key + ":", 0) == 0) return std::stoll(line.substr(key.size() + 1));
  }
  return -1;
}

// Starts the peak over from the present resident size.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

bool WriteFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  QByteArray chunk(kChunk, '\0');
  for (qint64 written = 0; written < kFileSize; written += kChunk) {
    for (qsizetype i = 0; i < chunk.size(); i += 4096) chunk[i] = static_cast<char>(written + i);
    if (file.write(chunk) != chunk.size()) return false;
  }
  return true;
}

}  // namespace

int main() {
  using namespace Kestrin;
  QTemporaryDir folder;
  const QString source = folder.filePath(QStringLiteral("large.bin"));
  if (!folder.isValid() || !WriteFile(source)) {
    std::printf("cannot write the test file\n");
    return 1;
  }
  FallibleEntityManagerPtr opened = OpenEntityManager(folder.filePath(QStringLiteral("Bench.knb")));
  if (!opened || !opened->IsValid()) {
    std::printf("cannot open the notebook\n");
    return 1;
  }
  const KestrinCore::DestroyingPtr<KestrinCore::EntityManager> manager(opened->GetValue());
  KestrinCore::Section* section =
      CreateSection(*manager, GetUserRootSectionGroupId(), QStringLiteral("Notes"),
                    KestrinCore::PerspectiveType::Tree, *GetNullUuid());
  manager->Flush();

  ResetPeak();
  const long long before = StatusKilobytes("VmRSS");
  const auto start = std::chrono::steady_clock::now();
  manager->BeginTransaction();
  const NoteFacade note(AddTopLevelNote(*manager, section->GetId()), manager.get());
  const KestrinCore::Resource* attached = note.AddAttachmentFromFile(source);
  const KestrinCore::ErrorCode committed = manager->Commit();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const long long peak = StatusKilobytes("VmHWM");
  if (attached == nullptr || committed != KestrinCore::ErrorCode::Success) {
    std::printf("the attachment was not stored (commit %d)\n", static_cast<int>(committed));
    return 1;
  }
  const double fileMb = static_cast<double>(kFileSize) / (1024 * 1024);
  const double aboveMb = static_cast<double>(peak - before) / 1024;
  std::printf("attach and commit %.0f MB: %.2f s\n", fileMb, seconds);
  std::printf("peak resident memory above the start: %.1f MB (%.2f times the file)\n", aboveMb,
              aboveMb / fileMb);
  const bool met = aboveMb < 2 * fileMb;
  std::printf("peak below twice the file size: %s\n", met ? "yes" : "NO");
  return met ? 0 : 1;
}
