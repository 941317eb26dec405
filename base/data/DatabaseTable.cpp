/*
 * Refuses counts that the remaining bytes cannot hold, dividing so that no product overflows.
 */
#include "base/data/DatabaseTable.h"

namespace Qor::Database {

bool Table::CountFits(IIOStream* stream, std::uint64_t count, std::uint64_t bytesEach) {
  return bytesEach == 0 || count <= stream->BytesLeft() / bytesEach;
}

}  // namespace Qor::Database
