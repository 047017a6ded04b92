// Placeholder until the RTF reader and writer land: reads nothing.
#include "Common/rtf/rtf.h"

namespace common {

bool ReadRtf(const QByteArray&, QTextDocument& doc, QString* error) {
  doc.clear();
  if (error) *error = QStringLiteral("RTF is not supported by this build");
  return false;
}

QByteArray WriteRtf(const QTextDocument&) { return QByteArray("{\\rtf1}"); }

}  // namespace common
