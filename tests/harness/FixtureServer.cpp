/*
 * Runs an HTTP server on a loopback port inside the test process, records the requests it handles
 * and answers them from a table the test fills. The accepting thread claims a new socket, and a
 * pool thread peeks at its raw head before the library parses the request. The handler then
 * records it, looks up the answer, waits out any delay and replies or cuts the connection. One
 * mutex guards what these threads share with the test, and one condition variable signals both a
 * new request and the stop. A separate class holds a port on which connections are refused.
 */
#include "harness/FixtureServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>

#include <httplib.h>

namespace hellas::test {
namespace {

// Header names compare without regard to case. The casts matter because tolower is undefined for
// negative char values.
bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Turns "a%20b+c" into "a b c". A percent sign without two hex digits after it is kept as it is,
// so "100%" stays "100%".
std::string FormDecode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// Splits before decoding, so an encoded "&" or "=" stays inside its name or value. "a=1&b&c=x=y"
// gives a with "1", b with an empty value and c with "x=y". Order and repeated names are kept.
std::vector<std::pair<std::string, std::string>> ParseForm(const std::string& body) {
    std::vector<std::pair<std::string, std::string>> fields;
    std::size_t start = 0;
    while (start < body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        const std::string pair = body.substr(start, end - start);
        const std::size_t eq = pair.find('=');
        if (eq == std::string::npos) fields.emplace_back(FormDecode(pair), "");
        else fields.emplace_back(FormDecode(pair.substr(0, eq)), FormDecode(pair.substr(eq + 1)));
        start = end + 1;
    }
    return fields;
}

// Failure is normal here: the search below tries every open descriptor, and files, pipes and
// sockets of other families all give -1.
int LocalPort(int fd) {
    sockaddr_in address{};
    socklen_t size = sizeof(address);
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0 || address.sin_family != AF_INET) return -1;
    return ntohs(address.sin_port);
}

int PeerPort(int fd) {
    sockaddr_in address{};
    socklen_t size = sizeof(address);
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0 || address.sin_family != AF_INET) return -1;
    return ntohs(address.sin_port);
}

// Calls `f(fd, clientPort)` for each accepted connection of `serverPort` until it answers true.
template <class F>
void ForEachConnection(int serverPort, F&& f) {
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        int fd = -1;
        try {
            fd = std::stoi(entry.path().filename().string());
        } catch (const std::exception&) {
            continue;
        }
        // A client in this same process has the server's port as its peer, not as its local port,
        // so its end is passed over.
        if (LocalPort(fd) != serverPort) continue;
        const int clientPort = PeerPort(fd);
        if (clientPort >= 0 && f(fd, clientPort)) return;  // the listening socket has no peer
    }
}

// The server library gives a handler no hold of its socket, so find the accepted connection by
// its two ports and shut it: the client then sees the connection end with no answer at all.
void DropConnection(int serverPort, int clientPort) {
    ForEachConnection(serverPort, [clientPort](int fd, int peer) {
        if (peer != clientPort) return false;
        // Shuts the connection but does not close the descriptor, which still belongs to the
        // library.
        shutdown(fd, SHUT_RDWR);
        return true;
    });
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Keeps the headers in the order and spelling they were sent, repeats included. A line without a
// colon is skipped, and the blank line ends the head.
std::vector<std::pair<std::string, std::string>> ParseHead(const std::string& head) {
    std::vector<std::pair<std::string, std::string>> headers;
    std::size_t start = head.find("\r\n");  // past the request line
    while (start != std::string::npos && start + 2 < head.size()) {
        start += 2;
        const std::size_t end = head.find("\r\n", start);
        const std::string line = head.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (line.empty()) break;
        const std::size_t colon = line.find(':');
        if (colon != std::string::npos) headers.emplace_back(line.substr(0, colon), Trim(line.substr(colon + 1)));
        start = end;
    }
    return headers;
}

// A delayed answer occupies its thread for the whole delay, so this also limits how many can be
// held at once.
constexpr std::size_t kPoolThreads = 8;

}  // namespace

// Runs the library's connection tasks on its own pool, peeking each connection's head first.
class FixtureTaskQueue : public httplib::TaskQueue {
public:
    explicit FixtureTaskQueue(FixtureServer& owner) : owner_(owner), pool_(kPoolThreads) {}
    void enqueue(std::function<void()> fn) override {
        // Called on the accepting thread right after the accept, so the one connection of our
        // port that no task holds yet is this task's.
        const auto [fd, clientPort] = owner_.ClaimNewConnection();
        // The peek must come before fn, which reads the bytes away. The claim lasts until fn is
        // done, so no later accept can take this socket for its own. With no socket found, fn
        // still runs and the handler falls back on the library's headers.
        pool_.enqueue([this, fd, clientPort, fn = std::move(fn)] {
            if (fd >= 0) owner_.PeekHead(fd, clientPort);
            fn();
            if (fd >= 0) owner_.ReleaseConnection(fd, clientPort);
        });
    }
    void shutdown() override { pool_.shutdown(); }

private:
    FixtureServer& owner_;
    httplib::ThreadPool pool_;
};

