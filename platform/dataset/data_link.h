// TDataSource and TDataLink: how controls and detail data sets follow a
// data set. A data source names one data set; any number of data links
// attach to a source and hear, through their virtual notifications, when
// the data set opens or closes (ActiveChanged), changes state
// (EditingChanged), changes or scrolls its records (DataSetChanged,
// DataSetScrolled, RecordChanged), and when it wants pending edits written
// back (UpdateData, CheckBrowseMode). A link sees a window of BufferCount
// records of the data set's ring, with its own ActiveRecord in it.
//
// Links, sources and data sets detach from each other when any of them is
// destroyed; none owns another. One thread.
#pragma once

#include "platform/base/component.h"
#include "platform/dataset/dataset_types.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

class TDataSet;
class TDataLink;
class TDataSource;
class TField;

using TDataChangeEvent = std::function<void(TDataSource& sender, TField* field)>;
using TDataSourceNotifyEvent = std::function<void(TDataSource& sender)>;

class TDataSource : public TComponent {
public:
    explicit TDataSource(TComponent* owner = nullptr);
    ~TDataSource() override;

    TDataSet* DataSet() const { return dataSet_; }
    // Raises EDatabaseError "Circular datalinks are not allowed" when the
    // data set is linked back to this source (a master loop).
    void SetDataSet(TDataSet* dataSet);
    // A disabled source shows its links an inactive data set.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Whether links may put the data set into edit mode (Edit).
    bool AutoEdit() const { return autoEdit_; }
    void SetAutoEdit(bool value) { autoEdit_ = value; }
    // The data set's state as the links see it (dsInactive when disabled or
    // without a data set).
    TDataSetState State() const { return state_; }
    // Puts a browsing data set into edit mode when AutoEdit is set.
    void Edit();
    bool IsLinkedTo(const TDataSet* dataSet) const;
    const std::vector<TDataLink*>& DataLinks() const { return links_; }

    TDataChangeEvent OnDataChange;
    TDataSourceNotifyEvent OnStateChange;
    TDataSourceNotifyEvent OnUpdateData;

private:
    friend class TDataSet;
    friend class TDataLink;

    void DataEvent(TDataEvent event, intptr_t info);
    void NotifyDataLinks(TDataEvent event, intptr_t info);
    void UpdateState();
    void AddDataLink(TDataLink& link);
    void RemoveDataLink(TDataLink& link);

    TDataSet* dataSet_ = nullptr;
    bool enabled_ = true;
    bool autoEdit_ = true;
    TDataSetState state_ = dsInactive;
    std::vector<TDataLink*> links_;
};

class TDataLink {
public:
    TDataLink() = default;
    virtual ~TDataLink();
    TDataLink(const TDataLink&) = delete;
    TDataLink& operator=(const TDataLink&) = delete;

    TDataSource* DataSource() const { return dataSource_; }
    void SetDataSource(TDataSource* source);
    TDataSet* DataSet() const;
    // The source's data set is open (and the source enabled).
    bool Active() const { return active_; }
    // The data set is in edit, insert or key mode and the link is not
    // read-only.
    bool Editing() const { return editing_; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value);

    // Records the link wants to see at once (at least 1); the data set
    // keeps as many buffers as its hungriest link.
    int BufferCount() const { return bufferCount_; }
    void SetBufferCount(int value);
    // The link's active row within its window, and the rows it holds.
    int ActiveRecord() const;
    // Makes the data set read another row of the window (for drawing);
    // put it back afterwards.
    void SetActiveRecord(int value);
    int RecordCount() const;

    // Puts the data set into edit mode through the source (AutoEdit);
    // answers Editing.
    bool Edit();
    // Writes pending control edits (UpdateData) unless already doing so.
    void UpdateRecord();

protected:
    virtual void ActiveChanged() {}
    virtual void CheckBrowseMode() {}
    // Base: RecordChanged(nullptr).
    virtual void DataSetChanged();
    // Base: DataSetChanged().
    virtual void DataSetScrolled(int distance);
    virtual void EditingChanged() {}
    virtual void FocusControl(TField* field) { (void)field; }
    // Base: DataSetChanged().
    virtual void LayoutChanged();
    virtual void RecordChanged(TField* field) { (void)field; }
    virtual void UpdateData() {}

private:
    friend class TDataSource;
    friend class TDataSet;

    void DataEvent(TDataEvent event, intptr_t info);
    void UpdateState();
    void SetActive(bool value);
    void SetEditing(bool value);
    // Keeps the data set's active record inside the window.
    void UpdateRange();

    TDataSource* dataSource_ = nullptr;
    bool active_ = false;
    bool editing_ = false;
    bool readOnly_ = false;
    bool updating_ = false;
    int bufferCount_ = 1;
    // Ring index of the window's first row.
    int firstRecord_ = 0;
};

} // namespace platform
