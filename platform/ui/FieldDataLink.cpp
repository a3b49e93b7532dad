/*
 * Connects widgets to a dataset by registering as a listener and turning dataset events into the
 * OnStateChange, OnDataChange, OnUpdateData and OnEvent callbacks. FieldDataLink also caches the
 * bound field and looks it up again whenever the dataset's field generation has moved. Both link
 * classes unregister on destruction and drop their pointer when the dataset goes first.
 */
#include "platform/ui/FieldDataLink.h"

#include "platform/data/ClientDataSet.h"

namespace platform::ui {

FieldDataLink::~FieldDataLink()
{
    if (m_dataSet)
        m_dataSet->RemoveListener(this);
}

void FieldDataLink::SetBinding(ClientDataSet* dataSet, const QString& fieldName)
{
    // Choosing another field of the same dataset keeps the one registration, but the field is
    // still looked up again and both callbacks run.
    if (m_dataSet != dataSet) {
        if (m_dataSet)
            m_dataSet->RemoveListener(this);
        m_dataSet = dataSet;
        if (m_dataSet)
            m_dataSet->AddListener(this);
    }
    m_fieldName = fieldName;
    Resolve();
    if (OnStateChange)
        OnStateChange();
    if (OnDataChange)
        OnDataChange();
}

void FieldDataLink::Resolve() const
{
    m_field = (m_dataSet && m_dataSet->Active() && !m_fieldName.isEmpty()) ? m_dataSet->FindField(m_fieldName)
                                                                          : nullptr;
    // Stored even when no field was found: a name missing at generation 5 stays nullptr without
    // another search until the generation changes or an event resolves it.
    m_fieldsGeneration = m_dataSet ? m_dataSet->FieldsGeneration() : 0;
}

Field* FieldDataLink::GetField() const
{
    if (m_dataSet && m_dataSet->FieldsGeneration() != m_fieldsGeneration)
        Resolve();
    return m_field;
}

bool FieldDataLink::CanModify() const
{
    const Field* field = GetField();
    if (!m_dataSet || !field || !m_dataSet->Active() || m_dataSet->ReadOnly())
        return false;
    const DataSetState s = m_dataSet->State();
    // Browse state counts as modifiable because Edit() can move the dataset on from there; a
    // dataset in a state other than these three is refused.
    if (s != dsBrowse && s != dsEdit && s != dsInsert)
        return false;
    return !field->ReadOnly() && field->Kind() == fkData;
}

bool FieldDataLink::Editing() const
{
    return m_dataSet && (m_dataSet->State() == dsEdit || m_dataSet->State() == dsInsert);
}

void FieldDataLink::Edit()
{
    if (m_dataSet && !Editing())
        m_dataSet->Edit();
}

void FieldDataLink::DataSetEvent(ClientDataSet& dataSet, DataEvent event, int info)
{
    switch (event) {
    case DataEvent::Destroyed:
        // Both pointers are cleared before the callbacks, which therefore see an unbound link, and
        // the destructor will not call RemoveListener on a dead dataset. The field name is kept.
        m_dataSet = nullptr;
        m_field = nullptr;
        if (OnStateChange)
            OnStateChange();
        if (OnDataChange)
            OnDataChange();
        return;
    case DataEvent::ActiveChanged:
    case DataEvent::LayoutChanged:
        Resolve();
        if (OnStateChange)
            OnStateChange();
        if (OnDataChange)
            OnDataChange();
        return;
    case DataEvent::StateChanged:
        if (OnStateChange)
            OnStateChange();
        if (OnDataChange)
            OnDataChange();
        return;
    case DataEvent::FieldChanged:
        // Calculated and lookup fields depend on the other fields.
        if (const Field* field = GetField(); field && (info == field->Index() || field->Kind() != fkData) && OnDataChange)
            OnDataChange();
        return;
    case DataEvent::UpdateRecord:
        if (OnUpdateData)
            OnUpdateData();
        return;
    case DataEvent::DataSetChanged:
        // Stands for every change made while controls were disabled, an
        // open or close among them: the field is looked up again.
        Resolve();
        if (OnStateChange)
            OnStateChange();
        if (OnDataChange)
            OnDataChange();
        return;
    // These events change the row or its values, not the field or its writability, so only the
    // value is reloaded.
    case DataEvent::Scrolled:
    case DataEvent::RecordChanged:
    case DataEvent::RowInserted:
    case DataEvent::RowDeleted:
        if (OnDataChange)
            OnDataChange();
        return;
    }
    (void)dataSet;
}

DataSetLink::~DataSetLink()
{
    if (m_dataSet)
        m_dataSet->RemoveListener(this);
}

void DataSetLink::SetDataSet(ClientDataSet* dataSet)
{
    if (m_dataSet == dataSet)
        return;
    if (m_dataSet)
        m_dataSet->RemoveListener(this);
    m_dataSet = dataSet;
    if (m_dataSet)
        m_dataSet->AddListener(this);
}

void DataSetLink::DataSetEvent(ClientDataSet&, DataEvent event, int)
{
    // Forgotten before OnEvent runs, so a callback asking for DataSet() cannot reach the dying
    // object.
    if (event == DataEvent::Destroyed)
        m_dataSet = nullptr;
    if (OnEvent)
        OnEvent(event);
}

} // namespace platform::ui
