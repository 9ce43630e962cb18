#pragma once

#include "db/dataset.h"

namespace db {

// Calls fn(slot, name) for every event of a dataset, by its name ("beforeOpen", "afterScroll", ...): the one
// list the event traces of the tests hook.
template <class F>
void forEachEvent(Dataset& ds, F&& fn) {
    fn(ds.beforeOpen, "beforeOpen");
    fn(ds.afterOpen, "afterOpen");
    fn(ds.beforeClose, "beforeClose");
    fn(ds.afterClose, "afterClose");
    fn(ds.beforeScroll, "beforeScroll");
    fn(ds.afterScroll, "afterScroll");
    fn(ds.beforeInsert, "beforeInsert");
    fn(ds.afterInsert, "afterInsert");
    fn(ds.onNewRecord, "onNewRecord");
    fn(ds.beforeEdit, "beforeEdit");
    fn(ds.afterEdit, "afterEdit");
    fn(ds.beforePost, "beforePost");
    fn(ds.afterPost, "afterPost");
    fn(ds.beforeCancel, "beforeCancel");
    fn(ds.afterCancel, "afterCancel");
    fn(ds.beforeDelete, "beforeDelete");
    fn(ds.afterDelete, "afterDelete");
}

}  // namespace db
