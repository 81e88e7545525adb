#pragma once
// The Version dialog: the program's version text and description, with the compile date and
// the file name shown beside them.

#include <string>

#include "platform/dialog.h"

inline constexpr int IDD_VERSION = 111;
inline constexpr int IDC_VERSION_TEXT = 3001;
inline constexpr int IDC_VERSION_DATE = 3002;
inline constexpr int IDC_VERSION_FILENAME = 3005;
inline constexpr int IDC_VERSION_DESCRIPTION = 3006;

class CVersion : public Dialog {
public:
    CVersion();

    std::string m_strDate;
    std::string m_strDescription;
    std::string m_strVersion;
    std::string m_strFileName;

    void DoDataExchange(DataExchange& dx) override;

    static DialogDef Template();
};
