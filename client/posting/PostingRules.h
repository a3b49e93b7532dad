#pragma once
// The contract between the posting engine (TDocPosting) and the rule
// objects that build the voucher lines of one class of documents.
//
// A rule object is made once per engine, the first time a document of its
// class is posted, with the engine it works for; it keeps references to the
// engine's datasets and calls the engine's public operations (the line
// helpers, MergeVoucherLines). Its build operation appends the lines of the
// document to cdsVIt, merges them and writes the header totals into cdsV;
// the engine then saves. Every failure is thrown as platform::Error with a
// Chinese text.
//
// Rule classes register a factory per kind (Register). A kind without a
// registered factory makes the posting of its documents fail with a text
// naming the document, never a silent success.

#include <QString>
#include <functional>
#include <memory>

namespace platform {
class ClientDataSet;
}

class TDocPosting;

class IDocPostingRules {
public:
    virtual ~IDocPostingRules() = default;
    // Appends and merges the voucher lines of the document in head's
    // current row and writes DocDebit/DocCredit of cdsV. lines and expns
    // may be null (documents without lines or without expenses).
    virtual void BuildVoucher(platform::ClientDataSet& head, platform::ClientDataSet* lines,
                              platform::ClientDataSet* expns) = 0;
};

namespace PostingRules {

// The four classes of posting rules, by the documents they serve.
enum class Kind { Finance, Purchase, Sales, Inventory };

using Factory = std::function<std::unique_ptr<IDocPostingRules>(TDocPosting& engine)>;

// Installs the factory of a kind for every engine made afterwards (an
// empty factory removes it). Returns true, so a rule unit can register
// from a namespace-scope initialiser.
bool Register(Kind kind, Factory factory);
const Factory& Registered(Kind kind);

// The kind's name in the failure text of an unbuilt kind.
QString KindName(Kind kind);

} // namespace PostingRules
