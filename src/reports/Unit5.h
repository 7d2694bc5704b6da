#pragma once

#include "Form.h"

class TBitBtn;
class TEdit;
class TLabel;

// The delivery-book print dialog: the day and district of the charge print.
class TfrmIzborStampa : public TForm {
    Q_OBJECT
public:
    TfrmIzborStampa();

    TLabel *Label1;
    TLabel *Label2;
    TEdit *Edit1;
    TEdit *Edit2;
    TBitBtn *BitBtn1;

    void FormActivate();
    void Edit1KeyPress(QChar &Key);
    void Edit2KeyPress(QChar &Key);
    void BitBtn1Click();
};

extern TfrmIzborStampa *frmIzborStampa;
