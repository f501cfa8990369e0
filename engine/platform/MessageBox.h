#pragma once

#include <functional>
#include <string>

namespace engine {

class EventStream;

// Shows a message to the player. Reported as a "messageBox" event; a front end with a window
// may install a presenter that shows a real dialog.
class MessageBox {
public:
    using Presenter = std::function<void(const std::string& text, const std::string& title)>;

    explicit MessageBox(EventStream& events) : events_(events) {}
    void setPresenter(Presenter p) { presenter_ = std::move(p); }
    void show(const std::string& text, const std::string& title);

private:
    EventStream& events_;
    Presenter presenter_;
};

} // namespace engine
