/*
 * Owns pairs of a dataset and its named data source in two lists: the listed ones, which lookups
 * by name scan, and the ones set aside. Entries move between the lists as whole pairs of unique
 * pointers, so the address a form holds stays valid until Reset frees the pair. A log-in runs
 * through OpenSessionLists, which needs CDS_SysInitInfo to be listed once the lists are open,
 * because the option packets are read from its fields. Tag 100 marks what a session may reopen,
 * set aside or free.
 */
#include "client/QXListDataDM.h"

#include "platform/core/Errors.h"

#include <algorithm>

using platform::ClientDataSet;

TQXListData::TQXListData() = default;

TQXListData::~TQXListData() = default;

// Names are not checked for duplicates when an entry is added, so the earliest entry in list order
// wins.
TQXDataSource* TQXListData::FindSource(const QString& name) const
{
    for (const Entry& e : m_entries)
        if (e.source->Name().compare(name, Qt::CaseInsensitive) == 0)
            return e.source.get();
    return nullptr;
}

TQXDataSource& TQXListData::DataSourceByName(const QString& name)
{
    if (TQXDataSource* source = FindSource(name))
        return *source;
    throw platform::DataError(QStringLiteral("DataSource not find: ") + name);
}

ClientDataSet* TQXListData::FindDataSet(const QString& name) const
{
    for (const Entry& e : m_entries)
        if (e.dataSet->Name().compare(name, Qt::CaseInsensitive) == 0)
            return e.dataSet.get();
    return nullptr;
}

ClientDataSet& TQXListData::DataSetByName(const QString& name)
{
    if (ClientDataSet* dataSet = FindDataSet(name))
        return *dataSet;
    throw platform::DataError(QStringLiteral("ClientDataSet not find: ") + name);
}

// The entry is appended at the end of the listed ones. The error paths of AddListDataSet and
// AddOptionDataSet rely on that when they set aside m_entries.end() - 1.
TQXDataSource* TQXListData::TakeBack(const QString& name)
{
    const auto it = std::find_if(m_aside.begin(), m_aside.end(),
                                 [&](const Entry& e) { return e.source->Name().compare(name, Qt::CaseInsensitive) == 0; });
    if (it == m_aside.end())
        return nullptr;
    m_entries.push_back(std::move(*it));
    // The moved-from slot holds null pointers, and the next search of m_aside would read its
    // source name, so it has to go at once.
    m_aside.erase(it);
    return m_entries.back().source.get();
}

// Erasing invalidates the iterator passed in, so a loop must go on from the returned one instead
// of incrementing its own. The server link is cleared because SetConnection reaches listed entries
// only and would leave an old pointer here.
std::vector<TQXListData::Entry>::iterator TQXListData::SetAside(std::vector<Entry>::iterator entry)
{
    entry->dataSet->Close();
    entry->dataSet->SetRemoteServer(nullptr);
    m_aside.push_back(std::move(*entry));
    return m_entries.erase(entry);
}

void TQXListData::SetAsideSessionLists()
{
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->dataSet->Tag() == RunTimeTag)
            it = SetAside(it);
        else
            ++it;
    }
}

void TQXListData::AddListDataSet(const QString& name, const QString& provider)
{
    if (FindSource(name))
        return;
    if (TQXDataSource* kept = TakeBack(name)) {
        // The object a form may still hold from an earlier session; when
        // it cannot be read it is set aside again, closed.
        ClientDataSet& dataSet = *kept->DataSet();
        dataSet.SetProviderName(provider);
        dataSet.SetRemoteServer(m_connection);
        // Without a connection the entry stays listed but unopened.
        if (!m_connection)
            return;
        try {
            dataSet.Open();
        } catch (...) {
            SetAside(m_entries.end() - 1);
            throw;
        }
        return;
    }
    auto dataSet = std::make_unique<ClientDataSet>(QStringLiteral("CDS_") + name);
    dataSet->SetTag(RunTimeTag);
    dataSet->SetProviderName(provider);
    dataSet->SetRemoteServer(m_connection);
    if (dataSet->RemoteServer())
        dataSet->Open();   // an error frees the new dataset on the way out
    // Listed only after a successful open, so a failed read leaves the list unchanged.
    AddDataSet(std::move(dataSet), name, RunTimeTag);
}

