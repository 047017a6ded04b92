// Rich text files (".rtf") read into and written from a QTextDocument, so
// that rich text stays RTF on disk while Qt lays it out.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTextDocument>
#include <QTextFormat>

namespace common {

// Character-format property holding the \fcharset of the run's font (an int;
// absent means 0). Text pages treat runs of charset 178 (Arabic) specially.
inline constexpr int kRtfCharsetProperty = QTextFormat::UserProperty + 1;

// Replaces doc's content with the RTF in rtf. False (and a reason in error)
// when the data is not RTF at all; unknown control words are skipped.
bool ReadRtf(const QByteArray& rtf, QTextDocument& doc, QString* error = nullptr);

// The document as RTF that ReadRtf reads back to the same document.
QByteArray WriteRtf(const QTextDocument& doc);

}  // namespace common
