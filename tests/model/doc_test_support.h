#pragma once
// Helpers of the document tests: a host that plays dialogs from scripts, and a writer for
// ladder file bytes, so fixtures are spelt out in the tests themselves.

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dialog.h"
#include "platform/host.h"
#include "support/scripted_host.h"

// A ScriptedHost that plays each modal dialog with the next script in line: the script types
// and clicks, and the dialog's own logic decides how it ends.
class DialogScriptHost : public ScriptedHost {
public:
    using Script = std::function<void(Dialog&)>;
    std::deque<Script> scripts;

    DialogScriptHost() {
        onRunModal([this](Dialog& dialog) {
            dialog.beginModal();
            if (scripts.empty()) {
                ADD_FAILURE() << "a dialog without a script";
                return static_cast<int>(IDCANCEL);
            }
            Script script = std::move(scripts.front());
            scripts.pop_front();
            script(dialog);
            return dialog.isEnded() ? dialog.modalResult() : -1;  // -1: the script left it open
        });
    }
};

// Little-endian words, short strings and class tags, written out one by one.
class Bytes {
public:
    std::vector<uint8_t> v;

    Bytes& b(std::initializer_list<int> bytes) {
        for (int x : bytes) v.push_back(static_cast<uint8_t>(x));
        return *this;
    }
    Bytes& w(int word) {
        v.push_back(static_cast<uint8_t>(word & 0xFF));
        v.push_back(static_cast<uint8_t>((word >> 8) & 0xFF));
        return *this;
    }
    Bytes& raw(std::string_view text) {
        v.insert(v.end(), text.begin(), text.end());
        return *this;
    }
    Bytes& fill(std::size_t count, uint8_t value) {
        v.insert(v.end(), count, value);
        return *this;
    }
    // FF FF, schema, name length, name.
    Bytes& newClass(std::string_view name, int schema = 1) {
        w(0xFFFF).w(schema).w(static_cast<int>(name.size()));
        return raw(name);
    }
    Bytes& ref(int classIndex) { return w(0x8000 | classIndex); }
    // Element record head: type word, one-byte length, mnemonic.
    Bytes& rec(int type, std::string_view mnemonic) {
        w(type);
        v.push_back(static_cast<uint8_t>(mnemonic.size()));
        return raw(mnemonic);
    }
    Bytes& append(const std::vector<uint8_t>& more) {
        v.insert(v.end(), more.begin(), more.end());
        return *this;
    }
};
