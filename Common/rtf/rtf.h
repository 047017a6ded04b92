// Rich text files (".rtf") read into and written from a QTextDocument, so
// that rich text stays RTF on disk while Qt lays it out.
//
// How RTF maps onto the document:
// - \par ends a block (a final \par adds no empty block); \line is
//   QChar::LineSeparator inside a block; \tab is '\t'.
// - Each run's character format carries the font family (\f), the point size
//   (\fs / 2), weight Bold or Normal (\b), italic (\i), underline (\ul), the
//   text colour (\cf; no foreground brush = automatic colour) and the font's
//   \fcharset in kRtfCharsetProperty; \expndtw (character spacing in
//   twips) in kRtfSpacingProperty, with the letter spacing it adds
//   (CharacterExtra pixels after every character) so that lines wrap with it. A block's char format (QTextBlock::
//   charFormat) is the format of its paragraph mark, which sizes an empty line.
//   East Asian and right-to-left characters take the font and size that
//   \dbch\af \afs and \rtlch\af \afs associate with their script, if any.
// - \ql \qr \qc \qj give the block alignment Qt::AlignLeft, AlignRight,
//   AlignHCenter, AlignJustify.
// - \slN\slmult1 is QTextBlockFormat::ProportionalHeight with N × 100 / 240
//   percent (so a spacing of d twentieths of a line is d × 5 percent and the
//   extra spacing factor is (percent − 100) / 100); \slN\slmult0 is
//   MinimumHeight N / 20 points when N > 0 and FixedHeight −N / 20 points when
//   N < 0; single spacing sets no line height.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTextDocument>
#include <QTextFormat>

namespace common {

// Character-format property holding the \fcharset of the run's font (an int;
// absent means 0). Text pages treat runs of charset 178 (Arabic) specially.
inline constexpr int kRtfCharsetProperty = QTextFormat::UserProperty + 1;
// Character-format property holding the character spacing in twips (an int;
// absent means 0).
inline constexpr int kRtfSpacingProperty = QTextFormat::UserProperty + 2;

// Pixels added after every character for a spacing in twips: spacing / 15 + 1
// when it is above 0, else none.
inline int CharacterExtra(int spacingTwips) { return spacingTwips > 0 ? spacingTwips / 15 + 1 : 0; }

// Replaces doc's content with the RTF in rtf. False (and a reason in error)
// when the data is not RTF at all; unknown control words are skipped.
// Damaged or truncated RTF reads as far as it goes. Needs a QGuiApplication.
bool ReadRtf(const QByteArray& rtf, QTextDocument& doc, QString* error = nullptr);

// The document as RTF that ReadRtf reads back to the same document.
QByteArray WriteRtf(const QTextDocument& doc);

}  // namespace common
