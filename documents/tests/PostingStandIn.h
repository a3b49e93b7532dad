#pragma once
// A stand-in for the shell's posting engine in bill tests: it records each
// bill it is handed as "<key> <line count> <expense count>" (the key is the
// header field named at installation, the line count -1 without lines, the
// expense count 0 without expenses), refuses
// with the failure text while that is not empty, and otherwise writes the
// voucher id 77 into JrnlID and sends it through the bill's provider.
//
//   QString failure; QStringList seen;
//   billtest::InstallPostingStandIn(failure, seen, "DocEntry");
//   ... approve ...                               // seen == {"100 1 0"}
//   DocPosting::RegisterFactory({});              // in TearDown
//
// The engine is made by the shell's next session that posts (log in again
// after installing it when a session has made its engine already).

#include "client/DocPosting.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace billtest {

struct PostingStandIn : IDocPostingEngine {
    QString* failure = nullptr;
    QStringList* seen = nullptr;
    QString keyField;
    void PostDocument(platform::ClientDataSet& header, platform::ClientDataSet* lines,
                      platform::ClientDataSet* expns) override
    {
        seen->append(QStringLiteral("%1 %2 %3").arg(header.FieldByName(keyField).AsString())
                         .arg(lines ? lines->RecordCount() : -1)
                         .arg(expns ? expns->RecordCount() : 0));
        if (!failure->isEmpty())
            throw platform::Error(*failure);
        // The voucher's id goes back through the bill's provider.
        header.Edit();
        header.FieldByName(QStringLiteral("JrnlID")).SetAsInteger(77);
        header.Post();
        QXDllExport::ApplyUpdatesChecked(header);
    }
};

inline void InstallPostingStandIn(QString& failure, QStringList& seen, const char* keyField)
{
    const QString key = QLatin1String(keyField);
    DocPosting::RegisterFactory([&failure, &seen, key](IQXShell&, TQXListData&) {
        auto engine = std::make_unique<PostingStandIn>();
        engine->failure = &failure;
        engine->seen = &seen;
        engine->keyField = key;
        return engine;
    });
}

} // namespace billtest
