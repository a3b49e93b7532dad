#pragma once
// How the grids of module forms look: which columns a grid shows, in which
// order, with which widths, captions, formats and flags, per form object
// and show number. Layouts live in a local SQLite file per language,
// <data folder>/env/verize_<language>.db (copied on first use from the
// template sysdata/verize_<language>.db beside the program, the one the
// server's environment databases start from), in the tables TViewObject,
// TViewObjectCol and TViewShow; a file copied from an older template is
// brought up to date when opened (SumCase added, 40-character ObjNO keys
// widened). The column catalogue of each data object
// (a provider's columns with their default settings) lives on the server
// and is read through ENV_EnvDataObject and written with UpdatesDataObject.
//
// Failures of the local database, the providers and the server reach the
// caller unchanged.

#include "platform/core/Variant.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/FieldType.h"

#include <QString>
#include <functional>
#include <memory>

namespace platform {
namespace remote {
class ServerConnection;
}
namespace sql {
class Connection;
class GatewayQuery;
class SqlRewriter;
} // namespace sql
namespace ui {
class GridView;
}
} // namespace platform

class TQXDataSetProvider;
class TQXLocalAppServer;

class TGUIData {
public:
    // Reads a session value (the shell's GetVar) for the format tags.
    using VarReader = std::function<platform::Variant(const QString&)>;

    explicit TGUIData(VarReader getVar);
    ~TGUIData();
    TGUIData(const TGUIData&) = delete;
    TGUIData& operator=(const TGUIData&) = delete;

    void SetConnection(platform::remote::ServerConnection* connection);
    // A language that is no plain name (letters, digits, "_", at most 16)
    // is taken as "CH". The file is opened on first use.
    void SetLanguage(const QString& language);
    const QString& Language() const { return m_language; }
    // The layout database of the current language.
    QString DatabasePath() const;
    // The client key's LocalAppData, else InstallPath, else the program's
    // folder (installed: $XDG_DATA_HOME/tally/client).
    static QString DataFolder();

    QString GetDataObjectPacket(const QString& dataObject);
    QString GetViewObjectPacket(const QString& objNo);
    QString GetViewShowPacket(const QString& objNo);
    QString GetViewColumnsPacket(const QString& objNo, const QString& showNo);

    void RestoreGridLayout(const QString& objNo, const QString& showNo, const QString& catalogueShowNo,
                           platform::ui::GridView* view, bool useCatalogue, bool reserved);
    void SaveGridLayout(const QString& objNo, const QString& showNo, const QString& catalogueShowNo,
                        const QString& dataObject, platform::ui::GridView* view, bool addColumns,
                        bool syncCatalogue);
    void SaveGridColumns(const QString& objNo, const QString& showNo, const QString& packet, bool replace);
    void BuildDataObject(const QString& dataObject, const QString& sourceDataObject);

    // "S", "I", "F", "M", "D" or "O".
    static QString DataTypeLetter(platform::FieldType type);
    QString FormatOfTag(const QString& tag);
    int DigitsOfTag(const QString& tag);

private:
    struct LocalTable;

    void OpenDatabase();
    void UpgradeDatabase();
    LocalTable& Table(int which);
    void OpenView(int which, const QString& key, const QString& commandText);
    void OpenColumns(const QString& objNo, const QString& showNo);
    void OpenDataObject(const QString& dataObject);
    // Appends the catalogue rows of a data object built from its provider's
    // fields (with the values of a view's columns); false when it has rows.
    bool BuildCatalogueRows(const QString& dataObject, platform::ui::GridView* view);
    void SendCatalogue();
    void CreateDataObject(const QString& dataObject, platform::ui::GridView* view);
    void CopyDataObject(const QString& target, const QString& source);
    void ApplyColumns(platform::ClientDataSet& rows, platform::ui::GridView* view, bool addMissing);
    void EnsureViewObject(const QString& objNo, platform::ui::GridView* view);
    void EnsureViewShow(const QString& objNo, const QString& showNo);
    void ApplyLocal(platform::ClientDataSet& dataSet);
    platform::remote::ServerConnection& Server() const;

    VarReader m_getVar;
    platform::remote::ServerConnection* m_connection = nullptr;
    QString m_language;
    QString m_catalogueShowNo = QStringLiteral("0");

    std::unique_ptr<platform::sql::Connection> m_db;
    std::unique_ptr<platform::sql::SqlRewriter> m_rewriter;
    std::vector<std::unique_ptr<LocalTable>> m_tables;   // TViewObject, TViewObjectCol, TViewShow
    platform::ClientDataSet m_catalogue;                 // ENV_EnvDataObject
};
