/*
 * Drives the event form: a button press reads the fields into the account and `eventCurrent`,
 * sends a request, and the reply updates the list and the status line. Get is the exception, as it
 * sends no form data. Replies may arrive after the form is gone, so the callbacks hold a handle
 * and look the component up again before touching it. A failed request changes only the status and
 * keeps the list already shown.
 */
#include "game/devtools/EventOperator.h"

#include <memory>

#include "game/devtools/OperatorForm.h"
#include "game/online/EventService.h"
#include "game/online/OperatorService.h"

HELLAS_REGISTER_COMPONENT(EventOperator, engine::Component)

void EventOperator::Reflect(engine::TypeBuilder<EventOperator>& t) {
    t.Field("events", &EventOperator::events)
        .Field("eventCurrent", &EventOperator::eventCurrent)
        .Field("btnVerify", &EventOperator::btnVerify)
        .Field("btnGet", &EventOperator::btnGet)
        .Field("btnCreate", &EventOperator::btnCreate)
        .Field("btnRemove", &EventOperator::btnRemove)
        .Field("btnEdit", &EventOperator::btnEdit)
        .Field("inputAccountName", &EventOperator::inputAccountName)
        .Field("inputAuthToken", &EventOperator::inputAuthToken)
        .Field("inputId", &EventOperator::inputId)
        .Field("inputType", &EventOperator::inputType)
        .Field("inputName", &EventOperator::inputName)
        .Field("inputRequireVersion", &EventOperator::inputRequireVersion)
        .Field("inputStartTime", &EventOperator::inputStartTime)
        .Field("inputEndTime", &EventOperator::inputEndTime)
        .Field("toggleOpenAndroid", &EventOperator::toggleOpenAndroid)
        .Field("toggleOpenIOS", &EventOperator::toggleOpenIOS)
        .Field("textEvents", &EventOperator::textEvents)
        .Field("textStatus", &EventOperator::textStatus);
}

// The environment is read before the buttons are wired, so a press finds the account already
// filled in.
void EventOperator::Start() {
    OperatorForm::FillFromEnvironment(accountName, authToken);
    Wire(true);
    ShowEvents();
}

void EventOperator::OnDestroy() { Wire(false); }

// Adding and removing share this one table, so a button added here is also unhooked on destroy.
void EventOperator::Wire(bool add) {
    OperatorForm::Wire(this,
                       {{&btnVerify, &EventOperator::Verify},
                        {&btnGet, &EventOperator::Get},
                        {&btnCreate, &EventOperator::Create},
                        {&btnRemove, &EventOperator::Remove},
                        {&btnEdit, &EventOperator::Edit}},
                       add);
}

// Edits a copy of `eventCurrent` and stores it only when every number has been read, so a bad
// field cannot leave the event half changed. The account name and token are taken before that and
// stay even when a number fails.
bool EventOperator::ReadForm() {
    OperatorForm::Take(inputAccountName, accountName, OperatorForm::kAccountVariable);
    OperatorForm::Take(inputAuthToken, authToken, OperatorForm::kTokenVariable);
    EventDataConfig typed = eventCurrent;
    // ReadInteger fills 64-bit values while these three fields are 32-bit, so they pass through
    // locals; the two times are read straight into the copy.
    std::int64_t id = typed.id, type = typed.type, version = typed.requireVersion;
    std::string error;
    // The chain stops at the first field that fails, so `error` describes that field alone.
    const bool read = OperatorForm::ReadInteger(inputId, "id", id, error) &&
                      OperatorForm::ReadInteger(inputType, "type", type, error) &&
                      OperatorForm::ReadInteger(inputRequireVersion, "require_version", version, error) &&
                      OperatorForm::ReadInteger(inputStartTime, "start_time", typed.startTime, error) &&
                      OperatorForm::ReadInteger(inputEndTime, "end_time", typed.endTime, error);
    if (!read) {
        OperatorForm::Show(textStatus, "[Operator] " + error, true);
        return false;
    }
    typed.id = static_cast<std::int32_t>(id);
    typed.type = static_cast<std::int32_t>(type);
    typed.requireVersion = static_cast<std::int32_t>(version);
    // A text field or toggle that is not set in the scene leaves the event's present value.
    if (const engine::InputField* name = inputName.Get()) typed.name = name->text();
    if (const engine::Toggle* android = toggleOpenAndroid.Get()) typed.isOpenAndroid = android->isOn();
    if (const engine::Toggle* ios = toggleOpenIOS.Get()) typed.isOpenIOS = ios->isOn();
    eventCurrent = typed;
    return true;
}

