#pragma once
// Commands by id, the way the window framework routes them: each command target maps ids to a
// handler and an update handler; targets are asked in routing order (view, document, frame,
// application). A command that no target handles is disabled. Update handlers decide the
// enabled and checked states; a disabled command never runs, whatever sent it.

#include <functional>
#include <map>
#include <vector>

struct CCmdUI {
    int m_nID = 0;
    bool enabled = true;
    bool checked = false;
    void Enable(bool on = true) { enabled = on; }
    void SetCheck(bool on = true) { checked = on; }
};

class CommandTarget {
public:
    using Handler = std::function<void(int id)>;
    using UpdateHandler = std::function<void(CCmdUI&)>;

    void on(int id, Handler handler, UpdateHandler update = {});
    void onRange(int first, int last, Handler handler, UpdateHandler update = {});
    void onUpdate(int id, UpdateHandler update);

    const Handler* handlerFor(int id) const;
    const UpdateHandler* updateFor(int id) const;

private:
    struct Entry {
        Handler handler;
        UpdateHandler update;
    };
    std::map<int, Entry> m_entries;
};

class CommandRouter {
public:
    // Targets in the order they are asked.
    void setChain(std::vector<CommandTarget*> chain) { m_chain = std::move(chain); }

    // The command's state now: the first update handler on the chain decides; without one,
    // the command is enabled exactly when some target handles it.
    CCmdUI state(int id) const;
    // Runs the command if it is enabled at this moment; answers whether it ran.
    bool dispatch(int id) const;
    bool isHandled(int id) const;

private:
    std::vector<CommandTarget*> m_chain;
};
