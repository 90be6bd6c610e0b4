// Alerts of the headless dialog manager: logged, and answered from the scripted answers.
#include "dg_state.h"

using namespace vqhost::dg;

// Answers an alert without showing it: the call is journaled, the next scripted answer is taken
// from the queue, and the record goes to the log and then to the observer. Answers are used up in
// the order dg_push_alert_answer added them.
short DGAlert(short kind, const char* title, const char* large_text, const char* small_text,
              const char* button1, const char* button2, const char* button3)
{
    journal("DGAlert", kind, title, large_text, small_text, button1, button2, button3);
    state& s = the_state();
    vqhost::dg_alert_record record;
    record.kind = kind;
    record.title = title != nullptr ? title : "";
    record.large_text = large_text != nullptr ? large_text : "";
    record.small_text = small_text != nullptr ? small_text : "";
    const char* buttons[3] = {button1, button2, button3};
    for (int i = 0; i < 3; ++i)
        record.buttons[i] = buttons[i] != nullptr ? buttons[i] : "";
    // The first button is the default, kept when the queue is empty or the scripted answer names a
    // missing button. With two buttons, a scripted 3 is used up and the alert still answers 1.
    record.answer = 1;
    if (!s.alert_answers.empty())
    {
        record.scripted = true;
        const std::int16_t answer = s.alert_answers.front();
        s.alert_answers.pop_front();
        // Only a button that is there can be pressed.
        if (answer >= 1 && answer <= 3 && buttons[answer - 1] != nullptr)
            record.answer = answer;
    }
    s.alerts.push_back(record);
    if (s.observer != nullptr)
        s.observer->on_alert(s.alerts.back());
    return record.answer;
}

namespace vqhost
{
void dg_push_alert_answer(std::int16_t answer)
{
    the_state().alert_answers.push_back(answer);
}

const std::vector<dg_alert_record>& dg_alert_log()
{
    return the_state().alerts;
}
} // namespace vqhost
