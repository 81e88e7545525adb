/*
 * Points the global theApp at this fixture's own host and clock for as long as the fixture lives,
 * so two fixtures must not overlap. CompileAndAssemble then takes doc through three steps, each
 * needing the one before.
 */
#include "support/ladder_fixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include "app/ladder_app.h"
#include "compiler/image_assembly.h"
#include "compiler/link_step.h"
#include "compiler/runtime_library.h"

LadderFixture::LadderFixture(const std::string& name) {
    theApp.reset();
    theApp.host = &host;
    theApp.scheduler = &clock;
    clock.setNow({2026, 3, 9, 14, 5, 7});
    // The process id keeps test processes running at the same time out of each other's folders.
    dir = std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    doc.OnNewDocument();
    doc.SetPathName((dir / (name + ".LDD")).string());
}

LadderFixture::~LadderFixture() {
    theApp.host = nullptr;
    theApp.scheduler = nullptr;
    theApp.reset();
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

bool LadderFixture::CompileAndAssemble(std::array<uint8_t, 16384>& image) {
    const int library = BuildRuntimeLibrary();
    EXPECT_GE(library, 0) << "runtime library";
    if (library < 0) return false;
    const int link = CompileDocument(doc);
    EXPECT_EQ(link, 0) << "link step";
    if (link != 0) return false;
    const ImageAssembly assembled = AssembleImage(doc, image);
    EXPECT_EQ(assembled, ImageAssembly::Done) << "image assembly";
    return assembled == ImageAssembly::Done;
}
