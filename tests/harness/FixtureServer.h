#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

namespace hellas::test {

// What the fixture answers on one path.
struct ScriptedAnswer {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    // Sent besides the content type (a redirect's "Location", say).
    std::vector<std::pair<std::string, std::string>> headers;
    // Held back this long before answering (to run past a client's shortened time-out).
    std::chrono::milliseconds delay{0};
    // Close the connection without sending a byte of answer.
    bool dropConnection = false;
};

// One request as it arrived.
struct RecordedRequest {
    std::string method;
    std::string path;  // without the leading "/"
    std::vector<std::pair<std::string, std::string>> headers;
    std::string contentType;
    std::string body;  // the raw bytes; empty for a multipart form, whose parts are in `fields`
    // The form fields in the order sent, decoded ("%20" and "+" both read as a space), from a
    // url-encoded or a multipart body.
    std::vector<std::pair<std::string, std::string>> fields;
    bool multipart = false;

    // Header names compare without regard to case, as HTTP has them.
    bool HasHeader(const std::string& name) const;
    std::string Header(const std::string& name) const;
    // The first field of that name; empty when absent.
    std::string Field(const std::string& name) const;
    bool HasField(const std::string& name) const;
};

// An HTTP server inside the test process on a free loopback port, scripted per path and
// recording every request. A path with no script answers 404 with a small HTML page. Stops and
// joins its threads when destroyed; a delayed answer still pending is cut short then.
class FixtureServer {
public:
    FixtureServer();
    ~FixtureServer();
    FixtureServer(const FixtureServer&) = delete;
    FixtureServer& operator=(const FixtureServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>/": endpoint names append to it as they stand.
    std::string BaseUrl() const;

    // `path` with or without its leading "/".
    void Serve(const std::string& path, ScriptedAnswer answer);
    void Serve(const std::string& path, int status, std::string body);

    // Copies, safe to read while the server runs.
    std::vector<RecordedRequest> Requests() const;
    std::vector<RecordedRequest> RequestsTo(const std::string& path) const;
    std::size_t RequestCount() const;
    void ClearRequests();
    // Waits up to `timeout` until at least `count` requests have arrived.
    bool WaitForRequests(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

    static constexpr const char* kNotFoundPage = "<html><body><h1>404 Not Found</h1></body></html>";

private:
    friend class FixtureTaskQueue;
    static std::string Normalise(const std::string& path);
    // The server library drops a header whose value is empty, and an empty "auth-token" is one
    // the tests must see: each connection's head is peeked from its socket before the library
    // reads it, keyed by the client's port.
    std::pair<int, int> ClaimNewConnection();
    void PeekHead(int fd, int clientPort);
    void ReleaseConnection(int fd, int clientPort);
    void Record(RecordedRequest request);
    ScriptedAnswer AnswerFor(const std::string& path) const;
    // Sleeps up to `delay`, less when the server stops.
    void Hold(std::chrono::milliseconds delay);

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::atomic<bool> listenEnded_{false};
    int port_ = -1;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool stopping_ = false;
    std::map<std::string, ScriptedAnswer> answers_;
    std::vector<RecordedRequest> requests_;
    std::vector<std::pair<int, int>> connections_;  // (socket, client port) claimed by a task
    std::map<int, std::vector<std::pair<std::string, std::string>>> rawHeaders_;  // by client port
};

// A loopback port that is bound but never listens, so a connection to it is refused at once
// (the "no server" case, as distinct from a time-out). Held for the object's life.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    int port() const { return port_; }
    std::string BaseUrl() const;

private:
    int fd_ = -1;
    int port_ = -1;
};

}  // namespace hellas::test
