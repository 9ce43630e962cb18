#include "ui/trace.h"

#include "ui/component.h"

namespace ui {
namespace {
Trace* gCurrent = nullptr;
}

Trace::Trace() : previous_(gCurrent) { gCurrent = this; }
Trace::~Trace() { gCurrent = previous_; }

Trace* Trace::current() { return gCurrent; }

void Trace::event(const Component& sender, const char* eventName) {
    if (gCurrent) gCurrent->entries_ << sender.path() + QLatin1Char('.') + QLatin1String(eventName);
}

void Trace::note(const QString& text) {
    if (gCurrent) gCurrent->entries_ << text;
}

}  // namespace ui
