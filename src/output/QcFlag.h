#pragma once

#include <string>

namespace tavo {

// The quality flag of an acid ratio at a depth in whole metres: "" (none) to "****", by the depth
// bands over 120, over 80 to 120, over 40 to 80 and 1 to 40 m; no flag at 0 m or above.
std::string QcFlag(int depth, double acidRatio);

}  // namespace tavo
