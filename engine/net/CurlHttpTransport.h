#pragma once
#include <chrono>
#include <memory>
#include <vector>

#include "engine/net/HttpTransport.h"

namespace engine {

// HTTP over libcurl's multi interface, stepped on the main thread: no worker thread and no
// locks, and each completion runs on the main thread by construction. While a request is in
// flight the transport asks the current world for one non-blocking step per frame (through its
// main-thread queue); with nothing in flight it costs the frame nothing. A request still in
// flight when that world ends is aborted, its completion told the world has ended.
//
// https addresses verify the peer and its host name; only http and https are spoken.
class CurlHttpTransport final : public IHttpTransport {
public:
    CurlHttpTransport();
    ~CurlHttpTransport() override;
    CurlHttpTransport(const CurlHttpTransport&) = delete;
    CurlHttpTransport& operator=(const CurlHttpTransport&) = delete;

    // The one the game uses, made on first use.
    static CurlHttpTransport& Shared();

    void Post(HttpRequest request, HttpCompletion done) override;
    void SetTimeOuts(std::chrono::milliseconds request, std::chrono::milliseconds connect) override;
    std::size_t InFlight() const override { return transfers_.size(); }

    // One non-blocking step: moves the transfers on and completes those that ended. The frame
    // does this on its own; a program without a world calls it itself.
    void Poll();

private:
    struct Transfer;
    struct WorldLink;
    void Schedule();
    void Complete(Transfer& transfer, HttpResponse response);
    void AbortAll(bool worldEnded);

    void* multi_ = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers_;
    std::chrono::milliseconds requestTimeOut_{15000};
    std::chrono::milliseconds connectTimeOut_{15000};
    const WorldLink* stepLink_ = nullptr;  // of the world whose queue holds the next step
    bool polling_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // a queued step outlives no transport
};

}  // namespace engine