bool RecordedRequest::HasHeader(const std::string& name) const {
    return std::any_of(headers.begin(), headers.end(), [&](const auto& h) { return SameName(h.first, name); });
}

// The first of several matching headers wins. A missing header and an empty one both give an empty
// string; HasHeader tells them apart.
std::string RecordedRequest::Header(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (SameName(key, name)) return value;
    return {};
}

// Unlike header names, field names must match in case. The first match wins.
std::string RecordedRequest::Field(const std::string& name) const {
    for (const auto& [key, value] : fields)
        if (key == name) return value;
    return {};
}

bool RecordedRequest::HasField(const std::string& name) const {
    return std::any_of(fields.begin(), fields.end(), [&](const auto& f) { return f.first == name; });
}

// Handlers and options are set and the port is bound before the listening thread starts, so the
// port is known and fixed once the constructor returns. The handlers and the thread keep a pointer
// to this object, which must therefore stay where it is.
FixtureServer::FixtureServer() : server_(std::make_unique<httplib::Server>()) {
    auto handle = [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader* reader) {
        RecordedRequest recorded;
        recorded.method = req.method;
        recorded.path = Normalise(req.path);
        {
            std::lock_guard lock(mutex_);
            // The client's port links the request to the head peeked earlier on the same
            // connection. Without one, the library's own header map is used, whose order is not
            // the sender's.
            if (auto raw = rawHeaders_.find(req.remote_port); raw != rawHeaders_.end()) recorded.headers = raw->second;
        }
        if (recorded.headers.empty())
            for (const auto& [key, value] : req.headers) recorded.headers.emplace_back(key, value);
        recorded.contentType = req.get_header_value("Content-Type");
        // The first callback opens a field for each part and the second appends to the latest one,
        // since a part's data may come in several pieces. The body stays empty for such requests.
        if (reader && req.is_multipart_form_data()) {
            recorded.multipart = true;
            (*reader)(
                [&](const httplib::MultipartFormData& part) {
                    recorded.fields.emplace_back(part.name, "");
                    return true;
                },
                [&](const char* data, std::size_t size) {
                    if (!recorded.fields.empty()) recorded.fields.back().second.append(data, size);
                    return true;
                });
        } else if (reader) {
            (*reader)([&](const char* data, std::size_t size) {
                recorded.body.append(data, size);
                return true;
            });
        } else {
            recorded.body = req.body;
        }
        // Only the start is compared, because a charset may follow the type. The undecoded body is
        // kept beside the fields.
        if (recorded.contentType.rfind("application/x-www-form-urlencoded", 0) == 0)
            recorded.fields = ParseForm(recorded.body);
        // Copied out first, since the record is moved away on the next line. Recording comes
        // before the delay, so a test can see a request whose answer is still held back.
        const std::string path = recorded.path;
        Record(std::move(recorded));

        const ScriptedAnswer answer = AnswerFor(path);
        Hold(answer.delay);
        if (answer.dropConnection) {
            DropConnection(port_, req.remote_port);
            return;
        }
        res.status = answer.status;
        for (const auto& [name, value] : answer.headers) res.set_header(name, value);
        res.set_content(answer.body, answer.contentType.c_str());
    };
    server_->Post(".*", [handle](const httplib::Request& req, httplib::Response& res,
                                 const httplib::ContentReader& reader) { handle(req, res, &reader); });
    server_->Put(".*", [handle](const httplib::Request& req, httplib::Response& res,
                                const httplib::ContentReader& reader) { handle(req, res, &reader); });
    server_->Get(".*", [handle](const httplib::Request& req, httplib::Response& res) { handle(req, res, nullptr); });
    server_->Delete(".*",
                    [handle](const httplib::Request& req, httplib::Response& res) { handle(req, res, nullptr); });

    // One request per connection, so every request's head is peeked.
    server_->set_keep_alive_max_count(1);
    // The library takes ownership of the queue and deletes it.
    server_->new_task_queue = [this] { return new FixtureTaskQueue(*this); };
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("the fixture server found no free loopback port");
    thread_ = std::thread([this] {
        server_->listen_after_bind();
        // Also set when listening fails at once, so that neither the wait below nor the destructor
        // hangs.
        listenEnded_ = true;
    });
    // A stop before the listening loop runs is not seen by it: the loop would then wait for ever.
    // A test that asks nothing of the server can end that soon on a loaded machine.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!server_->is_running() && !listenEnded_ && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FixtureServer::~FixtureServer() {
    {
        std::lock_guard lock(mutex_);
        // Set before the server is stopped, to wake the handlers in Hold. Otherwise the loop's end
        // would wait for their delays to run out, because the pool finishes its tasks first.
        stopping_ = true;
    }
    changed_.notify_all();
    // Stopped again until the loop has ended, in case it had not yet begun.
    while (!listenEnded_) {
        server_->stop();
        if (!listenEnded_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (thread_.joinable()) thread_.join();
}

// Finds the accepted socket that no task holds and marks it as taken, or gives -1 twice if there
// is none. The key has both numbers because the system reuses descriptors.
std::pair<int, int> FixtureServer::ClaimNewConnection() {
    std::pair<int, int> claimed{-1, -1};
    ForEachConnection(port_, [&](int fd, int clientPort) {
        std::lock_guard lock(mutex_);
        const std::pair<int, int> key{fd, clientPort};
        if (std::find(connections_.begin(), connections_.end(), key) != connections_.end()) return false;
        connections_.push_back(key);
        claimed = key;
        return true;
    });
    return claimed;
}

void FixtureServer::PeekHead(int fd, int clientPort) {
    std::string head(64 * 1024, '\0');
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, 50) <= 0) continue;
        // MSG_PEEK leaves the bytes in the socket for the library, so each round sees the head
        // from its beginning again. It is parsed once the blank line is in or the 64 KiB buffer is
        // full; after two seconds the request goes on without a raw head.
        const ssize_t got = recv(fd, head.data(), head.size(), MSG_PEEK);
        if (got <= 0) return;
        const std::string seen = head.substr(0, static_cast<std::size_t>(got));
        if (seen.find("\r\n\r\n") != std::string::npos || static_cast<std::size_t>(got) == head.size()) {
            std::lock_guard lock(mutex_);
            rawHeaders_[clientPort] = ParseHead(seen);
            return;
        }
        // Poll returns at once while an unfinished head lies unread, so without this pause the
        // loop would spin.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Both entries must go, since a later connection may get the same numbers: an old claim would hide
// it, and old headers could pass for its own.
void FixtureServer::ReleaseConnection(int fd, int clientPort) {
    std::lock_guard lock(mutex_);
    std::erase(connections_, std::pair<int, int>{fd, clientPort});
    rawHeaders_.erase(clientPort);
}

std::string FixtureServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

// Drops one leading slash, so "/a/b" and "a/b" name the same path. Scripted answers, records and
// lookups all use this form.
std::string FixtureServer::Normalise(const std::string& path) {
    return !path.empty() && path.front() == '/' ? path.substr(1) : path;
}

void FixtureServer::Serve(const std::string& path, ScriptedAnswer answer) {
    std::lock_guard lock(mutex_);
    // A second answer for the same path replaces the first. A request already being answered keeps
    // its own copy.
    answers_[Normalise(path)] = std::move(answer);
}

void FixtureServer::Serve(const std::string& path, int status, std::string body) {
    ScriptedAnswer answer;
    answer.status = status;
    answer.body = std::move(body);
    Serve(path, std::move(answer));
}

// Expects a path already normalised. One with no scripted answer gets a 404 page.
ScriptedAnswer FixtureServer::AnswerFor(const std::string& path) const {
    std::lock_guard lock(mutex_);
    if (auto it = answers_.find(path); it != answers_.end()) return it->second;
    ScriptedAnswer missing;
    missing.status = 404;
    missing.body = kNotFoundPage;
    missing.contentType = "text/html";
    return missing;
}

void FixtureServer::Hold(std::chrono::milliseconds delay) {
    if (delay.count() <= 0) return;
    std::unique_lock lock(mutex_);
    // The lock is released during the wait, so other requests go on. A newly recorded request also
    // wakes this wait, but the predicate sends it back to sleep until the delay ends or the server
    // stops.
    changed_.wait_for(lock, delay, [this] { return stopping_; });
}

void FixtureServer::Record(RecordedRequest request) {
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(std::move(request));
    }
    // Notified after the lock is released, so a woken waiter does not block on it straight away.
    changed_.notify_all();
}

