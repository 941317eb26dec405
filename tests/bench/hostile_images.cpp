// What each hostile image file of the fuzz seed corpora costs to decode: every file is
// decoded in a child process of its own, which reports the wall time; its peak memory
// is the child's peak resident size above that of a child that decodes nothing. Prints
// one line a file and exits with 1 when one of them takes more than the bounds: a short
// file must decode or fail within milliseconds and megabytes.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tests/base/graphic/HostileImages.h"

namespace {

constexpr double kMaxMilliseconds = 100;
constexpr long kMaxPeakKilobytes = 16 * 1024;

struct Cost {
  double milliseconds = 0;
  long peakKilobytes = 0;
  bool ok = false;
};

std::vector<std::uint8_t> ReadFile(const HostileImages::File& file) {
  std::ifstream in(std::string(VQ_FUZZ_CORPUS_DIR "/") + file.path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs the decoding in a child; its time comes back through a pipe.
Cost Measure(const HostileImages::File* file) {
  int channel[2];
  if (pipe(channel) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    const std::vector<std::uint8_t> bytes = file ? ReadFile(*file) : std::vector<std::uint8_t>{};
    const auto start = std::chrono::steady_clock::now();
    if (file) delete file->codec()->LoadSetFromMemory(bytes.data(), bytes.size(), file->path);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const bool sent = write(channel[1], &ms, sizeof ms) == static_cast<ssize_t>(sizeof ms);
    _exit(sent ? 0 : 1);
  }
  close(channel[1]);
  Cost cost;
  const bool received = child > 0 && read(channel[0], &cost.milliseconds, sizeof cost.milliseconds) ==
                                         static_cast<ssize_t>(sizeof cost.milliseconds);
  close(channel[0]);
  int status = 0;
  rusage usage{};
  cost.ok = child > 0 && wait4(child, &status, 0, &usage) == child && WIFEXITED(status) &&
            WEXITSTATUS(status) == 0 && received;
  cost.peakKilobytes = usage.ru_maxrss;
  return cost;
}

}  // namespace

int main() {
  const Cost idle = Measure(nullptr);
  if (!idle.ok) {
    std::printf("hostile images: the measuring child failed\n");
    return 1;
  }
  int over = 0;
  for (const HostileImages::File& file : HostileImages::All()) {
    const Cost cost = Measure(&file);
    const long peak = cost.peakKilobytes - idle.peakKilobytes;
    const bool within = cost.ok && cost.milliseconds <= kMaxMilliseconds && peak <= kMaxPeakKilobytes;
    std::printf("%-40s %8.2f ms %8.1f MB %s\n", file.path, cost.milliseconds, static_cast<double>(peak) / 1024,
                within ? "ok" : "OVER THE BOUND");
    if (!within) ++over;
  }
  std::printf("hostile images: bounds %.0f ms and %ld MB a file; %d over\n", kMaxMilliseconds,
              kMaxPeakKilobytes / 1024, over);
  return over == 0 ? 0 : 1;
}
