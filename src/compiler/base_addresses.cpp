/*
 * Copies base addresses between the profile, the application's memory map and a dialog guarded by
 * a code. Loading fills the map from the profile or from defaults; the command later edits that
 * map in memory and leaves the profile untouched. An edit reaches the map only after both dialogs
 * return IDOK and the code matches.
 */
#include "compiler/base_addresses.h"

#include "app/ladder_app.h"
#include "app/password_dialog.h"
#include "compiler/base_address_dialog.h"
#include "compiler/memory_map.h"
#include "platform/host.h"
#include "platform/profile.h"

void LoadBaseAddresses(MemoryMap& map, const Profile& profile) {
    // BASE names count from 1 and the defaults array from 0, so BASE1 falls back to element 0.
    for (int n = 1; n <= kMemoryMapCount; ++n)
        map.base(n) = profile.readInt(kBaseAddressSection, "BASE" + std::to_string(n),
                                      kDefaultBaseAddress[static_cast<std::size_t>(n - 1)]);
}

void LoadBaseAddresses() {
    if (theApp.profile) LoadBaseAddresses(theApp.m_MemoryMap, *theApp.profile);
    else theApp.m_MemoryMap = MemoryMap::Defaults();
}

std::string MemoryMapAccessCode(const Profile& profile) {
    return profile.readString(kAccessCodeSection, kMemoryMapCodeKey, kDefaultMemoryMapCode);
}

bool RunIOMemoryMapCommand(Host& host, const Profile& profile) {
    {
        CPassWord password;
        if (password.DoModal(host) != IDOK) return false;
        if (password.m_strPassword != MemoryMapAccessCode(profile)) return false;
    }

    CBaseaddr dialog;
    for (int k = 0; k < kBaseEditCount; ++k) dialog.m_nAddr[static_cast<std::size_t>(k)] = theApp.m_MemoryMap.base(k + 1);
    dialog.ExchangeValues(true);
    if (dialog.DoModal(host) != IDOK) return false;
    dialog.ExchangeValues(false);
    for (int k = 0; k < kBaseEditCount; ++k) theApp.m_MemoryMap.base(k + 1) = dialog.m_nAddr[static_cast<std::size_t>(k)];
    return true;
}
