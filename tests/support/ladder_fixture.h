#pragma once
// What a test of a whole ladder needs: the application reset with a scripted host and a fake
// clock installed, and a new document whose file lives in a temporary folder of its own.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "model/ladder_doc.h"
#include "support/fake_scheduler.h"
#include "support/scripted_host.h"

class LadderFixture {
public:
    // `name` becomes the folder's and the document's name.
    explicit LadderFixture(const std::string& name);
    ~LadderFixture();
    LadderFixture(const LadderFixture&) = delete;
    LadderFixture& operator=(const LadderFixture&) = delete;

    // The runtime library, the link step and the image assembly, as Compile Ladder and Save
    // Image run them; false (with a test failure) when any step refuses.
    bool CompileAndAssemble(std::array<uint8_t, 16384>& image);

    ScriptedHost host;
    FakeScheduler clock;
    CKorvoLadderDoc doc;
    std::filesystem::path dir;
};
