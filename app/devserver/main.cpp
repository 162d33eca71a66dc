// A local stand-in for the game server and the gift-code server, for trying the game by hand:
// "get-game-config" answers this machine's UTC time, "get-event" serves events.json and
// "claim-gift" looks the code up in gifts.json, both read from the data folder at every request
// so edits show at once. The staff endpoints ("verify-operator", "create-event", "edit-event",
// "delete-event", "create-gift") change those files for an operator whose account name and token
// match the environment's HELLAS_OPERATOR_ACCOUNT and HELLAS_OPERATOR_TOKEN; without both set they
// refuse everyone. It listens on the loopback address only unless told otherwise.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include <CLI/CLI.hpp>
#include <httplib.h>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// These codes travel in the envelope's "code" member, apart from the HTTP status. Refusals such as
// a bad form or an unknown code still go out with status 200; kInternalServerError comes with 500.
constexpr int kSuccess = 1;
constexpr int kErrorParam = 3;
constexpr int kExist = 14;
constexpr int kNotExist = 15;
constexpr int kInternalServerError = 21;
constexpr int kForbidden = 22;

// The ordered JSON type keeps "code" ahead of "data". A refusal has no data and sends an empty
// text: code 3 gives {"code":3,"data":""}.
std::string Envelope(int code, const Json& data) {
    Json envelope;
    envelope["code"] = code;
    envelope["data"] = data;
    return envelope.dump();
}

std::string UtcNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    // The reentrant form fills a local struct; requests run on several threads, and gmtime would
    // share one buffer among them.
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// The file's JSON, or an error naming the file.
bool ReadJson(const std::filesystem::path& file, Json& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open " + file.string();
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        out = Json::parse(text.str());
        return true;
    } catch (const std::exception& e) {
        error = file.string() + ": " + e.what();
        return false;
    }
}

// The data file's JSON when it has the shape `isShape` checks; otherwise answers 500 and says
// on standard error what is wrong with which file.
template <class Check>
bool LoadData(const std::filesystem::path& file, Check isShape, const char* shape, httplib::Response& res,
              Json& out) {
    std::string error;
    if (ReadJson(file, out, error) && isShape(out)) return true;
    // ReadJson fills the text on its own failures, so an empty one means the file parsed and its
    // shape was refused.
    if (error.empty()) error = file.string() + ": not " + shape;
    std::cerr << "hellas-devserver: " << error << std::endl;
    res.status = 500;
    res.set_content(Envelope(kInternalServerError, ""), "application/json");
    return false;
}

// Takes a field from the URL-encoded form or the query first, then from a multipart part of that
// name. A missing field and an empty one both give an empty text, so callers cannot tell them
// apart.
std::string FormValue(const httplib::Request& req, const std::string& name) {
    if (req.has_param(name.c_str())) return req.get_param_value(name.c_str());
    if (req.has_file(name.c_str())) return req.get_file_value(name.c_str()).content;
    return {};
}

// The operator the environment names; empty when it names none, and then no one is one.
struct Operator {
    std::string account;
    std::string token;
    bool Configured() const { return !account.empty() && !token.empty(); }
};

Operator OperatorFromEnvironment() {
    Operator op;
    if (const char* v = std::getenv("HELLAS_OPERATOR_ACCOUNT")) op.account = v;
    if (const char* v = std::getenv("HELLAS_OPERATOR_TOKEN")) op.token = v;
    return op;
}

// Takes as long whatever the texts hold, so the time of an answer tells nothing of the token.
bool SameSecret(const std::string& a, const std::string& b) {
    // The length flag is needed because the loop runs over `a` alone: "abc" against "abcd" shows
    // no differing byte, and just this 1 turns the answer to false.
    unsigned char diff = a.size() == b.size() ? 0 : 1;
    // Differences are gathered with OR instead of leaving at the first one; 'c' against 'd' leaves
    // 7, which no later equal byte clears.
    for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ (i < b.size() ? b[i] : 0));
    return diff == 0;
}

// Writes the file whole or not at all: a temporary file beside it, then renamed over it.
bool WriteJson(const std::filesystem::path& file, const Json& j) {
    // The temporary name is the same for each write of a file, so callers hold FileMutex around
    // this call.
    const std::filesystem::path temporary = file.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << j.dump(2) << "\n";
        if (!out.flush()) return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error) std::cerr << "hellas-devserver: cannot write " << file.string() << ": " << error.message() << std::endl;
    return !error;
}