void EventOperator::Verify() {
    if (!ReadForm()) return;
    engine::Handle<EventOperator> self(this);
    // Only the account is sent, yet the whole form must read cleanly first, so a bad start time
    // blocks this press too.
    OperatorService::Instance().VerifyEventOperator(accountName, authToken, true, [self](GameClientCode code) {
        if (EventOperator* tool = self.Get()) OperatorForm::ShowOutcome(tool->textStatus, "Verify", code);
    });
}

// Skips ReadForm, so an unreadable number on the form does not stop a download.
void EventOperator::Get() {
    engine::Handle<EventOperator> self(this);
    // the game's own download, so the game's event list is replaced as well
    EventService::Instance().SyncAllEvent(true, [self](GameClientCode code, const EventService::EventList& list) {
        EventOperator* tool = self.Get();
        if (!tool) return;
        if (code == GameClientCode::SUCCESS) {
            tool->events.clear();
            // The service hands over pointers; the form keeps copies of its own and passes over
            // null entries.
            for (const auto& event : list)
                if (event) tool->events.push_back(*event);
            tool->ShowEvents();
        }
        OperatorForm::ShowOutcome(tool->textStatus, "Get", code);
    });
}

namespace {

// Builds the shared reply handler for Create, Remove and Edit, each of which gets an event list
// back. `what` is kept as a bare pointer, so callers must pass text that outlives the request, as
// a string literal does.
OperatorService::EventsCallback KeepList(engine::Handle<EventOperator> self, const char* what) {
    return [self, what](GameClientCode code, const std::vector<EventDataConfig>& list) {
        EventOperator* tool = self.Get();
        if (!tool) return;
        if (code == GameClientCode::SUCCESS) {
            // The returned list replaces the old one completely; nothing is merged.
            tool->events = list;
            if (engine::Text* text = tool->textEvents.Get()) text->SetText(EventOperator::ListText(tool->events));
        }
        OperatorForm::ShowOutcome(tool->textStatus, what, code);
    };
}

}  // namespace

void EventOperator::Create() {
    if (!ReadForm()) return;
    OperatorService::Instance().CreateEvent(accountName, authToken, true, eventCurrent,
                                            KeepList(engine::Handle<EventOperator>(this), "Create"));
}

// Sends the whole event from the form, as Create and Edit do, rather than just its id.
void EventOperator::Remove() {
    if (!ReadForm()) return;
    OperatorService::Instance().DeleteEvent(accountName, authToken, true, eventCurrent,
                                            KeepList(engine::Handle<EventOperator>(this), "Remove"));
}

void EventOperator::Edit() {
    if (!ReadForm()) return;
    OperatorService::Instance().EditEvent(accountName, authToken, true, eventCurrent,
                                          KeepList(engine::Handle<EventOperator>(this), "Edit"));
}

void EventOperator::ShowEvents() {
    if (engine::Text* text = textEvents.Get()) text->SetText(ListText(events));
}

// Joins the lines without a trailing break. An event with id 7, type 2, name Sale, version 10,
// times 100 to 200 and only Android open gives: #7 type 2 "Sale" v10 100..200 android.
std::string EventOperator::ListText(const std::vector<EventDataConfig>& list) {
    if (list.empty()) return "(no events)";
    std::string text;
    for (const EventDataConfig& e : list) {
        if (!text.empty()) text += "\n";
        text += "#" + std::to_string(e.id) + " type " + std::to_string(e.type) + " \"" + e.name + "\" v" +
                std::to_string(e.requireVersion) + " " + std::to_string(e.startTime) + ".." +
                std::to_string(e.endTime) + (e.isOpenAndroid ? " android" : "") + (e.isOpenIOS ? " ios" : "");
    }
    return text;
}
