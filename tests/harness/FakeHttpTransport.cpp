/*
 * Stores each request for the test to inspect and queues its completion, which the test later runs
 * by choosing how the oldest one ends.
 */
#include "harness/FakeHttpTransport.h"

namespace hellas::test {

void FakeHttpTransport::Post(engine::HttpRequest request, engine::HttpCompletion done) {
    sent_.push_back(std::move(request));
    pending_.push_back(std::move(done));
}

void FakeHttpTransport::SetTimeOuts(std::chrono::milliseconds request, std::chrono::milliseconds connect) {
    requestTimeOut_ = request;
    connectTimeOut_ = connect;
}

bool FakeHttpTransport::Answer(int status, const std::string& body) {
    engine::HttpResponse response;
    response.state = engine::HttpState::Finished;
    response.status = status;
    response.body = body;
    return Finish(std::move(response));
}

bool FakeHttpTransport::End(engine::HttpState state, const std::string& error) {
    engine::HttpResponse response;
    response.state = state;
    response.error = error;
    return Finish(std::move(response));
}

bool FakeHttpTransport::Finish(engine::HttpResponse response) {
    if (pending_.empty()) return false;
    // Taken off the queue before it runs, so a completion that posts again adds to a queue that no
    // longer holds it. An empty completion still counts as an ended request.
    engine::HttpCompletion done = std::move(pending_.front());
    pending_.pop_front();
    if (done) done(response);
    return true;
}

}  // namespace hellas::test
