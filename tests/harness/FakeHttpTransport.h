#pragma once
#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include "engine/net/HttpTransport.h"

namespace hellas::test {

// A transport that keeps what is sent and ends it only when the test says how: an answer, an
// error, an abort or a connection time-out (the last two are hard to bring about on loopback).
// Each end runs the completion at once, on the test's thread.
class FakeHttpTransport : public engine::IHttpTransport {
public:
    void Post(engine::HttpRequest request, engine::HttpCompletion done) override;
    void SetTimeOuts(std::chrono::milliseconds request, std::chrono::milliseconds connect) override;
    std::size_t InFlight() const override { return pending_.size(); }

    // Every request sent, in order, answered or not.
    const std::vector<engine::HttpRequest>& sent() const { return sent_; }
    std::chrono::milliseconds requestTimeOut() const { return requestTimeOut_; }
    std::chrono::milliseconds connectTimeOut() const { return connectTimeOut_; }

    // These end the oldest request still in flight; false when there is none.
    bool Answer(int status, const std::string& body);
    bool End(engine::HttpState state, const std::string& error = {});
    bool Abort() { return End(engine::HttpState::Aborted); }
    bool ConnectTimeOut() { return End(engine::HttpState::ConnectionTimedOut); }

private:
    bool Finish(engine::HttpResponse response);

    std::vector<engine::HttpRequest> sent_;
    std::deque<engine::HttpCompletion> pending_;
    std::chrono::milliseconds requestTimeOut_{0};
    std::chrono::milliseconds connectTimeOut_{0};
};

}  // namespace hellas::test
