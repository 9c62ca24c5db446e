/*
 * Implements the section entity and converts its display options to and from JSON. Setters ignore
 * a value equal to the current one; otherwise they store it and notify. Title, colour and group
 * changes go through Touch, which also renews the updated time, while default ids, options and
 * position leave that time alone. A position is only parked in the entity until
 * TakePendingPosition hands it out once.
 */
#include "sections/section_impl.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "base/text_utilities.h"
#include "schema/built_in_tables.h"
#include "sections/built_in_sections.h"

namespace KestrinCore {
namespace {

// Mask and modulus describe the same 16 bits, one for integers and one for fractions, so they have
// to change together.
constexpr uint32_t kOrientationMask = 0xFFFF;
constexpr double kOrientationModulus = 65536.0;

int64_t NowInSeconds() { return ToEpochDateTime(Now()); }

// Whole numbers keep their low 16 bits; fractions are cut toward zero first. Large fractions are
// reduced in floating point, where a conversion to an integer would be undefined.
int32_t OrientationOf(const nlohmann::json& value) {
  // Asked first because is_number_integer is also true for unsigned numbers. 65537 becomes 1.
  if (value.is_number_unsigned()) {
    return static_cast<int32_t>(value.get<uint64_t>() & kOrientationMask);
  }
  if (value.is_number_integer()) {
    // Going through the unsigned type makes negatives wrap: -1 becomes 65535.
    return static_cast<int32_t>(static_cast<uint64_t>(value.get<int64_t>()) & kOrientationMask);
  }
  // 70000.9 is cut to 70000 and reduced to 4464. fmod keeps the sign, so -1.5 gives -1 and the
  // next line lifts it to 65535, keeping the result within 0 to 65535.
  double low = std::fmod(std::trunc(value.get<double>()), kOrientationModulus);
  if (low < 0) low += kOrientationModulus;
  return static_cast<int32_t>(low);
}

}  // namespace

// For example, {"ss":0,"nlo":-1} leaves the icons on, since 0 is not a boolean, and sets the
// orientation to 65535.
SectionOptions SectionOptionsFromJson(const std::string& text) {
  SectionOptions options;
  if (text.empty()) return options;
  const nlohmann::json document = nlohmann::json::parse(text, nullptr, true, false);
  // empty() is true for null, {} and [] but false for scalars, so even the JSON string "" goes on
  // to the type error below.
  if (document.is_null() || document.empty()) return options;
  // Reading a key of anything but an object raises the library's type error.
  if (!document.is_object()) (void)document.at(BuiltInTables::SectionShowStateyIconsKey);
  // Uses find, so a missing key gives null instead of an error. The pointer leads into document
  // and is valid only while that lives.
  const auto read = [&](const char* key) -> const nlohmann::json* {
    auto found = document.find(key);
    return found == document.end() ? nullptr : &*found;
  };
  if (const nlohmann::json* ss = read(BuiltInTables::SectionShowStateyIconsKey);
      ss != nullptr && ss->is_boolean()) {
    options.showStateyIcons = ss->get<bool>();
  }
  if (const nlohmann::json* mt = read(BuiltInTables::SectionMultilineNoteTitlesKey);
      mt != nullptr && mt->is_boolean()) {
    options.multilineNoteTitles = mt->get<bool>();
  }
  if (const nlohmann::json* nlo = read(BuiltInTables::SectionNoteListOrientationKey);
      nlo != nullptr && nlo->is_number()) {
    options.noteListOrientation = OrientationOf(*nlo);
  }
  return options;
}

std::string SectionOptionsToJson(const Section& section) {
  // nlohmann's object keeps its keys sorted.
  nlohmann::json document = nlohmann::json::object();
  // All three keys are written even at their defaults, so stored text does not depend on what the
  // defaults are.
  document[BuiltInTables::SectionShowStateyIconsKey] = section.GetShowStateyIcons();
  document[BuiltInTables::SectionMultilineNoteTitlesKey] = section.GetMultilineNoteTitles();
  document[BuiltInTables::SectionNoteListOrientationKey] = section.GetNoteListOrientation();
  return document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

SectionImpl::SectionImpl(const Uuid& id, const Uuid& sectionGroupId, Origin origin,
                         const String& title, int64_t created, int64_t updated, int32_t colorCode,
                         const Uuid& defaultPerspectiveId, const Uuid& defaultNoteTemplateId)
    : identity_(this, id),
      sectionGroupId_(std::make_unique<PocoUuid>(sectionGroupId)),
      origin_(origin),
      title_(std::make_unique<StringImpl>(title)),
      created_(created),
      updated_(updated),
      colorCode_(colorCode),
      defaultPerspectiveId_(std::make_unique<PocoUuid>(defaultPerspectiveId)),
      defaultNoteTemplateId_(std::make_unique<PocoUuid>(defaultNoteTemplateId)) {}

SectionImpl::SectionImpl(const Uuid& sectionGroupId, Origin origin, const String& title)
    : SectionImpl(PocoUuid(), sectionGroupId, origin, title, NowInSeconds(), NowInSeconds(),
                  static_cast<int32_t>(BuiltInSections::NoColor), NullUuid(), NullUuid()) {
  // The two clock reads above may fall in different seconds, say 100 and 101; copying one makes a
  // new section's times equal.
  updated_ = created_;
}

// Keeps both times of the source. The pending position and the listener are not carried over.
Section* SectionImpl::CloneWithNewId(const Uuid& sectionGroupId) const {
  auto* copy = new SectionImpl(PocoUuid(), sectionGroupId, origin_, *title_, created_, updated_,
                               colorCode_, *defaultPerspectiveId_, *defaultNoteTemplateId_);
  // Assigned directly because the constructor takes no options.
  copy->options_ = options_;
  return copy;
}

// The time is set before the notification, so a listener already sees the new value.
void SectionImpl::Touch() {
  updated_ = NowInSeconds();
  identity_.NotifyPropertyChanged();
}

void SectionImpl::SetTitle(const String& title) {
  if (title_->Equals(title)) return;
  title_ = std::make_unique<StringImpl>(title);
  Touch();
}

void SectionImpl::SetColorCode(int32_t colorCode) {
  if (colorCode == colorCode_) return;
  colorCode_ = colorCode;
  Touch();
}

void SectionImpl::SetSectionGroupId(const Uuid& sectionGroupId) {
  // A move to the present group must not count as a change, or it would renew the updated time.
  if (SameIds(sectionGroupId, *sectionGroupId_)) return;
  sectionGroupId_ = std::make_unique<PocoUuid>(sectionGroupId);
  Touch();
}

void SectionImpl::SetDefaultPerspectiveId(const Uuid& perspectiveId) {
  if (SameIds(perspectiveId, *defaultPerspectiveId_)) return;
  defaultPerspectiveId_ = std::make_unique<PocoUuid>(perspectiveId);
  // Notifies without Touch: the row has to be written, but the updated time stays.
  identity_.NotifyPropertyChanged();
}

void SectionImpl::SetDefaultNoteTemplateId(const Uuid& templateId) {
  if (SameIds(templateId, *defaultNoteTemplateId_)) return;
  defaultNoteTemplateId_ = std::make_unique<PocoUuid>(templateId);
  identity_.NotifyPropertyChanged();
}

void SectionImpl::SetShowStateyIcons(bool show) {
  if (show == options_.showStateyIcons) return;
  options_.showStateyIcons = show;
  identity_.NotifyPropertyChanged();
}

void SectionImpl::SetMultilineNoteTitles(bool multiline) {
  if (multiline == options_.multilineNoteTitles) return;
  options_.multilineNoteTitles = multiline;
  identity_.NotifyPropertyChanged();
}

void SectionImpl::SetNoteListOrientation(int32_t orientation) {
  if (orientation == options_.noteListOrientation) return;
  options_.noteListOrientation = orientation;
  identity_.NotifyPropertyChanged();
}

// Notifies although no getter shows the position, because the row must be written for it to take
// effect.
void SectionImpl::SetPosition(uint32_t position) {
  if (position == pendingPosition_) return;
  pendingPosition_ = position;
  identity_.NotifyPropertyChanged();
}

// Reads and clears in one step, so a position serves a single write: after SetPosition(3) the
// first call returns 3 and the next 0. Clearing sends no notification.
uint32_t SectionImpl::TakePendingPosition() {
  const uint32_t position = pendingPosition_;
  pendingPosition_ = 0;
  return position;
}

// Replaces all three options without comparing or notifying, so unlike the single setters it does
// not announce a change.
void SectionImpl::SetOptions(const SectionOptions& options) { options_ = options; }

}  // namespace KestrinCore
