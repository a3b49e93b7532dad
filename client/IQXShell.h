#pragma once
// The interface through which every plug-in reaches the client: session
// variables, the server connection, the shared list data, module opening,
// wait and window-update nesting, status texts, main-window actions, grid
// layouts, the stock enquiry and document posting.
//
// Plug-ins call the operations by position, so the order of the virtual
// functions below is binding; never insert one in the middle. Slots 0 to 2
// are the interface's query-interface and reference counting; the shell
// object is never freed by a plug-in's release (see TChildShell).
//
// Failures are thrown as platform::Error and reach the calling plug-in.

#include "platform/core/DateTime.h"
#include "platform/core/Variant.h"

#include <QChar>
#include <QString>
#include <QUuid>

namespace platform {
class ClientDataSet;
namespace remote {
class ServerConnection;
}
namespace ui {
class GridView;
}
} // namespace platform

class TQXListData;

// The interface identifier plug-ins ask for.
inline constexpr char IID_IQXShell[] = "{2175D822-1663-41F5-AF3A-3D965FFF8311}";

// The standard "no such interface" result of QueryInterface.
inline constexpr int E_NOINTERFACE_RESULT = int(0x80004002u);

class IQXShell {
public:
    // 0-2
    virtual int QueryInterface(const QUuid& iid, void** object) = 0;
    virtual int AddRef() = 0;
    virtual int Release() = 0;
    // 3: the fixed rate of a currency; -1 (after a warning) for an unknown code.
    virtual double GetFixRate(const QString& currCode) = 0;
    // 4: a session variable by name; Null when the server knows none.
    virtual void GetVar(const QString& name, platform::Variant& value) = 0;
    // 5: the current server connection.
    virtual platform::remote::ServerConnection& GetConnection() = 0;
    // 6: the whole packet of an open list dataset as XML; unchanged when closed.
    virtual void GetListDataPacket(const QString& name, QString& packet) = 0;
    // 7: opens or re-shows a module form; its handle, or -1.
    virtual int OpenModule(const QString& moduleCode, int parentHandle, const QString& kind, const QString& name,
                           const platform::Variant& value) = 0;
    // 8: the shared list data.
    virtual TQXListData& GetListData() = 0;
    // 9-12: layout store packets (XML).
    virtual void GetDataObjectPacket(const QString& dataObject, QString& packet) = 0;
    virtual void GetViewObjectPacket(const QString& objNo, QString& packet) = 0;
    virtual void GetViewShowPacket(const QString& objNo, QString& packet) = 0;
    virtual void GetViewColumnsPacket(const QString& objNo, const QString& showNo, QString& packet) = 0;
    // 13: 0 when a plug-in of that product and version may run, else -1.
    virtual int CheckVersion(const QString& product, const QString& version) = 0;
    // 14-17
    virtual void BeginWait() = 0;
    virtual void EndWait(bool reset) = 0;
    virtual void EndUpdate(bool reset) = 0;
    virtual void BeginUpdate() = 0;
    // 18-22: the main window.
    virtual void Relogin() = 0;
    virtual void SetModuleTitle(const QString& title) = 0;
    virtual void StatusInformation(const QString& text, const QString& icon) = 0;
    virtual void StatusWarning(const QString& text, const QString& icon) = 0;
    virtual void StatusError(const QString& text, const QString& icon) = 0;
    // 23: the session's document date (DOCDATE).
    virtual void SetDocDate(const platform::DateTime& value) = 0;
    // 24: enables and shows or hides a main-window action or control.
    virtual void SetActionState(const QString& name, bool enabled, bool visible) = 0;
    // 25: a status text of kind 'E', 'I' or 'W'; other kinds do nothing.
    virtual void ShowStatus(const QString& text, QChar kind, const QString& icon) = 0;
    // 26: closes (when open) and opens a list dataset.
    virtual void ReopenListDataSet(const QString& name) = 0;
    // 27-28: named values and parameters of a module form, through its plug-in.
    virtual void GetFormValue(int formHandle, const QString& name, platform::Variant& value) = 0;
    virtual void SetFormParams(int formHandle, const QString& kind, const QString& name,
                               const platform::Variant& value) = 0;
    // 29: the modal stock enquiry of an item.
    virtual void ShowPartInfo(const QString& siteCode, int partID) = 0;
    // 30-33: grid layouts.
    virtual void RestoreGridLayout(const QString& objNo, const QString& showNo, const QString& catalogueShowNo,
                                   platform::ui::GridView* view, bool useCatalogue, bool reserved) = 0;
    virtual void SaveGridLayout(const QString& objNo, const QString& showNo, const QString& catalogueShowNo,
                                const QString& dataObject, platform::ui::GridView* view, bool addColumns,
                                bool syncCatalogue) = 0;
    virtual void SaveGridColumns(const QString& objNo, const QString& showNo, const QString& packet,
                                 bool replace) = 0;
    virtual void BuildDataObject(const QString& dataObject, const QString& sourceDataObject) = 0;
    // 34: posts an approved document to the general ledger.
    virtual void PostDocument(platform::ClientDataSet& header, platform::ClientDataSet* lines,
                              platform::ClientDataSet* expns) = 0;

protected:
    // Plug-ins never delete the shell through the interface.
    ~IQXShell() = default;
};
