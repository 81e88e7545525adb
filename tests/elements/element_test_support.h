#pragma once
// Shared by the element tests: a clean application object with a scripted host, and the
// results of compiling, storing and loading one element.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/ladder_app.h"
#include "model/basic_elm.h"
#include "platform/archive.h"
#include "platform/dialog.h"
#include "support/scripted_host.h"

using Bytes = std::vector<uint8_t>;

struct Compiled {
    int rc = 0;
    Bytes code;
};

// Compiles into a zeroed 128-byte scratch as the page compiler does.
inline Compiled CompileCell(CBasicElm& element, int column, int row) {
    uint8_t scratch[128] = {};
    int length = -7;
    Compiled out;
    out.rc = element.Compile(column, row, scratch, &length);
    if (length > 0 && length <= 128) out.code.assign(scratch, scratch + length);
    else if (length != 0) ADD_FAILURE() << "length " << length;
    return out;
}

inline Bytes StoreRecord(CBasicElm& element) {
    Archive ar;
    element.Serialize(ar);
    EXPECT_FALSE(ar.failed()) << ar.error();
    return ar.bytes();
}

// Loads a record into the element; true when it read exactly the record's bytes.
inline bool LoadRecord(CBasicElm& element, const Bytes& record) {
    Archive ar(record, nullptr);
    element.Serialize(ar);
    return !ar.failed() && ar.remaining() == 0;
}

// A routine directory with just the named routines at the given offsets.
inline void SetRoutine(int entry, const char* name, int offset) {
    std::memset(theApp.m_Library[entry].szName, 0, sizeof theApp.m_Library[entry].szName);
    std::memcpy(theApp.m_Library[entry].szName, name, std::strlen(name));
    theApp.m_Library[entry].nOffset = offset;
}

class ElementTest : public ::testing::Test {
protected:
    void SetUp() override {
        theApp.reset();
        theApp.host = &host;
    }
    void TearDown() override {
        theApp.host = nullptr;
        theApp.reset();
    }

    ScriptedHost host;
};
