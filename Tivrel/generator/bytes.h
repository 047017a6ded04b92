// The little-endian field helpers, under the library's own namespace.
#pragma once

#include "platform/bytes.h"

namespace tivrel {

using plat::GetLE16;
using plat::GetLE32;
using plat::PutLE16;
using plat::PutLE32;

}  // namespace tivrel
