#pragma once
// The document posting engine as the shell sees it: the engine module
// registers a factory; the shell creates the engine on first use, hands it
// the shell and the list data, and frees it at re-login and shut-down.

#include <functional>
#include <memory>

namespace platform {
class ClientDataSet;
}

class IQXShell;
class TQXListData;

class IDocPostingEngine {
public:
    virtual ~IDocPostingEngine() = default;
    // Posts the document in header's current row, with its lines and its
    // expenses when given (null: none); failures are thrown with their texts.
    virtual void PostDocument(platform::ClientDataSet& header, platform::ClientDataSet* lines,
                              platform::ClientDataSet* expns) = 0;
};

// Creates an engine on the shell's current connection; the list data is
// used by the engine and never freed by it.
using DocPostingFactory = std::function<std::unique_ptr<IDocPostingEngine>(IQXShell& shell, TQXListData& listData)>;

namespace DocPosting {
// Replaces the registered factory (an empty one removes it).
void RegisterFactory(DocPostingFactory factory);
const DocPostingFactory& Factory();
// The text raised while no engine is registered.
inline constexpr char16_t NotInstalledText[] = u"凭证过账引擎尚未安装。";
} // namespace DocPosting
