#pragma once
// A property dialog whose window title is set at run time: the element's mnemonic replaces the
// title of the template, since one template serves several kinds.

#include <string>

#include "platform/dialog.h"
#include "platform/host.h"

class MnemonicTitledDialog : public Dialog {
public:
    MnemonicTitledDialog(DialogDef definition, std::string caption)
        : Dialog(std::move(definition)), m_strCaption(std::move(caption)) {}

    std::string m_strCaption;

    bool OnInitDialog() override {
        Dialog::OnInitDialog();
        setCaption(m_strCaption);
        return true;
    }
};
