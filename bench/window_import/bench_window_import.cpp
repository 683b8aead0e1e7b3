// bench_window_import [PRODUCTS] [ROUNDS] [EXPORTS_DIR]: the import of PRODUCTS products
// (default 1,000,000) through the window, as a click on "Importar" runs it, and through
// the command-line tool `cromavel import`, ROUNDS times each (default 3), alternating.
//
// For the window it measures the longest time the window went without answering: a
// helper thread posts a stamped event to the window's thread every 5 ms, and the delay
// until the event is delivered is how long a repaint, an expose or a window-manager
// request would have waited at that moment. Posted events and window-system events are
// delivered by the same turn of the event loop, and the run lets user input wait, so
// this is the figure a user and the window manager see.
//
// The exports are made by scripts/make-demo-exports in a temporary folder, or taken
// from EXPORTS_DIR (its Cromavel/ and Nuvarel/ folders) when given. Runs on the
// offscreen platform unless QT_QPA_PLATFORM or DISPLAY says otherwise (under xvfb-run,
// the real X11 path).
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <sys/resource.h>
#include <time.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "catalogue/store/Schema.h"
#include "host/Messages.h"
#include "main_window/Converte.h"
#include "Measuring.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

const QEvent::Type kProbeEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

struct ProbeEvent : QEvent {
  explicit ProbeEvent(SteadyClock::time_point t) : QEvent(kProbeEvent), posted(t) {}
  SteadyClock::time_point posted;
};

// Receives the stamped events in the window's thread and keeps the longest delay,
// with what the progress labels said when the window answered again.
class Probe : public QObject {
 public:
  explicit Probe(const Converte& w) : w_(w) {}
  bool event(QEvent* e) override {
    if (e->type() != kProbeEvent) return QObject::event(e);
    const double ms =
        std::chrono::duration<double, std::milli>(SteadyClock::now() - static_cast<ProbeEvent*>(e)->posted).count();
    if (!measuring) return true;
    delays.push_back(ms);
    const QString at = w_.Titulo->text() + QStringLiteral(" / ") + w_.Label->text();
    if (ms > worstMs) {
      worstMs = ms;
      worstAt = at;
    }
    // The compaction apart: one long statement and the file swap after it.
    if (!w_.Label->text().startsWith(QStringLiteral("Compactando")) && ms > worstImportMs) worstImportMs = ms;
    return true;
  }
  bool measuring = false;
  std::vector<double> delays;
  double worstMs = 0;
  double worstImportMs = 0;
  QString worstAt;

 private:
  const Converte& w_;
};

bool WriteText(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Processor time of the calling thread.
double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * v.size()))];
}

struct WindowRound {
  double seconds = 0;
  double cpu = 0;
  double p999Ms = 0;
  int over100 = 0;
  double worstMs = 0;
  double worstImportMs = 0;
  QString worstAt;
  bool ok = false;
};

