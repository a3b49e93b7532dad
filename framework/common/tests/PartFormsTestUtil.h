#pragma once
// What the tests of the item and line forms share: the texts of the
// message boxes shown (each closed with OK), the user's plant for the
// length of a test and the session's plant list.

#include "client/QXListDataDM.h"
#include "framework/QXDllExport.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "testing/MessageDialogScript.h"

#include <memory>

#include <QDialog>
#include <QString>
#include <QStringList>

namespace partformstest {

// Collects the text of every message box and closes it with OK.
struct SeenMessages : tallytest::MessageDialogScript {
    QStringList seen;
    int Answered(const QString&, const QString& text) override
    {
        seen << text;
        return QDialog::Accepted;
    }
};

// The user's plant for the length of a test.
struct UserPlant {
    explicit UserPlant(const QString& plant) : saved(QXDllExport::SysValues.FTCode)
    {
        QXDllExport::SysValues.FTCode = plant;
    }
    ~UserPlant() { QXDllExport::SysValues.FTCode = saved; }
    QString saved;
};

// The shell's plant list CDS_Plant with the given rows (made when the
// session has none).
inline void SetPlantList(const QStringList& plants)
{
    platform::ClientDataSet* list = nullptr;
    try {
        list = &QXDllExport::ListData->DataSetByName(QStringLiteral("CDS_Plant"));
    } catch (const platform::Error&) {
        auto made = std::make_unique<platform::ClientDataSet>(QStringLiteral("CDS_Plant"));
        made->AddField(QStringLiteral("FTCode"), platform::FieldType::String, 20);
        made->CreateDataSet();
        list = made.get();
        QXDllExport::ListData->AddDataSet(std::move(made), QStringLiteral("Plant"), TQXListData::RunTimeTag);
    }
    list->EmptyDataSet();
    for (const QString& plant : plants) {
        list->Append();
        list->FieldByName(QStringLiteral("FTCode")).SetAsString(plant);
        list->Post();
    }
    list->First();
}

} // namespace partformstest
