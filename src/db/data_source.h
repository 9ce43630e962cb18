#pragma once

#include <functional>
#include <vector>

namespace db {

class Dataset;
class DataLink;
class Field;

// Connects one dataset to any number of data links (grids, data-bound edits).
class DataSource {
  public:
    explicit DataSource(Dataset* ds = nullptr);
    ~DataSource();
    DataSource(const DataSource&) = delete;
    DataSource& operator=(const DataSource&) = delete;

    Dataset* dataset() const { return ds_; }
    void setDataset(Dataset* ds);
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool autoEdit() const { return autoEdit_; }
    void setAutoEdit(bool on) { autoEdit_ = on; }
    // What a control does before writing a field: edit() when autoEdit and browsing. False when the
    // dataset cannot take a write.
    bool edit();
    const std::vector<DataLink*>& links() const { return links_; }

  private:
    friend class DataLink;
    friend class Dataset;
    Dataset* ds_ = nullptr;
    bool enabled_ = true;
    bool autoEdit_ = true;
    std::vector<DataLink*> links_;
};

// A control's connection to a data source. The notices arrive synchronously, inside the dataset call that
// causes them, and not while the dataset's controls are disabled.
class DataLink {
  public:
    DataLink() = default;
    virtual ~DataLink();
    DataLink(const DataLink&) = delete;
    DataLink& operator=(const DataLink&) = delete;

    DataSource* dataSource() const { return source_; }
    void setDataSource(DataSource* src);
    Dataset* dataset() const;
    bool active() const;

    std::function<void(DataLink&)> onActiveChanged;          // opened or closed
    std::function<void(DataLink&)> onDataSetChanged;         // opened, reopened, rows changed, final enable
    std::function<void(DataLink&)> onScrolled;               // cursor moved
    std::function<void(DataLink&, Field*)> onRecordChanged;  // a field of the current row written
    std::function<void(DataLink&)> onEditingChanged;         // state browse/edit/insert changed
    // The current row posted, the other rows as they were; without a handler, onDataSetChanged runs.
    std::function<void(DataLink&)> onRowPosted;
    std::function<void(DataLink&)> onUpdateData;  // store pending editor text now (before post and moves)

  private:
    friend class DataSource;
    DataSource* source_ = nullptr;
};

}  // namespace db