WindowRound ImportInWindow(const QString& work, const QString& exports) {
  WindowRound r;
  QDir().mkpath(work);
  QString error;
  if (!catalogue::CreateCatalogue(work + QStringLiteral("/Cromavel.mdb"), &error)) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return r;
  }
  WriteText(work + QStringLiteral("/Tevra.ini"),
            QStringLiteral("[Tintas]\r\nArquivo Cromavel=%1/Cromavel/\r\nArquivo Nuvarel=%1/Nuvarel/\r\n")
                .arg(exports)
                .toLocal8Bit());
  host::ScopedRecordingMessages messages;
  Converte::Options options;
  options.settingsPath = work + QStringLiteral("/Tevra.ini");
  options.files.database = work + QStringLiteral("/Cromavel.mdb");
  options.files.compacted = work + QStringLiteral("/CromNew.mdb");
  Converte w(options);
  w.show();
  QElapsedTimer settle;
  settle.start();
  while (settle.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

  Probe probe(w);
  std::atomic<bool> running{true};
  std::thread poster([&] {
    while (running.load()) {
      QCoreApplication::postEvent(&probe, new ProbeEvent(SteadyClock::now()));
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  QCoreApplication::processEvents();
  probe.measuring = true;
  const auto start = SteadyClock::now();
  const double cpu = ThreadCpuSeconds();
  w.Botao_Importar_Click();
  r.seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
  r.cpu = ThreadCpuSeconds() - cpu;
  QCoreApplication::processEvents();  // the events posted during the run's last stretch
  probe.measuring = false;
  running = false;
  poster.join();
  QCoreApplication::removePostedEvents(&probe);
  r.worstMs = probe.worstMs;
  r.worstImportMs = probe.worstImportMs;
  r.p999Ms = Percentile(probe.delays, 0.999);
  r.over100 = static_cast<int>(std::count_if(probe.delays.begin(), probe.delays.end(), [](double d) { return d > 100; }));
  r.worstAt = probe.worstAt;
  r.ok = !messages.shown.isEmpty() && messages.shown.last().icon == host::MessageIcon::Information;
  if (!r.ok)
    for (const auto& m : messages.shown) std::fprintf(stderr, "window: %s\n", qPrintable(m.text));
  return r;
}

double ImportWithTool(const QString& work, const QString& exports, bool* ok, double* cpuSeconds) {
  QDir().mkpath(work + QStringLiteral("/config"));
  QProcess init;
  init.setWorkingDirectory(work);
  init.start(QStringLiteral(TEVRA_CLI), {QStringLiteral("init")});
  init.waitForFinished(-1);
  QProcess tool;
  tool.setWorkingDirectory(work);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), work + QStringLiteral("/config"));
  tool.setProcessEnvironment(env);
  tool.setStandardOutputFile(QProcess::nullDevice());
  tool.setStandardErrorFile(QProcess::nullDevice());
  const double cpu = bench::CpuSeconds(RUSAGE_CHILDREN);
  const auto start = SteadyClock::now();
  tool.start(QStringLiteral(TEVRA_CLI), {QStringLiteral("import"), exports + QStringLiteral("/Cromavel/"),
                                         exports + QStringLiteral("/Nuvarel/")});
  tool.waitForFinished(-1);
  const double seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
  *cpuSeconds = bench::CpuSeconds(RUSAGE_CHILDREN) - cpu;
  *ok = tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
  return seconds;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  const int products = args.size() > 1 ? args[1].toInt() : 1000000;
  const int rounds = args.size() > 2 ? std::max(1, args[2].toInt()) : 3;

  QTemporaryDir temp;
  QString exports = args.size() > 3 ? QDir(args[3]).absolutePath() : QString();
  if (exports.isEmpty() || !QFile::exists(exports + QStringLiteral("/Cromavel/America.txt"))) {
    exports = temp.filePath(QStringLiteral("exports"));
    std::printf("writing an export of %d products...\n", products);
    std::fflush(stdout);
    if (QProcess::execute(QStringLiteral("python3"), {QStringLiteral(TEVRA_MAKE_EXPORTS), exports,
                                                      QString::number(products)}) != 0) {
      std::fprintf(stderr, "make-demo-exports failed\n");
      return 1;
    }
  }
  std::printf("platform %s, export %s, %d rounds\n", qPrintable(QGuiApplication::platformName()),
              qPrintable(exports), rounds);

  std::vector<double> windowTimes, toolTimes, windowCpu, toolCpu, worst, worstImport, p999;
  QString worstAt;
  for (int i = 0; i < rounds; ++i) {
    const QString round = temp.filePath(QStringLiteral("round%1").arg(i));
    auto window = [&] {
      const WindowRound r = ImportInWindow(round + QStringLiteral("/window"), exports);
      if (!r.ok) std::exit(1);
      windowTimes.push_back(r.seconds);
      windowCpu.push_back(r.cpu);
      worst.push_back(r.worstMs);
      worstImport.push_back(r.worstImportMs);
      p999.push_back(r.p999Ms);
      if (r.worstMs >= *std::max_element(worst.begin(), worst.end())) worstAt = r.worstAt;
      std::printf("round %d: window %.2f s (main thread cpu %.2f s), longest without answering %.0f ms (at \"%s\"), "
                  "99.9th percentile %.0f ms, %d probes over 100 ms; outside the compaction %.0f ms\n",
                  i + 1, r.seconds, r.cpu, r.worstMs, qPrintable(r.worstAt), r.p999Ms, r.over100, r.worstImportMs);
      std::fflush(stdout);
    };
    auto tool = [&] {
      bool ok = false;
      double cpu = 0;
      toolTimes.push_back(ImportWithTool(round + QStringLiteral("/tool"), exports, &ok, &cpu));
      toolCpu.push_back(cpu);
      if (!ok) {
        std::fprintf(stderr, "cromavel import failed\n");
        std::exit(1);
      }
      std::printf("round %d: tool   %.2f s (cpu %.2f s)\n", i + 1, toolTimes.back(), cpu);
      std::fflush(stdout);
    };
    // Alternate the order so neither side always reads the exports from a cold cache.
    if (i % 2 == 0) window(), tool();
    else tool(), window();
    QDir(round).removeRecursively();
  }
  const double w = Median(windowTimes), t = Median(toolTimes);
  std::printf("\nwindow import: median %.2f s, best %.2f s\n", w, *std::min_element(windowTimes.begin(), windowTimes.end()));
  std::printf("tool import:   median %.2f s, best %.2f s\n", t, *std::min_element(toolTimes.begin(), toolTimes.end()));
  std::printf("window / tool: %.3fx (median wall times), %.3fx (median processor times)\n", w / t,
              Median(windowCpu) / Median(toolCpu));
  std::printf("longest time without answering: %.0f ms (worst round, at \"%s\"); median of rounds %.0f ms; "
              "99.9th percentile %.0f ms (median of rounds)\n",
              *std::max_element(worst.begin(), worst.end()), qPrintable(worstAt), Median(worst), Median(p999));
  std::printf("outside the compaction: longest %.0f ms, median of rounds %.0f ms\n",
              *std::max_element(worstImport.begin(), worstImport.end()), Median(worstImport));
  return 0;
}
