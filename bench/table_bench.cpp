// A row inserted into a 100 x 100 table (insert, save, reload: what the
// editor does for every insert) against the floor of writing and reading
// the same 11.4 MB.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QSaveFile>

#include "bench_folder.h"
#include "render/table_file.h"

namespace {

using namespace orvane;

QString Path(const char* name) {
  static BenchFolder folder("table-bench");
  return QString::fromStdString((folder.path() / name).string());
}

TableModel Table100() {
  TableModel g;
  ResetGrid(g, 100, 100);
  for (int r = 1; r <= 100; ++r)
    for (int c = 1; c <= 100; ++c) g.SetText(r, c, QStringLiteral("%1,%2").arg(r).arg(c));
  return g;
}

void BM_InsertRowSaveReload(benchmark::State& state) {
  TableModel g = Table100();
  const QString path = Path("insert.kxg");
  for (auto _ : state) {
    g.InsertRow(50);
    NumberHeaderColumn(g);
    SaveTableFile(g, path);
    LoadTableFile(g, path);
    g.DeleteRow(50);
  }
}
BENCHMARK(BM_InsertRowSaveReload)->Unit(benchmark::kMillisecond);

void BM_WriteReadFloor(benchmark::State& state) {
  const QByteArray bytes = EncodeTableFile(TableFileFromGrid(Table100()));
  const QString path = Path("floor.kxg");
  for (auto _ : state) {
    QSaveFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(bytes);
    out.commit();
    QFile in(path);
    in.open(QIODevice::ReadOnly);
    benchmark::DoNotOptimize(in.readAll());
  }
  state.counters["MB"] = bytes.size() / 1e6;
}
BENCHMARK(BM_WriteReadFloor)->Unit(benchmark::kMillisecond);

}  // namespace
