#include "ui/component.h"

#include <algorithm>

namespace ui {

Component::Component(Component* owner, const QString& name) : owner_(owner), name_(name) {
    if (owner_) {
        creationIndex_ = int(owner_->components_.size());
        owner_->components_.push_back(this);
    }
}

Component::~Component() {
    destroyComponents();
    if (owner_) owner_->release(this);
}

void Component::destroyComponents() {
    destroying_ = true;
    // Last created first, so a control's children go before it.
    while (!components_.empty()) {
        Component* c = components_.back();
        components_.pop_back();
        c->owner_ = nullptr;
        delete c;
    }
    destroying_ = false;
}

void Component::release(Component* c) {
    if (destroying_) return;
    auto it = std::find(components_.begin(), components_.end(), c);
    if (it != components_.end()) components_.erase(it);
}

QString Component::path() const {
    if (owner_) return owner_->name() + QLatin1Char('.') + name_;
    return name_;
}

Component* Component::findComponent(const QString& name) const {
    for (Component* c : components_)
        if (c->name().compare(name, Qt::CaseInsensitive) == 0) return c;
    return nullptr;
}

}  // namespace ui
