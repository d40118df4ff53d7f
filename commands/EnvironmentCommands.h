#pragma once

#include "runtime/core/Text.h"

namespace tsx {

// The value of the environment variable, or the empty text when it is not
// set. Name and value cross the edge as UTF-8, the environment's encoding here.
Text ReadEnvironmentVariable(TextView name);

}  // namespace tsx
