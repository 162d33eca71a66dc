/*
 * Moves values from the staff form into the tools' settings and reports outcomes. Typed text takes
 * precedence over the environment, and a number that fails to parse leaves the setting as it was
 * and hands back an error line.
 */
#include "game/devtools/OperatorForm.h"

#include <charconv>
#include <cstdlib>

#include "game/frame/Log.h"

void OperatorForm::FillFromEnvironment(std::string& accountName, std::string& authToken) {
    // Each setting is tested separately, so an account already set can be paired with a token from
    // the environment.
    if (accountName.empty())
        if (const char* v = std::getenv(kAccountVariable)) accountName = v;
    if (authToken.empty())
        if (const char* v = std::getenv(kTokenVariable)) authToken = v;
}

void OperatorForm::Take(const engine::Handle<engine::InputField>& field, std::string& setting, const char* variable) {
    const engine::InputField* input = field.Get();
    if (!input) return;
    if (!input->text().empty()) {
        setting = input->text();
        return;
    }
    // An unset variable empties the setting instead of keeping its old value.
    const char* v = std::getenv(variable);
    setting = v ? v : "";
}

bool OperatorForm::ReadInteger(const engine::Handle<engine::InputField>& field, const char* member,
                               std::int64_t& value, std::string& error) {
    const engine::InputField* input = field.Get();
    if (!input) return true;  // not on this form: the setting stays
    const std::string& text = input->text();
    if (text.empty()) {
        value = 0;
        return true;
    }
    std::int64_t read = 0;
    const char* end = text.data() + text.size();
    const auto [at, problem] = std::from_chars(text.data(), end, read);
    // from_chars stops at the first character that does not fit, so without the end check "12a"
    // would read as 12. Overflow arrives through `problem`; a leading blank or plus sign is
    // refused too.
    if (problem != std::errc() || at != end) {
        error = std::string(member) + " is not a whole number: \"" + text + "\"";
        return false;
    }
    value = read;
    return true;
}

void OperatorForm::Show(const engine::Handle<engine::Text>& status, const std::string& line, bool failed) {
    if (failed) Log::Error(line);
    else Log::Info(line);
    if (engine::Text* text = status.Get()) text->SetText(line);
}

void OperatorForm::ShowOutcome(const engine::Handle<engine::Text>& status, const char* what, GameClientCode code) {
    const bool success = code == GameClientCode::SUCCESS;
    Show(status, std::string(what) + (success ? " Success" : " fail"), !success);
}