std::vector<RecordedRequest> FixtureServer::Requests() const {
    std::lock_guard lock(mutex_);
    // Returns a copy, which the test can read while handlers add more requests.
    return requests_;
}

std::vector<RecordedRequest> FixtureServer::RequestsTo(const std::string& path) const {
    const std::string wanted = Normalise(path);
    std::lock_guard lock(mutex_);
    std::vector<RecordedRequest> out;
    for (const auto& r : requests_)
        if (r.path == wanted) out.push_back(r);
    return out;
}

std::size_t FixtureServer::RequestCount() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

void FixtureServer::ClearRequests() {
    std::lock_guard lock(mutex_);
    // Scripted answers stay in place; only the count that WaitForRequests looks at starts again
    // from zero.
    requests_.clear();
}

bool FixtureServer::WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // Counts everything recorded since the start or the last clear, not just what arrives during
    // the call, so it returns true at once if enough are already there.
    return changed_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

RefusingPort::RefusingPort() {
    // The socket is bound but never listens, so connections to it are refused, and holding it
    // keeps others from being given the port. Port 0 lets the system pick a free one, which is
    // then read back.
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
        throw std::runtime_error("cannot bind a loopback port");
    port_ = LocalPort(fd_);
}

RefusingPort::~RefusingPort() {
    if (fd_ >= 0) close(fd_);
}

std::string RefusingPort::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

}  // namespace hellas::test
