#pragma once
// The one run of the two source pickers (documents/entry/SourcePickers) for
// every trade document that takes lines over from a partner's earlier
// documents (the sales delivery and return, the purchase receipt): the
// document picker under the partner's condition (titled docTitle, in copy
// mode or not), then the line picker on the chosen kind's lines (titled
// lineTitle, or with an empty one the kind's lineTitle followed by "行";
// copy mode: Qty and ItTotalFC of every line of the chosen documents; else
// the kind's open column and amount under its open condition), then take()
// after its OK. A cancelled document picker changes nothing and answers
// false; after the line picker (also cancelled) the fees are spread again
// and the shell actions refreshed. Answers whether the line picker was
// confirmed.

#include <QString>
#include <functional>

class TDocEntryDM;
class TSelRefDocForm;
class TSelRefItForm;

namespace SourceTakeOver {

struct Partner {
    QString where;      // the document picker's fixed condition
    QString nameField;  // the header's partner name shown in the line picker
};

bool Run(TDocEntryDM& dm, TSelRefDocForm& docs, TSelRefItForm& lines, bool copyMode, const Partner& partner,
         const QString& docTitle, const QString& lineTitle, const std::function<void()>& take);

} // namespace SourceTakeOver
