#pragma once
// The pictures LoadPicture brought into memory, by picture number. Numbers
// count up from 1; a number is never given to two pictures at once.

#include <cstdint>
#include <map>
#include <memory>

#include "controls/PictureImage.h"

namespace tsx {

class LoadedPictures {
 public:
  static LoadedPictures& Instance();

  // Decodes `bytes` and registers the picture; 0 when they are no picture.
  std::int32_t Add(BytesView bytes);
  // False for an unknown number.
  bool Remove(std::int32_t number);
  // nullptr for an unknown number.
  const UnitPicture* Find(std::int32_t number) const;
  std::size_t size() const { return pictures_.size(); }

 private:
  std::map<std::int32_t, std::unique_ptr<UnitPicture>> pictures_;
  std::int32_t last_number_ = 0;
};

}  // namespace tsx
