#include "db/data_source.h"

#include <algorithm>

#include "db/dataset.h"

namespace db {

DataSource::DataSource(Dataset* ds) { setDataset(ds); }

DataSource::~DataSource() {
    setDataset(nullptr);
    for (DataLink* l : links_) l->source_ = nullptr;
}

void DataSource::setDataset(Dataset* ds) {
    if (ds == ds_) return;
    if (ds_) std::erase(ds_->sources_, this);
    ds_ = ds;
    if (ds_) ds_->sources_.push_back(this);
    const std::vector<DataLink*> links = links_;
    for (DataLink* l : links)
        if (l->onActiveChanged) l->onActiveChanged(*l);
}

void DataSource::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    const std::vector<DataLink*> links = links_;
    for (DataLink* l : links)
        if (l->onActiveChanged) l->onActiveChanged(*l);
}

bool DataSource::edit() {
    if (!ds_ || !ds_->active()) return false;
    DatasetState s = ds_->state();
    if (s == DatasetState::Edit || s == DatasetState::Insert) return true;
    if (!autoEdit_ || !ds_->canModify()) return false;
    ds_->edit();
    return ds_->state() == DatasetState::Edit || ds_->state() == DatasetState::Insert;
}

DataLink::~DataLink() {
    // Silent: the owner's handlers may already be gone.
    if (source_) std::erase(source_->links_, this);
}

void DataLink::setDataSource(DataSource* src) {
    if (src == source_) return;
    if (source_) std::erase(source_->links_, this);
    source_ = src;
    if (source_) source_->links_.push_back(this);
    if (onActiveChanged) onActiveChanged(*this);
}

Dataset* DataLink::dataset() const { return source_ ? source_->dataset() : nullptr; }

bool DataLink::active() const {
    Dataset* ds = dataset();
    return ds && source_->enabled() && ds->active();
}

}  // namespace db
