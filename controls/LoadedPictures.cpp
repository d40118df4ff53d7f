/*
 * Keeps decoded pictures in one process-wide map from number to picture, and hands out each new
 * number by counting on from the last one given.
 */
#include "controls/LoadedPictures.h"

#include <limits>

namespace tsx {

LoadedPictures& LoadedPictures::Instance() {
  // Freed with the other statics when the program ends.
  static LoadedPictures pictures;
  return pictures;
}

std::int32_t LoadedPictures::Add(BytesView bytes) {
  auto picture = std::make_unique<UnitPicture>();
  picture->Set(bytes);
  if (picture->empty()) return 0;
  // After the int32 maximum the numbers wrap back to 1, skipping any still in use. A picture that
  // fails to decode uses up no number.
  do {
    last_number_ = last_number_ == std::numeric_limits<std::int32_t>::max() ? 1 : last_number_ + 1;
  } while (pictures_.count(last_number_) != 0);
  pictures_.emplace(last_number_, std::move(picture));
  return last_number_;
}

bool LoadedPictures::Remove(std::int32_t number) {
  return pictures_.erase(number) != 0;
}

const UnitPicture* LoadedPictures::Find(std::int32_t number) const {
  const auto found = pictures_.find(number);
  return found == pictures_.end() ? nullptr : found->second.get();
}

}  // namespace tsx
