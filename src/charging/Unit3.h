#pragma once

#include "Form.h"

class TEdit;
class TLabel;

// The charge selection dialog: the day and the district of the letters about to be typed. The
// letter entry form reads both fields at every store.
class TfrmIzborUnosa : public TForm {
    Q_OBJECT
public:
    TfrmIzborUnosa();

    TLabel *Label1;
    TLabel *Label2;
    TEdit *Edit1;
    TEdit *Edit2;

    void FormActivate();
    void Edit1KeyPress(QChar &Key);
    void Edit2Exit();
};

extern TfrmIzborUnosa *frmIzborUnosa;
