#pragma once

#include "Form.h"

class TBitBtn;
class TComboBox;

// The return reason dialog: the reason a letter of the discharge list came back, stored with the
// day of return as that letter's status.
class TfrmRazlog : public TForm {
    Q_OBJECT
public:
    TfrmRazlog();

    TComboBox *ComboBox1;
    TBitBtn *BitBtn1; // OK
    TBitBtn *BitBtn2; // Cancel

    void BitBtn1Click();
};

extern TfrmRazlog *frmRazlog;
