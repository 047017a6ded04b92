/*
 * Copies text into fixed record fields.
 */
#include "model/text_field.h"

namespace orvane {

void SetText(char16_t* field, size_t capacity, QStringView text) {
  const size_t size = static_cast<size_t>(text.size());
  size_t n = std::min(size, capacity - 1);
  std::copy_n(reinterpret_cast<const char16_t*>(text.utf16()), n, field);
  // With capacity 4, a pair starting at unit 2 is dropped whole, leaving two units.
  if (n < size && n > 0 && QChar::isHighSurrogate(field[n - 1])) --n;
  std::fill(field + n, field + capacity, u'\0');
}

}  // namespace orvane
