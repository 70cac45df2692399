// A writer process killed at random moments must leave the progress file as exactly one of the
// states it wrote, and never lose a write that had returned.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

#include "engine/log.h"
#include "engine/prefs.h"

namespace furrow {
namespace {

namespace fs = std::filesystem;

// The writer walks through numbered states, one setInt (one whole-file write) per state:
// state 2k-1 sets "a" to k, state 2k sets "b" to k. Keys "pad0".."pad39" are written once before
// the writers start, so every state is a file of several hundred bytes that a torn write would show.
constexpr int kPads = 40;
constexpr int kPadValue = 123456789;

// The state a store holds, or -1 if it is not one the writer produces.
long stateOf(const Prefs& prefs) {
  if (prefs.all().size() != kPads + (prefs.hasKey("a") ? 1u : 0u) + (prefs.hasKey("b") ? 1u : 0u)) return -1;
  for (int i = 0; i < kPads; ++i)
    if (prefs.getInt("pad" + std::to_string(i), 0) != kPadValue) return -1;
  long a = prefs.getInt("a"), b = prefs.getInt("b");
  if (a == b) return 2 * a;
  if (a == b + 1) return 2 * a - 1;
  return -1;
}

// Runs in the forked child: continues from the state on disk and reports each state through `report`
// once its write has returned. Never returns; the test kills it.
[[noreturn]] void writeForever(const std::string& dir, int report) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a test that died
  Log log;
  log.setEcho(false);
  Prefs prefs(log);
  prefs.open(dir);
  long state = stateOf(prefs);
  if (state < 0 || !log.recent().empty()) ::_exit(3);
  for (;;) {
    ++state;
    int k = static_cast<int>((state + 1) / 2);
    prefs.setInt(state % 2 ? "a" : "b", k);
    int64_t done = state;
    if (::write(report, &done, sizeof done) != sizeof done) ::_exit(4);
  }
}

TEST(PrefsCrash, KilledWriterLeavesOneWholeStateAndLosesNoFinishedWrite) {
  char pattern[] = "/tmp/furrow-prefs-crash-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  struct RemoveAfter {
    std::string dir;
    ~RemoveAfter() {
      std::error_code ec;
      fs::remove_all(dir, ec);
    }
  } cleanup{dir};
  {
    Log log;
    Prefs setup(log);
    setup.open(dir);
    for (int i = 0; i < kPads; ++i) setup.setInt("pad" + std::to_string(i), kPadValue);
  }

  std::mt19937 random(20240611);  // fixed, so a failure repeats
  std::uniform_int_distribution<int> pauseMicros(0, 3000);
  long lastOnDisk = 0;
  constexpr int kKills = 500;
  for (int kill = 0; kill < kKills; ++kill) {
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      writeForever(dir, fds[1]);
    }
    ::close(fds[1]);
    // Kill only once the writer is under way, so that every kill lands among its writes however
    // slowly a busy machine runs it.
    long reported = lastOnDisk;  // it starts from the state on disk
    int64_t record = 0;
    if (::read(fds[0], &record, sizeof record) == sizeof record) reported = record;
    std::this_thread::sleep_for(std::chrono::microseconds(pauseMicros(random)));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with status " << WEXITSTATUS(status) << " after "
                                     << kill << " kills";

    // The last write the writer saw return.
    while (::read(fds[0], &record, sizeof record) == sizeof record) reported = std::max<long>(reported, record);
    ::close(fds[0]);

    Log log;
    log.setEcho(false);
    Prefs reader(log);
    reader.open(dir);
    ASSERT_TRUE(log.recent().empty()) << "after kill " << kill << ": " << log.recent()[0].second;
    long onDisk = stateOf(reader);
    ASSERT_GE(onDisk, 0) << "after kill " << kill << " the file holds no state the writer produced";
    // A returned write is on disk; at most the one write in flight when the kill came is beyond it.
    ASSERT_GE(onDisk, reported) << "after kill " << kill << " a finished write was lost";
    ASSERT_LE(onDisk, reported + 1) << "after kill " << kill;
    lastOnDisk = onDisk;
    ASSERT_FALSE(fs::exists(dir + "/progress.damaged"));
  }
  // Every writer finished at least one write before its kill.
  EXPECT_GE(lastOnDisk, kKills);
}

}  // namespace
}  // namespace furrow
