#pragma once
// The image's entry point on the card: called once per scan, it runs the current page.

#include <array>
#include <cstdint>

inline constexpr int kStubLength = 100;

// The stub's bytes before patching.
const std::array<uint8_t, kStubLength>& StartupStubTemplate();

// Empties the page code table, fills the image with 0x90 and puts the patched stub at offset 0;
// answers 100, where the first page's code begins. The routine directory must already hold
// COBCHK (the library is built before).
int ResetImage();
