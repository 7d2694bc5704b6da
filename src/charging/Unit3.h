#pragma once

#include "ui/Form.h"

class TfrmIzborUnosa : public TForm {
    Q_OBJECT
public:
    TfrmIzborUnosa();
};

extern TfrmIzborUnosa *frmIzborUnosa;