void TQXListData::AddOptionDataSet(const QString& name)
{
    ClientDataSet& init = DataSetByName(QStringLiteral("CDS_SysInitInfo"));
    const QString packet = init.FieldByName(name).AsString();
    // Tested before TakeBack, so an empty packet leaves a set-aside dataset where it is.
    if (packet.isEmpty())
        return;
    if (TQXDataSource* kept = TakeBack(name)) {
        try {
            kept->DataSet()->SetXMLData(packet);
        } catch (...) {
            SetAside(m_entries.end() - 1);
            throw;
        }
        return;
    }
    auto dataSet = std::make_unique<ClientDataSet>(QStringLiteral("CDS_") + name);
    dataSet->SetTag(RunTimeTag);
    dataSet->SetXMLData(packet);
    AddDataSet(std::move(dataSet), name, RunTimeTag);
}

void TQXListData::LoadOptionDataSets()
{
    if (FindSource(QStringLiteral("ComOption")))
        return;
    for (const char* name : OptionNames)
        AddOptionDataSet(QLatin1String(name));
}

void TQXListData::OpenSessionLists(const QList<std::pair<QString, QString>>& lists)
{
    // The option datasets come from the new CDS_SysInitInfo, read below.
    const auto named = [&](const QString& source) {
        for (const auto& [name, provider] : lists)
            if (name.compare(source, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    // Option datasets are exempt here, because their own packet decides about them further down.
    // With run-time A, B and ComOption listed and a log-in naming A and C, B is set aside, A
    // reopened, C added, and ComOption waits for the option loop.
    const auto unnamed = [&](const Entry& e) {
        if (e.dataSet->Tag() != RunTimeTag)
            return false;
        for (const char* option : OptionNames)
            if (e.source->Name().compare(QLatin1String(option), Qt::CaseInsensitive) == 0)
                return false;
        return !named(e.source->Name());
    };
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (unnamed(*it))
            it = SetAside(it);
        else
            ++it;
    }
    for (const auto& [name, provider] : lists) {
        TQXDataSource* source = FindSource(name);
        if (!source) {
            AddListDataSet(name, provider);
            continue;
        }
        // A design-time dataset stays as its maker left it; without a
        // connection there is no session to read from: the rows stay.
        if (source->Tag() != RunTimeTag)
            continue;
        ClientDataSet& dataSet = *source->DataSet();
        dataSet.SetProviderName(provider);
        if (!m_connection)
            continue;
        // Closed first so that the open below fetches the rows of the new session.
        dataSet.Close();
        dataSet.SetRemoteServer(m_connection);
        dataSet.Open();
    }

    // Looked up only now, since the loops above may have added or reopened it. The reference
    // survives later additions because the dataset lives on the heap, outside the vector.
    ClientDataSet& init = DataSetByName(QStringLiteral("CDS_SysInitInfo"));
    for (const char* option : OptionNames) {
        const QString name = QLatin1String(option);
        TQXDataSource* source = FindSource(name);
        if (!source) {
            AddOptionDataSet(name);
            continue;
        }
        if (source->Tag() != RunTimeTag)
            continue;
        const QString packet = init.FieldByName(name).AsString();
        if (!packet.isEmpty()) {
            source->DataSet()->SetXMLData(packet);
            continue;
        }
        // FindSource gives no iterator, so the entry is found again by the address of its dataset.
        ClientDataSet* dropped = source->DataSet();
        SetAside(std::find_if(m_entries.begin(), m_entries.end(),
                              [dropped](const Entry& e) { return e.dataSet.get() == dropped; }));
    }
}

void TQXListData::AddDataSet(std::unique_ptr<ClientDataSet> dataSet, const QString& sourceName, int tag)
{
    dataSet->SetTag(tag);
    Entry entry;
    // The source must take the raw pointer before the next line moves the dataset away, or it
    // would link to null.
    entry.source = std::make_unique<TQXDataSource>(sourceName, dataSet.get(), tag);
    entry.dataSet = std::move(dataSet);
    m_entries.push_back(std::move(entry));
}

void TQXListData::Reset()
{
    std::erase_if(m_entries, [](const Entry& e) { return e.dataSet->Tag() == RunTimeTag; });
    m_aside.clear();
}

void TQXListData::SetConnection(platform::AppServer* connection)
{
    // Entries set aside are not touched here; AddListDataSet gives them the current connection
    // when it takes them back.
    if (connection == m_connection)
        return;
    m_connection = connection;
    for (Entry& e : m_entries)
        e.dataSet->SetRemoteServer(connection);
}
