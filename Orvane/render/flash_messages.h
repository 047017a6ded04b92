// The program's side of the messages to and from the Flash helper
// (render/flash_wire.h): the requests as bytes, and the helper's answers
// parsed strictly, since the helper is outside the program's trust.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "render/flash_host.h"

namespace orvane {

// One message of the helper, parsed.
struct FlashAnswer {
  uint8_t kind = 0;
  uint32_t version = 0;    // kFlashHello
  uint32_t frameRate = 0;  // kFlashOpened: frames a second x 256
  QString text;            // kFlashAnswer, kFlashError
  int width = 0;           // kFlashFrame
  int height = 0;
  QByteArray pixels;  // kFlashFrame: width x height x 4 (B, G, R, A), rows top down
  QStringList calls;  // kFlashFrame
};

// Parses one message of the helper (its kind byte and payload, without the
// length) strictly: false for anything that is not one whole, well-formed
// answer within the wire's bounds.
bool ParseFlashAnswer(QByteArrayView message, FlashAnswer* out);

// Whether answered is the answer that a request of kind asked may get.
bool FlashAnswerFits(uint8_t asked, const FlashAnswer& answered);

// A whole message: its length, kind and payload.
QByteArray FlashMessage(uint8_t kind, const QByteArray& payload);

// The payload of an open request for the movie at moviePath on a stage of
// that size with those properties (and, for a package, the files of its
// folder); nothing for a missing, empty, oversized or damaged movie.
std::optional<QByteArray> FlashOpenPayload(const QString& moviePath, QSize stage, const FlashProperties& p);

QByteArray FlashStepPayload(uint32_t ms, uint32_t width, uint32_t height);
QByteArray FlashCallPayload(const QString& request);

}  // namespace orvane
