// The texts of the project records are fixed arrays of UTF-16 units that
// hold a zero-terminated string, as the project file and the library's
// parameter records keep them. These two helpers move them to and from
// QString.
#pragma once

#include <QChar>
#include <QString>
#include <QStringView>
#include <algorithm>
#include <cstddef>

namespace orvane {

// The text up to the terminating zero (the whole array when it has none).
template <size_t N>
QString TextOf(const char16_t (&field)[N]) {
  const char16_t* end = std::find(field, field + N, u'\0');
  return QString(reinterpret_cast<const QChar*>(field), static_cast<qsizetype>(end - field));
}

// Stores text cut to capacity - 1 units (never half of a surrogate pair)
// and fills the rest of the capacity with zeros.
void SetText(char16_t* field, size_t capacity, QStringView text);

template <size_t N>
void SetText(char16_t (&field)[N], QStringView text) {
  static_assert(N > 0);
  SetText(field, N, text);
}

}  // namespace orvane