// A whole decimal number, or false.
bool ReadInteger(const std::string& text, std::int64_t& value) {
    if (text.empty()) return false;
    std::size_t used = 0;
    try {
        // stoll reports where it stopped, which lets the last line refuse "12x": two characters
        // used out of three. Text without a number or beyond 64 bits throws. `value` may be set
        // even when the result is false.
        value = std::stoll(text, &used);
    } catch (const std::exception&) {
        return false;
    }
    return used == text.size();
}

// The event the staff form describes, in the members and order of events.json.
bool ReadEvent(const httplib::Request& req, Json& event) {
    // On false the object is left partly filled and the caller drops it. A field that was not sent
    // fails the number or True/False test; the name alone may be empty.
    event = Json::object();
    for (const char* name : {"id", "type", "name", "require_version", "start_time", "end_time", "open_android", "open_ios"}) {
        const std::string value = FormValue(req, name);
        if (std::string(name) == "name") {
            event[name] = value;
        } else if (std::string(name).rfind("open_", 0) == 0) {
            // The two flags must be spelled exactly "True" or "False"; "true" or "1" is refused
            // and not read as false.
            if (value != "True" && value != "False") return false;
            event[name] = value == "True";
        } else {
            std::int64_t n = 0;
            if (!ReadInteger(value, n)) return false;
            event[name] = n;
        }
    }
    return true;
}

void Answer(httplib::Response& res, int status, const std::string& body) {
    res.status = status;
    res.set_content(body, "application/json");
}

// Header values stay out of the output: the client key is a credential.
void Note(const httplib::Request& req, const std::string& outcome) {
    std::cout << req.method << " " << req.path << ": " << outcome << std::endl;
}

// Both servers' threads change the same files.
std::mutex& FileMutex() {
    // Staff handlers hold it from reading a data file until the new one is in place. With a lock
    // around the write alone, two requests could start from the same list and the later write
    // would drop the earlier change. Handlers that just read do without it, since the rename swaps
    // the file in one step.
    static std::mutex mutex;
    return mutex;
}

// A signal handler takes no context, so main leaves the servers here. The second entry stays null
// when one port serves both.
httplib::Server* g_servers[2] = {nullptr, nullptr};

