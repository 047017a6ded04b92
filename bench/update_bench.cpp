// The updater's package work on a 100 MB deflated package: the digest
// against plain EVP MD5, the extraction against plain zlib inflate of the
// same data, both together against the plain pair, the longest gap between
// two event dispatches of each, and the time of the whole verification
// (MD5, SHA-256 and the signature). And the refusal of an overlapping-entry
// bomb (tests/update/make_packages.py) with what it wrote.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <zip.h>
#include <zlib.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <filesystem>
#include <random>

#include "bench_folder.h"
#include "core/package.h"

namespace {

constexpr size_t kSize = 100u << 20;

struct Fixture {
  BenchFolder folder{"update-bench"};
  QByteArray data;        // compressible, not trivially
  QByteArray compressed;  // the same deflated, for the plain inflate
  QString zipPath, staging;
  update::PackageFile package;
  Fixture() {
    static int argc = 1;
    static char name[] = "update_bench";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);  // for the event dispatches
    data.resize(kSize);
    std::mt19937 rng(7);
    for (size_t i = 0; i < kSize; ++i) data[i] = static_cast<char>("abcdefgh"[rng() % 8]);
    zipPath = QString::fromStdString((folder.path() / "update.zip").string());
    staging = QString::fromStdString((folder.path() / "staging").string());
    zipFile zf = zipOpen64(zipPath.toUtf8().constData(), APPEND_STATUS_CREATE);
    zip_fileinfo info{};
    zipOpenNewFileInZip64(zf, "payload.bin", &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 1);
    zipWriteInFileInZip(zf, data.constData(), static_cast<unsigned>(data.size()));
    zipCloseFileInZip(zf);
    zipClose(zf, nullptr);
    package.Open(zipPath);
    uLongf n = compressBound(kSize);
    compressed.resize(static_cast<qsizetype>(n));
    compress2(reinterpret_cast<Bytef*>(compressed.data()), &n, reinterpret_cast<const Bytef*>(data.constData()), kSize, 6);
    compressed.resize(static_cast<qsizetype>(n));
  }
};

Fixture& F() {
  static Fixture f;
  return f;
}

// A pump that records the longest gap between two calls.
struct GapPump {
  QElapsedTimer clock;
  qint64 longest = 0;
  GapPump() { clock.start(); }
  update::Pump pump() {
    return [this] {
      longest = std::max(longest, clock.restart());
      QCoreApplication::processEvents();
    };
  }
};

void BM_HashFile(benchmark::State& state) {
  F();  // made before the clock starts
  GapPump gaps;
  for (auto _ : state) benchmark::DoNotOptimize(update::Md5Text(F().package.data(), F().package.size(), gaps.pump()));
  state.counters["longest_gap_ms"] = static_cast<double>(gaps.longest);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(F().package.size()));
}
BENCHMARK(BM_HashFile)->Unit(benchmark::kMillisecond);

void BM_PlainMd5(benchmark::State& state) {
  F();  // made before the clock starts
  for (auto _ : state) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(F().package.data(), F().package.size(), digest, &n, EVP_md5(), nullptr);
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(F().package.size()));
}
BENCHMARK(BM_PlainMd5)->Unit(benchmark::kMillisecond);

void BM_ExtractPackage(benchmark::State& state) {
  F();  // made before the clock starts
  GapPump gaps;
  for (auto _ : state) {
    if (!update::ExtractPackage(F().package, F().staging, gaps.pump()).ok()) state.SkipWithError("extract failed");
  }
  state.counters["longest_gap_ms"] = static_cast<double>(gaps.longest);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kSize));
}
BENCHMARK(BM_ExtractPackage)->Unit(benchmark::kMillisecond);

void BM_PlainInflate(benchmark::State& state) {
  F();  // made before the clock starts
  QByteArray out(static_cast<qsizetype>(kSize), '\0');
  for (auto _ : state) {
    uLongf n = kSize;
    uncompress(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(F().compressed.constData()),
               static_cast<uLong>(F().compressed.size()));
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kSize));
}
BENCHMARK(BM_PlainInflate)->Unit(benchmark::kMillisecond);

