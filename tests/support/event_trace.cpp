#include "support/event_trace.h"

namespace testsupport {

EventTrace::EventTrace(db::Dataset& ds) {
    auto hook = [this](db::Dataset::Event& e, const char* name) {
        db::Dataset::Event previous = e;
        e = [this, name, previous](db::Dataset& d) {
            names_ << QString::fromLatin1(name);
            if (previous) previous(d);
        };
    };
    hook(ds.beforeOpen, "beforeOpen");
    hook(ds.afterOpen, "afterOpen");
    hook(ds.beforeClose, "beforeClose");
    hook(ds.afterClose, "afterClose");
    hook(ds.beforeScroll, "beforeScroll");
    hook(ds.afterScroll, "afterScroll");
    hook(ds.beforeInsert, "beforeInsert");
    hook(ds.afterInsert, "afterInsert");
    hook(ds.onNewRecord, "onNewRecord");
    hook(ds.beforeEdit, "beforeEdit");
    hook(ds.afterEdit, "afterEdit");
    hook(ds.beforePost, "beforePost");
    hook(ds.afterPost, "afterPost");
    hook(ds.beforeCancel, "beforeCancel");
    hook(ds.afterCancel, "afterCancel");
    hook(ds.beforeDelete, "beforeDelete");
    hook(ds.afterDelete, "afterDelete");
}

}  // namespace testsupport
