#pragma once
// The IO memory map dialog: BASE1 to BASE17 as four-digit hexadecimal texts.

#include <array>
#include <string>

#include "platform/dialog.h"

inline constexpr int IDD_BASEADDR = 122;
inline constexpr int IDC_BASE_FIRST = 2001;  // edits 2001..2017
inline constexpr int kBaseEditCount = 17;
inline constexpr int kBaseEditMaxChars = 4;

// Edit id of BASE1..BASE17: BASE14 was added after BASE15-BASE17 and took the last id.
inline constexpr std::array<int, kBaseEditCount> kBaseEditId = {
    2001, 2002, 2003, 2004, 2005, 2006, 2007, 2008, 2009, 2010, 2011, 2012, 2013, 2017, 2014, 2015, 2016};

class CBaseaddr : public Dialog {
public:
    CBaseaddr();

    std::array<std::string, kBaseEditCount> m_strAddr;  // texts of edits 2001..2017, in id order
    std::array<int, kBaseEditCount> m_nAddr{};          // BASE1..BASE17, in key order

    // TRUE: values into the edit texts as hexadecimal; FALSE: edit texts back into the values.
    void ExchangeValues(bool toEdits);
    // "0"-"9" and "A"-"F" only; anything else, and an empty text, gives 0.
    static int ParseHex(const std::string& text);

    void DoDataExchange(DataExchange& dx) override;

    static DialogDef Template();
};
