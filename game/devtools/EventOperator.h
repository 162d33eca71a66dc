#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/online/EventDataConfig.h"
#include "game/online/GameClientCode.h"

// The staff scene's event tools: verify the operator account, download the server's events, and
// create, edit or delete the event being edited. Outcomes are logged and shown on the form.
class EventOperator : public engine::Component {
    HELLAS_COMPONENT(EventOperator)
public:
    static void Reflect(engine::TypeBuilder<EventOperator>& t);

    // All Events
    std::vector<EventDataConfig> events;
    // Event Edit
    EventDataConfig eventCurrent;
    // Account Verify: typed into the form or taken from the environment. No scene field, so no
    // resource file can hold them.
    std::string accountName;
    std::string authToken;
    engine::Handle<engine::Button> btnVerify;
    engine::Handle<engine::Button> btnGet;
    engine::Handle<engine::Button> btnCreate;
    engine::Handle<engine::Button> btnRemove;
    engine::Handle<engine::Button> btnEdit;

    // The form that staff type into; each press reads it first.
    engine::Handle<engine::InputField> inputAccountName;
    engine::Handle<engine::InputField> inputAuthToken;
    engine::Handle<engine::InputField> inputId;
    engine::Handle<engine::InputField> inputType;
    engine::Handle<engine::InputField> inputName;
    engine::Handle<engine::InputField> inputRequireVersion;
    engine::Handle<engine::InputField> inputStartTime;
    engine::Handle<engine::InputField> inputEndTime;
    engine::Handle<engine::Toggle> toggleOpenAndroid;
    engine::Handle<engine::Toggle> toggleOpenIOS;
    engine::Handle<engine::Text> textEvents;
    engine::Handle<engine::Text> textStatus;

    void Verify();
    void Get();
    void Create();
    void Remove();
    void Edit();

    // One line per event of `events`, as the form lists them.
    static std::string ListText(const std::vector<EventDataConfig>& list);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // The typed form into the settings; false (and said) when a number cannot be read.
    bool ReadForm();
    void ShowEvents();
    void Wire(bool add);
};
