#pragma once
// Where the base addresses come from (the profile, read only) and the hidden command that lets
// a user who knows the access code change BASE1-BASE17 for this run.

#include <string>

struct MemoryMap;
class Profile;
class Host;

inline constexpr const char* kBaseAddressSection = "Base Address";  // values "BASE1".."BASE19"
inline constexpr const char* kAccessCodeSection = "Access Codes";
inline constexpr const char* kMemoryMapCodeKey = "Memory Map";
inline constexpr const char* kDefaultMemoryMapCode = "WKJ";

// Each of the nineteen values from the profile, its default when missing.
void LoadBaseAddresses(MemoryMap& map, const Profile& profile);
// The application's memory map from the application's profile (all defaults without one).
void LoadBaseAddresses();

std::string MemoryMapAccessCode(const Profile& profile);

// Asks for the access code, then shows the memory map dialog over the application's memory
// map. True when BASE1-BASE17 were replaced (the caller marks the document modified); a wrong
// code or Cancel changes nothing and says nothing.
bool RunIOMemoryMapCommand(Host& host, const Profile& profile);
