/*
 * Finds a place for the converted copy, then at the commit writes it over the target under the
 * target's lock. Opening tries the target's own folder first, then the temporary directories,
 * recording those tried so that later failures can name them. A copy in another temporary
 * directory can move to the last place once, losing its content.
 */
#include "output/InPlaceRoute.h"

#include "output/InPlaceCommit.h"
#include "system/InodeFlags.h"

namespace {

// Where a copy goes when neither the output's folder nor $TMPDIR holds it.
constexpr char kLastPlace[] = "/tmp";

// $TMPDIR is named as what it is, beside the folder it names.
std::string ShownPlace(const std::string& place) {
  return place == TemporaryDirectory() && place != kLastPlace ? "$TMPDIR (" + place + ")" : place;
}

// A system failure about the copy, told as about the folders tried for it.
Failure AboutPlaces(Failure why, const std::string& places) {
  why.reason = Reason::kCopyNotHeld;
  why.place = places;
  why.role = Role::kTemporaryFolder;
  return why;
}

}  // namespace

Result<std::unique_ptr<OutputRoute>> InPlaceRoute::Open(ExistingTarget target) {
  ConvertedCopy copy;
  const int folder = target.name.directory.get();
  // An append-only folder would take the copy's name but not let the commit unlink it again.
  if (!DirectoryIsAppendOnly(folder) && copy.file.Create(folder, kPrivateMode)) {
    copy.directory_text = target.name.directory_text;
    copy.beside_output = true;
    return std::unique_ptr<OutputRoute>(new InPlaceRoute(std::move(target), std::move(copy)));
  }
  Status created;
  for (const std::string& place : {TemporaryDirectory(), std::string(kLastPlace)}) {
    // With the temporary directory at /tmp too, the second pass is skipped; the first never is, so
    // `created` is always set.
    if (!copy.places_tried.empty() && place == copy.directory_text) continue;
    created = copy.file.Create(place, kPrivateMode);
    copy.directory_text = place;
    copy.places_tried += (copy.places_tried.empty() ? "" : " or ") + ShownPlace(place);
    if (created) return std::unique_ptr<OutputRoute>(new InPlaceRoute(std::move(target), std::move(copy)));
  }
  Failure why = created.TakeFailure();
  return why.reason == Reason::kSystem ? AboutPlaces(std::move(why), copy.places_tried) : why;
}

Status InPlaceRoute::Commit(const CommitSettings& settings) {
  if (Status locked = target_.Lock(); !locked) return locked;
  return CommitInPlace(target_, copy_, settings);
}

bool InPlaceRoute::MoveCopyToLastPlace() {
  if (copy_.beside_output || copy_.directory_text == kLastPlace) return false;
  // The bytes written so far go with the old file: the conversion must start over.
  copy_.file.Discard();
  copy_.directory_text = kLastPlace;
  copy_.places_tried += std::string(" or ") + kLastPlace;
  return copy_.file.Create(std::string(kLastPlace), kPrivateMode).ok();
}

Failure InPlaceRoute::AboutCopyPlace(Failure why) const {
  // Beside the output, the failure concerns the output's own folder and passes unchanged.
  if (copy_.beside_output || copy_.places_tried.empty() || why.reason != Reason::kSystem) return why;
  return AboutPlaces(std::move(why), copy_.places_tried);
}
