#pragma once
// The client's store of named, read-mostly datasets that every module
// shares: one client dataset per row of the server's initial data (named
// "CDS_" + its DocTag) and the option datasets built from the packets kept
// in CDS_SysInitInfo. The shell keeps one instance for the whole process;
// plug-ins use it by reference, so the virtual operations keep their order.
//
// Run-time datasets and data sources carry the tag 100 and are dropped by
// Reset; objects added with the tag 0 (design-time ones) survive it.

#include "platform/data/ClientDataSet.h"

#include <QList>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

namespace platform {
class AppServer;
}

// A named link to one dataset of the list data.
class TQXDataSource {
public:
    TQXDataSource(const QString& name, platform::ClientDataSet* dataSet, int tag)
        : m_name(name), m_dataSet(dataSet), m_tag(tag)
    {
    }
    const QString& Name() const { return m_name; }
    platform::ClientDataSet* DataSet() const { return m_dataSet; }
    int Tag() const { return m_tag; }

private:
    QString m_name;
    platform::ClientDataSet* m_dataSet;
    int m_tag;
};

class TQXListData {
public:
    static constexpr int RunTimeTag = 100;

    TQXListData();
    virtual ~TQXListData();
    TQXListData(const TQXListData&) = delete;
    TQXListData& operator=(const TQXListData&) = delete;

    // The first data source / dataset of that name, ignoring case; throws
    // "DataSource not find: " / "ClientDataSet not find: " + name.
    virtual TQXDataSource& DataSourceByName(const QString& name);
    virtual platform::ClientDataSet& DataSetByName(const QString& name);

    // A dataset "CDS_" + name on the provider, with the data source name;
    // nothing when a data source of that name exists. Opened when a
    // connection is set; on failure nothing is added and the error goes on.
    void AddListDataSet(const QString& name, const QString& provider);
    // A dataset "CDS_" + name holding the packet stored as text in the
    // field name of CDS_SysInitInfo; nothing when that text is empty.
    void AddOptionDataSet(const QString& name);
    // The six option datasets, once per session.
    void LoadOptionDataSets();
    // The lists of a new log-in: (name, provider) of every initial-data row.
    // A run-time list already known stays the same object and is reopened on
    // the connection through its provider, so what holds it reads the new
    // session's rows; an unknown one is added as AddListDataSet does; a
    // run-time dataset the new session does not name is set aside (as
    // SetAsideSessionLists does); design-time
    // (tag 0) datasets are left as they are. Then the
    // option datasets are read again from the new CDS_SysInitInfo (kept
    // objects take the new packet, one whose packet is now empty is set
    // aside). An error goes on; the caller sets the lists aside.
    void OpenSessionLists(const QList<std::pair<QString, QString>>& lists);
    // Adds a dataset the caller made (tag 0 survives Reset); the list data owns it.
    void AddDataSet(std::unique_ptr<platform::ClientDataSet> dataSet, const QString& sourceName, int tag);

    // Frees every tag-100 dataset and data source, set-aside ones too; the
    // connection is kept. For the end of a session, when no form is left.
    void Reset();
    // After a failed log-in: every tag-100 dataset is closed (no row of an
    // earlier session stays readable) and set aside with its data source:
    // neither is found by name any more, but both stay alive, so a form
    // that still holds one reads an empty dataset, never a freed one. The
    // next log-in that names a set-aside list takes the same objects back
    // and reopens them; Reset frees them.
    void SetAsideSessionLists();
    // Gives the connection to every listed dataset; open datasets stay open.
    void SetConnection(platform::AppServer* connection);
    platform::AppServer* Connection() const { return m_connection; }

    // The dataset of that name (CDS_...), null when there is none.
    platform::ClientDataSet* FindDataSet(const QString& name) const;
    int DataSetCount() const { return int(m_entries.size()); }
    platform::ClientDataSet& DataSets(int index) const { return *m_entries[size_t(index)].dataSet; }
    TQXDataSource& DataSources(int index) const { return *m_entries[size_t(index)].source; }

    static constexpr const char* OptionNames[] = {"ComOption", "FinOption", "PurOption",
                                                  "SalOption", "InvOption", "MftOption"};

private:
    struct Entry {
        std::unique_ptr<platform::ClientDataSet> dataSet;
        std::unique_ptr<TQXDataSource> source;
    };
    TQXDataSource* FindSource(const QString& name) const;
    // Moves the set-aside entry of that data source name back among the
    // listed ones; null when none was set aside.
    TQXDataSource* TakeBack(const QString& name);
    // Closes the entry and moves it aside; the entry after it in the list.
    std::vector<Entry>::iterator SetAside(std::vector<Entry>::iterator entry);

    std::vector<Entry> m_entries;
    std::vector<Entry> m_aside;   // closed, not found by name, still owned
    platform::AppServer* m_connection = nullptr;
};
