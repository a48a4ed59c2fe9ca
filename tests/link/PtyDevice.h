#pragma once

#include "PtyPair.h"
#include "TestFrames.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A device that the test scripts, on the master side of a pseudo-terminal, for replies the
// simulator never sends. A thread cuts the request frames out of what arrives and answers the
// n-th request with the n-th answer of the script, and every request past the script with
// its last answer; an answer goes out burst by burst.
class PtyDevice {
public:
    struct Burst {
        std::chrono::milliseconds after; // since the request, or since the burst before
        Bytes bytes;
    };
    using Answer = std::vector<Burst>; // empty: no reply at all

    // The reply sent at once, whole.
    static Answer atOnce(Bytes reply) { return {{std::chrono::milliseconds(0), std::move(reply)}}; }

    explicit PtyDevice(std::vector<Answer> script);
    ~PtyDevice();
    PtyDevice(const PtyDevice&) = delete;
    PtyDevice& operator=(const PtyDevice&) = delete;

    // "pts/N", for the link to open.
    std::string portName() const { return pty_.portName(); }

    // Puts bytes on the line now, before any request asks for them.
    void sendUnasked(const Bytes& bytes);

    // The request frames received so far.
    std::vector<Bytes> requests() const;

private:
    void serve();
    void answer(const Answer& answer);

    PtyPair pty_;
    const std::vector<Answer> script_;
    mutable std::mutex mutex_;
    std::vector<Bytes> requests_;
    std::atomic<bool> stopping_{false};
    std::thread server_;
};
