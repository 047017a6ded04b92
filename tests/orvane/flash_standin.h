// A stand-in for the Flash helper: a small script that speaks the helper's
// wire (render/flash_wire.h) and stops answering where it is told, for the
// tests and benchmarks of what the program does around a helper.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include "render/flash_wire.h"
#include "render/ruffle_flash_host.h"

namespace orvane_test {

// The stand-in: its behaviour is the name of its runtime folder.
//  ok         answers every request (each frame a colour of its own)
//  mute       reads the requests and answers none
//  mute-open  greets, and answers neither the open nor anything after it
//  mute-call  answers all up to the first call
//  mute-step  answers all up to the first step
//  deaf       reads nothing at all (its input pipe fills up)
inline constexpr char kFlashStandIn[] = R"(#!/usr/bin/python3
import os, struct, sys, time
mode = os.path.basename(os.path.normpath(sys.argv[2]))
if mode == 'deaf':
    time.sleep(3600)
inp, out = sys.stdin.buffer, sys.stdout.buffer
def send(kind, payload=b''):
    out.write(struct.pack('<IB', len(payload) + 1, ord(kind)) + payload)
    out.flush()
steps = 0
muted = mode == 'mute'
while True:
    head = inp.read(4)
    if len(head) < 4:
        break
    body = inp.read(struct.unpack('<I', head)[0])
    kind = chr(body[0])
    # Answers come in order: after the first unanswered request, none.
    muted = muted or mode == {'O': 'mute-open', 'C': 'mute-call', 'F': 'mute-step'}.get(kind)
    if muted:
        continue
    if kind == 'H':
        send('H', struct.pack('<I', VERSION))
    elif kind == 'O':
        send('o', struct.pack('<I', 12 * 256))
    elif kind in 'PS':
        send('d')
    elif kind == 'C':
        send('a', struct.pack('<I', 12) + b'<undefined/>')
    elif kind == 'F':
        ms, w, h = struct.unpack('<III', body[1:13])
        steps += 1
        send('f', struct.pack('<II', w, h) + bytes([steps & 255, 64, 0, 255]) * (w * h) + struct.pack('<I', 0))
)";

// Writes the stand-in into folder; the limits that run it in that mode,
// with time limits of limitMs.
inline orvane::FlashHelperLimits FlashStandIn(const QString& folder, const QString& mode, int limitMs = 1500) {
  QDir().mkpath(folder + "/" + mode);
  const QString script = folder + "/standin.py";
  if (!QFile::exists(script)) {
    QFile file(script);
    if (file.open(QIODevice::WriteOnly))
      file.write(QByteArray(kFlashStandIn).replace("VERSION", QByteArray::number(orvane::kFlashWireVersion)));
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  QFile(folder + "/" + mode + "/ruffle.js").open(QIODevice::WriteOnly);
  orvane::FlashHelperLimits limits;
  limits.helper = script;
  limits.runtime = folder + "/" + mode;
  limits.greetingMs = limits.loadMs = limits.answerMs = limitMs;
  return limits;
}

// A plain movie's header and length, and size - 8 bytes more.
inline QByteArray StandInMovie(int size) {
  QByteArray movie(size, '\x01');
  movie.replace(0, 4, "FWS\x08");
  for (int i = 0; i < 4; ++i) movie[4 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
  return movie;
}

}  // namespace orvane_test
