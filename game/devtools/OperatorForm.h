#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/online/GameClientCode.h"

// What the staff tools share: the operator's credentials, typed into the staff scene or taken from
// the environment (never from a file), and the number fields of their forms.
struct OperatorForm {
    static constexpr const char* kAccountVariable = "HELLAS_OPERATOR_ACCOUNT";
    static constexpr const char* kTokenVariable = "HELLAS_OPERATOR_TOKEN";

    // The environment's values for settings still empty.
    static void FillFromEnvironment(std::string& accountName, std::string& authToken);
    // What staff typed into `field`, or, when it is empty, the environment's `variable` (a field
    // cleared again sends nothing typed before). Without a field the setting stays.
    static void Take(const engine::Handle<engine::InputField>& field, std::string& setting, const char* variable);
    // A whole decimal number in `field` (empty reads 0); false, with `error` naming `member`, otherwise.
    static bool ReadInteger(const engine::Handle<engine::InputField>& field, const char* member, std::int64_t& value,
                            std::string& error);
    // The outcome line, on the staff screen as well as in the log.
    static void Show(const engine::Handle<engine::Text>& status, const std::string& line, bool failed);
    // "<what> Success" or "<what> fail", by the answer's code.
    static void ShowOutcome(const engine::Handle<engine::Text>& status, const char* what, GameClientCode code);

    // Each button's clicks go to its handler on `tool` (add), or no longer (remove).
    template <class T>
    static void Wire(T* tool, std::initializer_list<std::pair<engine::Handle<engine::Button>*, void (T::*)()>> buttons,
                     bool add) {
        for (const auto& [button, handler] : buttons) {
            engine::Button* b = button->Get();
            if (!b) continue;
            const auto listener = engine::Delegate<void()>::Bind(tool, handler);
            if (add) b->onClick.AddListener(listener);
            else b->onClick.RemoveListener(listener);
        }
    }
};
