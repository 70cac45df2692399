#include "Process.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <system_error>

#include "engine/files.h"

namespace furrow::app {

namespace {
std::string outputError_;
volatile std::sig_atomic_t endingSignal_ = 0;

extern "C" void noteEndingSignal(int signal) { endingSignal_ = signal; }
}  // namespace

void fillStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number: this one, as those below it are open by now.
    int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) ::close(opened);
  }
}

bool say(std::string_view text) {
  if (!outputError_.empty()) return false;
  if (writeAll(STDOUT_FILENO, text.data(), text.size())) return true;
  outputError_ = std::generic_category().message(errno);
  return false;
}

const std::string& outputError() { return outputError_; }

void catchEndingSignals() {
  struct sigaction action {};
  action.sa_handler = noteEndingSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;  // a save in progress goes on; the loop looks between frames
  // One ignored when the program starts stays ignored: `nohup furrow ...` is asked to outlive its
  // terminal.
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    struct sigaction before {};
    if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    ::sigaction(signal, &action, nullptr);
  }
  std::signal(SIGPIPE, SIG_IGN);
}

int endingSignal() { return endingSignal_; }

std::string signalName(int signal) {
  switch (signal) {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
  }
  return "signal " + std::to_string(signal);
}

}  // namespace furrow::app
