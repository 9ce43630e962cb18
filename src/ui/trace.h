#pragma once

#include <QString>
#include <QStringList>

namespace ui {

class Component;

// Records the events the layer dispatches as "Owner.Control.onEvent", in order. Only events that have a
// handler are recorded. One trace is installed at a time (the harness installs one).
class Trace {
  public:
    Trace();
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    static Trace* current();
    static void event(const Component& sender, const char* eventName);
    // A free entry, for test handlers that add what they saw ("active=TabSheet1").
    static void note(const QString& text);

    const QStringList& entries() const { return entries_; }
    void clear() { entries_.clear(); }
    // The entries joined with ", ".
    QString joined() const { return entries_.join(QStringLiteral(", ")); }

  private:
    QStringList entries_;
    Trace* previous_;
};

// Runs an event handler: records it, then calls a copy (a handler may replace itself).
template <class F, class... Args>
void raise(const Component& sender, const char* eventName, const F& handler, Args&&... args) {
    if (!handler) return;
    Trace::event(sender, eventName);
    F copy = handler;
    copy(std::forward<Args>(args)...);
}

}  // namespace ui