void Stop(int) {
    for (httplib::Server* server : g_servers)
        if (server) server->stop();
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Local game server and gift-code server for trying the game by hand"};
    std::string host = "127.0.0.1";
    int gamePort = 8080;
    int giftPort = 8081;
    std::string folder;
    app.add_option("data", folder, "Folder holding events.json and gifts.json")->required()->check(CLI::ExistingDirectory);
    app.add_option("--host", host, "Address to listen on")->capture_default_str();
    app.add_option("--port", gamePort, "Port of the game server")->capture_default_str();
    app.add_option("--gift-port", giftPort, "Port of the gift-code server (the same port serves both)")
        ->capture_default_str();
    CLI11_PARSE(app, argc, argv);
    const std::filesystem::path data(folder);

    const Operator op = OperatorFromEnvironment();
    // Puts the same endpoints on whichever server it is given, so either port answers game, gift
    // and staff requests alike.
    auto serve = [&](httplib::Server& server) {
        server.Post("/get-game-config", [](const httplib::Request& req, httplib::Response& res) {
            Json config;
            config["config"] = Json::object();
            config["time"] = UtcNow();
            Answer(res, 200, Envelope(kSuccess, config));
            Note(req, "time " + config["time"].get<std::string>());
        });
        server.Post("/get-event", [data](const httplib::Request& req, httplib::Response& res) {
            Json events;
            if (!LoadData(data / "events.json", [](const Json& j) { return j.is_array(); }, "a JSON list of events",
                          res, events))
                return;
            Answer(res, 200, Envelope(kSuccess, events));
            Note(req, std::to_string(events.size()) + " events");
        });
        server.Post("/claim-gift", [data](const httplib::Request& req, httplib::Response& res) {
            Json gifts;
            if (!LoadData(data / "gifts.json", [](const Json& j) { return j.is_object(); }, "a JSON object of codes",
                          res, gifts))
                return;
            const std::string code = FormValue(req, "code");
            const auto found = gifts.find(code);
            // `found` may be looked into only once it is known not to be the end. An empty code is
            // refused even if the file has an empty key, and an entry that is not a list counts as
            // unknown.
            if (code.empty() || found == gifts.end() || !found->is_array()) {
                Answer(res, 200, Envelope(kNotExist, ""));
                Note(req, "no such code");  // the code itself is a secret
                return;
            }
            // Nothing is marked as used, so the same code gives its items at every request. The
            // client has to parse twice: the list [1,2] arrives as the string "[1,2]" inside the
            // envelope.
            Json items;
            items["data"] = found->dump();  // the list travels as a JSON text
            Answer(res, 200, Envelope(kSuccess, items));
            Note(req, std::to_string(found->size()) + " items");
        });
        // Staff requests: the account name and token come with each one, and the token never
        // reaches the output.
        auto isOperator = [op](const httplib::Request& req) {
            // Configured() comes first because an absent form field reads as an empty text, which
            // would equal an operator left empty.
            return op.Configured() && FormValue(req, "operator_account_name") == op.account &&
                   SameSecret(FormValue(req, "operator_auth_token"), op.token);
        };
        auto refuse = [](const httplib::Request& req, httplib::Response& res) {
            Answer(res, 200, Envelope(kForbidden, ""));
            Note(req, "not an operator");
        };
        server.Post("/verify-operator", [isOperator, refuse](const httplib::Request& req, httplib::Response& res) {
            if (!isOperator(req)) return refuse(req, res);
            Answer(res, 200, Envelope(kSuccess, "operator"));
            Note(req, "operator verified");
        });
        // Wraps one change to the event list into a full staff handler that answers with the whole
        // new list. `change` edits the loaded list in memory and returns a code; anything but
        // kSuccess leaves the file as it was. `path` is kept as a bare pointer, so it must be a
        // string literal or live as long as the handler.
        auto changeEvents = [data, isOperator, refuse](const char* path, auto change) {
            return [data, isOperator, refuse, path, change](const httplib::Request& req, httplib::Response& res) {
                if (!isOperator(req)) return refuse(req, res);
                Json event;
                if (!ReadEvent(req, event)) {
                    Answer(res, 200, Envelope(kErrorParam, ""));
                    Note(req, "not an event");
                    return;
                }
                // Taken after the operator and form checks, so requests refused there do not wait
                // for it, and held until the handler returns.
                std::lock_guard<std::mutex> lock(FileMutex());
                Json events;
                if (!LoadData(data / "events.json", [](const Json& j) { return j.is_array(); }, "a JSON list of events",
                              res, events))
                    return;
                const int code = change(events, event);
                if (code != kSuccess) {
                    Answer(res, 200, Envelope(code, ""));
                    Note(req, std::string(path) + " refused (code " + std::to_string(code) + ")");
                    return;
                }
                if (!WriteJson(data / "events.json", events)) {
                    Answer(res, 500, Envelope(kInternalServerError, ""));
                    return;
                }
                Answer(res, 200, Envelope(kSuccess, events));
                Note(req, std::string(path) + " event " + event["id"].dump() + ", " + std::to_string(events.size()) +
                              " events");
            };
        };
        auto findId = [](Json& events, const Json& event) {
            // The object test guards value(), which throws on other types. An entry without an id
            // yields null, which equals no number; with duplicate ids the first one wins.
            for (auto it = events.begin(); it != events.end(); ++it)
                if (it->is_object() && it->value("id", Json()) == event["id"]) return it;
            return events.end();
        };
        server.Post("/create-event", changeEvents("create-event", [findId](Json& events, Json& event) {
            // an id of 0 asks the server for a new one
            if (event["id"] == 0) {
                // Starting at 0 gives an empty list the id 1; ids 3 and 7 give 8. Entries without
                // a whole-number id are passed over.
                std::int64_t highest = 0;
                for (const Json& e : events)
                    if (e.is_object() && e.value("id", Json()).is_number_integer())
                        highest = std::max(highest, e["id"].get<std::int64_t>());
                event["id"] = highest + 1;
            } else if (findId(events, event) != events.end()) {
                return kExist;
            }
            events.push_back(event);
            return kSuccess;
        }));
        server.Post("/edit-event", changeEvents("edit-event", [findId](Json& events, Json& event) {
            // The form replaces the event as a whole at its old place in the list, so members the
            // form does not carry do not survive an edit.
            const auto found = findId(events, event);
            if (found == events.end()) return kNotExist;
            *found = event;
            return kSuccess;
        }));
        server.Post("/delete-event", changeEvents("delete-event", [findId](Json& events, Json& event) {
            // The id alone decides which event goes, though the shared handler still demands a
            // complete, well-formed event in the form.
            const auto found = findId(events, event);
            if (found == events.end()) return kNotExist;
            events.erase(found);
            return kSuccess;
        }));
        server.Post("/create-gift", [data, isOperator, refuse](const httplib::Request& req, httplib::Response& res) {
            if (!isOperator(req)) return refuse(req, res);
            const std::string code = FormValue(req, "code");
            Json items;
            try {
                items = Json::parse(FormValue(req, "data"));
            } catch (const std::exception&) {
                // Broken or missing JSON becomes null, so the array test below refuses it together
                // with JSON of another kind.
                items = nullptr;
            }
            if (code.empty() || !items.is_array()) {
                Answer(res, 200, Envelope(kErrorParam, ""));
                Note(req, "not a gift code");
                return;
            }
            std::lock_guard<std::mutex> lock(FileMutex());
            Json gifts;
            if (!LoadData(data / "gifts.json", [](const Json& j) { return j.is_object(); }, "a JSON object of codes", res,
                          gifts))
                return;
            if (gifts.contains(code)) {
                Answer(res, 200, Envelope(kExist, ""));
                Note(req, "the code exists");
                return;
            }
            gifts[code] = items;
            if (!WriteJson(data / "gifts.json", gifts)) {
                Answer(res, 500, Envelope(kInternalServerError, ""));
                return;
            }
            Json answer;
            answer["data"] = items.dump();
            Answer(res, 200, Envelope(kSuccess, answer));
            Note(req, "gift code created, " + std::to_string(items.size()) + " items");
        });
        // The library calls this for a status of 400 or above. A 404 gets the page; a 500 keeps
        // the JSON envelope its handler set, and is noted here because those handlers return
        // without a note.
        server.set_error_handler([](const httplib::Request& req, httplib::Response& res) {
            if (res.status == 404) res.set_content("<html><body><h1>404 Not Found</h1></body></html>", "text/html");
            Note(req, std::to_string(res.status));
        });
    };

    httplib::Server game;
    serve(game);
    httplib::Server gift;
    const bool twoPorts = giftPort != gamePort;
    if (twoPorts) serve(gift);
    // Both ports are taken before anything listens, so a port in use ends the program before a
    // thread has started.
    if (!game.bind_to_port(host.c_str(), gamePort) || (twoPorts && !gift.bind_to_port(host.c_str(), giftPort))) {
        std::cerr << "hellas-devserver: cannot listen on " << host << " port " << gamePort
                  << (twoPorts ? " and " + std::to_string(giftPort) : std::string()) << std::endl;
        return 1;
    }
    g_servers[0] = &game;
    if (twoPorts) g_servers[1] = &gift;
    std::signal(SIGINT, Stop);
    std::signal(SIGTERM, Stop);
    std::cout << "hellas-devserver: game server http://" << host << ":" << gamePort << "/, gift-code server http://"
              << host << ":" << giftPort << "/, data in " << data.string() << std::endl;
    if (!op.Configured())
        std::cout << "hellas-devserver: HELLAS_OPERATOR_ACCOUNT and HELLAS_OPERATOR_TOKEN are not both set, so the "
                     "staff requests are refused"
                  << std::endl;
    std::thread giftThread;
    // listen_after_bind blocks until the server stops, so the gift server needs a thread while the
    // game server holds the main one.
    if (twoPorts) giftThread = std::thread([&] { gift.listen_after_bind(); });
    game.listen_after_bind();
    if (twoPorts) {
        // The game server may have stopped without a signal, so the gift server is told to stop
        // here as well. The join must come before the return, since destroying a joinable
        // std::thread terminates the program.
        gift.stop();
        giftThread.join();
    }
    return 0;
}
