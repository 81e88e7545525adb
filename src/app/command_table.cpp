/*
 * Stores handlers by command id and routes a command along a chain of targets. The router works
 * out the state afresh for each query and again before each dispatch, so a menu drawn earlier
 * cannot let a command through. The target that decides the state and the one that runs the
 * command may differ.
 */
#include "app/command_table.h"

void CommandTarget::on(int id, Handler handler, UpdateHandler update) {
    Entry& e = m_entries[id];
    e.handler = std::move(handler);
    // An empty update leaves one set earlier through onUpdate in place, whereas the handler is
    // replaced each time.
    if (update) e.update = std::move(update);
}

void CommandTarget::onRange(int first, int last, Handler handler, UpdateHandler update) {
    // Both ends are included, and each id gets its own copy of the handler, which can tell them
    // apart by its argument.
    for (int id = first; id <= last; ++id) on(id, handler, update);
}

// An entry made here alone has no handler, so it does not make the command count as handled.
void CommandTarget::onUpdate(int id, UpdateHandler update) { m_entries[id].update = std::move(update); }

const CommandTarget::Handler* CommandTarget::handlerFor(int id) const {
    auto it = m_entries.find(id);
    return (it != m_entries.end() && it->second.handler) ? &it->second.handler : nullptr;
}

const CommandTarget::UpdateHandler* CommandTarget::updateFor(int id) const {
    auto it = m_entries.find(id);
    return (it != m_entries.end() && it->second.update) ? &it->second.update : nullptr;
}

bool CommandRouter::isHandled(int id) const {
    for (const CommandTarget* target : m_chain)
        if (target && target->handlerFor(id)) return true;
    return false;
}

CCmdUI CommandRouter::state(int id) const {
    CCmdUI ui;
    ui.m_nID = id;
    for (const CommandTarget* target : m_chain) {
        if (!target) continue;
        if (const auto* update = target->updateFor(id)) {
            (*update)(ui);
            // An update handler cannot enable a command that nothing handles.
            if (!isHandled(id)) ui.enabled = false;
            return ui;
        }
    }
    ui.enabled = isHandled(id);
    return ui;
}

bool CommandRouter::dispatch(int id) const {
    if (!state(id).enabled) return false;
    for (const CommandTarget* target : m_chain) {
        if (!target) continue;
        if (const auto* handler = target->handlerFor(id)) {
            (*handler)(id);
            return true;
        }
    }
    return false;
}