// What the updater does with a downloaded package before it moves anything:
// the digest the description names, then the extraction into staging.
void BM_Md5AndExtract(benchmark::State& state) {
  F();  // made before the clock starts
  GapPump gaps;
  for (auto _ : state) {
    benchmark::DoNotOptimize(update::Md5Text(F().package.data(), F().package.size(), gaps.pump()));
    if (!update::ExtractPackage(F().package, F().staging, gaps.pump()).ok()) state.SkipWithError("extract failed");
  }
  state.counters["longest_gap_ms"] = static_cast<double>(gaps.longest);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kSize));
}
BENCHMARK(BM_Md5AndExtract)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainMd5AndInflate(benchmark::State& state) {
  F();  // made before the clock starts
  QByteArray out(static_cast<qsizetype>(kSize), '\0');
  for (auto _ : state) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(F().package.data(), F().package.size(), digest, &n, EVP_md5(), nullptr);
    benchmark::DoNotOptimize(digest);
    uLongf size = kSize;
    uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(F().compressed.constData()),
               static_cast<uLong>(F().compressed.size()));
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kSize));
}
BENCHMARK(BM_PlainMd5AndInflate)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VerifyPackage(benchmark::State& state) {
  F();  // made before the clock starts
  EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
  const QByteArray sha256 = update::Sha256Hex(F().package.data(), F().package.size());
  const QByteArray message = update::SignedMessage(QStringLiteral("6.1"), sha256);
  unsigned char sig[64];
  size_t len = sizeof sig;
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key);
  EVP_DigestSign(ctx, sig, &len, reinterpret_cast<const unsigned char*>(message.constData()), message.size());
  EVP_MD_CTX_free(ctx);
  BIO* bio = BIO_new(BIO_s_mem());
  PEM_write_bio_PUBKEY(bio, key);
  char* pem = nullptr;
  const long n = BIO_get_mem_data(bio, &pem);
  const QByteArray publicPem(pem, n);
  BIO_free(bio);
  EVP_PKEY_free(key);
  const update::PackageClaim claim{QStringLiteral("6.1"), update::Md5Text(F().package.data(), F().package.size()),
                                   QString::fromLatin1(QByteArray(reinterpret_cast<char*>(sig), 64).toBase64())};
  GapPump gaps;
  for (auto _ : state)
    if (!update::VerifyPackage(F().package, claim, QStringLiteral("6.0"), publicPem, gaps.pump()))
      state.SkipWithError("package refused");
  state.counters["longest_gap_ms"] = static_cast<double>(gaps.longest);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(F().package.size()));
}
BENCHMARK(BM_VerifyPackage)->Unit(benchmark::kMillisecond)->UseRealTime();

// Some 100 KB whose nested entries would unpack to some fifty megabytes.
void BM_RefuseOverlapBomb(benchmark::State& state) {
  BenchFolder folder("update-bomb");
  QProcess python;
  python.start(QStringLiteral("python3"),
               {QStringLiteral(ORVANE_SOURCE_DIR "/tests/update/make_packages.py"),
                QString::fromStdString(folder.path().string()), QStringLiteral("overlap_bomb")});
  if (!python.waitForFinished(120000) || python.exitCode() != 0) return state.SkipWithError("no bomb made");
  update::PackageFile bomb;
  if (!bomb.Open(QString::fromStdString((folder.path() / "overlap_bomb.zip").string())))
    return state.SkipWithError("no bomb");
  const std::filesystem::path staging = folder.path() / "staging";
  uintmax_t written = 0;
  for (auto _ : state) {
    if (update::ExtractPackage(bomb, QString::fromStdString(staging.string())).ok()) state.SkipWithError("installed");
    if (std::filesystem::exists(staging))
      for (const auto& e : std::filesystem::recursive_directory_iterator(staging))
        if (e.is_regular_file()) written += e.file_size();
  }
  state.counters["bomb_bytes"] = static_cast<double>(bomb.size());
  state.counters["written_bytes"] = static_cast<double>(written);
}
BENCHMARK(BM_RefuseOverlapBomb)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

