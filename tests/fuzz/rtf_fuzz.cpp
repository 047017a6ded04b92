// Arbitrary bytes through the RTF reader; whatever it reads, the writer's RTF
// must read back to a document that writes the same RTF again.
#include <QByteArray>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>

#include "Common/rtf/rtf.h"

namespace {

void EnsureApp() {
  if (QGuiApplication::instance()) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "rtf_fuzz";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);  // kept for the whole run
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnsureApp();
  const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QTextDocument doc;
  if (!common::ReadRtf(input, doc)) return 0;
  const QByteArray rtf = common::WriteRtf(doc);
  QTextDocument back;
  if (!common::ReadRtf(rtf, back) || common::WriteRtf(back) != rtf) std::abort();
  return 0;
}
