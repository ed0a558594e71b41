#pragma once
#include <functional>
#include <istream>
#include <memory>

namespace pel {

// A terminal closed, Ctrl-C or a service manager stopping the game is a player leaving: SIGINT,
// SIGTERM and SIGHUP only ask for a quit, which the loops see through quitSignal() and answer
// with pause, quit and the final commit. A second SIGINT while that runs ends the process at once.
// SIGPIPE and SIGXFSZ are ignored, so a reader that went away or a file size limit turns into a
// failed write the caller handles instead of a silent death. A signal the process was started with
// ignored (nohup, a background job) stays ignored. Idempotent; call it before any thread starts.
void installQuitSignals();

// The signal that asked for the quit, or 0.
int quitSignal();

// The name the log gives it ("SIGTERM").
const char* quitSignalName(int signal);

// After a quit asked by a signal: says on standard error that the game leaves as a player would,
// once, and gives the exit status the shell expects of it (128 + the signal). 0 without a signal.
int leaveOnQuitSignal();

// Standard input, one line at a time, that ends (as at end of input) as soon as a quit signal
// arrives, also while it waits for a line: the read waits on the input and on the signal at once.
class QuitAwareInput {
public:
    // `stopWhen` (optional) is asked before each line too: true ends the input as well.
    explicit QuitAwareInput(int fd = 0, std::function<bool()> stopWhen = {});
    ~QuitAwareInput();
    QuitAwareInput(const QuitAwareInput&) = delete;
    QuitAwareInput& operator=(const QuitAwareInput&) = delete;

    std::istream& stream() { return stream_; }

private:
    class Buffer;
    std::unique_ptr<Buffer> buffer_;
    std::istream stream_;
};

}  // namespace pel
