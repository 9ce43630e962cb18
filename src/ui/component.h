#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include <QString>

namespace ui {

// A named part of a form or data module. The owner keeps its components in creation order and deletes
// them, last created first.
class Component {
  public:
    explicit Component(Component* owner, const QString& name = {});
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    const QString& name() const { return name_; }
    void setName(const QString& name) { name_ = name; }
    Component* owner() const { return owner_; }
    // Position in the owner's component list (for forms: in the application's creation order).
    int creationIndex() const { return creationIndex_; }
    // The original class name for the classes the program tests by name, else the layer's own name.
    virtual QString className() const { return QStringLiteral("ui::Component"); }
    // "Owner.Name" (just the name without an owner), as the trace writes it.
    QString path() const;

    const std::vector<Component*>& components() const { return components_; }
    Component* findComponent(const QString& name) const;

    // Keeps a non-component object (a dataset, a connection) as a named component of this owner.
    template <class T, class... Args>
    T* hold(const QString& name, Args&&... args);

  protected:
    void setCreationIndex(int i) { creationIndex_ = i; }
    // Deletes the owned components, last created first.
    void destroyComponents();
    friend class Application;

  private:
    void release(Component* c);

    Component* owner_;
    QString name_;
    int creationIndex_ = -1;
    std::vector<Component*> components_;
    bool destroying_ = false;
};

// The wrapper `hold` creates.
template <class T>
class Holder : public Component {
  public:
    template <class... Args>
    Holder(Component* owner, const QString& name, Args&&... args)
        : Component(owner, name), object_(std::make_unique<T>(std::forward<Args>(args)...)) {}
    T* get() const { return object_.get(); }
    QString className() const override { return QStringLiteral("ui::Holder"); }

  private:
    std::unique_ptr<T> object_;
};

template <class T, class... Args>
T* Component::hold(const QString& name, Args&&... args) {
    return (new Holder<T>(this, name, std::forward<Args>(args)...))->get();
}

// A component's object: the component itself when it is a T, or what a Holder<T> keeps.
template <class T>
T* componentAs(Component* c) {
    if (!c) return nullptr;
    if constexpr (std::is_base_of_v<Component, T>) {
        return dynamic_cast<T*>(c);
    } else {
        auto* h = dynamic_cast<Holder<T>*>(c);
        return h ? h->get() : nullptr;
    }
}

// A non-visual container created with the forms (the data module).
class DataModule : public Component {
  public:
    explicit DataModule(const QString& name = {}) : Component(nullptr, name) {}
    QString className() const override { return QStringLiteral("ui::DataModule"); }

    std::function<void(Component*)> onCreate;
    std::function<void(Component*)> onDestroy;
};

}  // namespace ui
