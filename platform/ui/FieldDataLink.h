#pragma once
// Binds one editor to one field of a client dataset: tells the editor when
// the value to show changed (scrolling, edits, state changes, reopening) and
// when the dataset is about to post (the editor writes its pending text),
// and puts the dataset in edit state when the user starts changing the value.

#include "platform/data/DataSetListener.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace platform {
class ClientDataSet;
class Field;
} // namespace platform

namespace platform::ui {

class FieldDataLink : private DataSetListener {
public:
    FieldDataLink() = default;
    ~FieldDataLink() override;
    FieldDataLink(const FieldDataLink&) = delete;
    FieldDataLink& operator=(const FieldDataLink&) = delete;

    ClientDataSet* DataSet() const { return m_dataSet; }
    const QString& FieldName() const { return m_fieldName; }
    void SetBinding(ClientDataSet* dataSet, const QString& fieldName);
    bool IsBound() const { return m_dataSet != nullptr && !m_fieldName.isEmpty(); }
    // The bound field of the open dataset; nullptr when closed or missing.
    // Found again when the dataset's fields were rebuilt meanwhile (a
    // reopening while its controls were disabled sends no event).
    Field* GetField() const;

    // The dataset is open and the field may be written (dataset and field
    // not read-only, a data field).
    bool CanModify() const;
    // The dataset is in edit or insert state.
    bool Editing() const;
    // Puts the dataset in edit state (Edit) unless it already is; throws
    // what Edit throws.
    void Edit();

    // The value to show changed: reload from the field.
    std::function<void()> OnDataChange;
    // Writability may have changed (state, opening, closing).
    std::function<void()> OnStateChange;
    // The dataset is about to post: write the pending value into the field.
    // An exception stops the post.
    std::function<void()> OnUpdateData;

private:
    void DataSetEvent(ClientDataSet& dataSet, DataEvent event, int info) override;
    void Resolve() const;

    ClientDataSet* m_dataSet = nullptr;
    QString m_fieldName;
    mutable Field* m_field = nullptr;
    mutable std::uint64_t m_fieldsGeneration = 0;
};

// Watches a whole dataset that a widget reads without binding to a field
// (the list of a lookup): forgets it when it is destroyed and tells of
// every change.
class DataSetLink : private DataSetListener {
public:
    DataSetLink() = default;
    ~DataSetLink() override;
    DataSetLink(const DataSetLink&) = delete;
    DataSetLink& operator=(const DataSetLink&) = delete;

    ClientDataSet* DataSet() const { return m_dataSet; }
    void SetDataSet(ClientDataSet* dataSet);

    // Called after every event; after Destroyed, DataSet() is nullptr.
    std::function<void(DataEvent event)> OnEvent;

private:
    void DataSetEvent(ClientDataSet& dataSet, DataEvent event, int info) override;

    ClientDataSet* m_dataSet = nullptr;
};

} // namespace platform::ui
