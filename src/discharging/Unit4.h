#pragma once

#include "ui/Form.h"

class TfrmRaz : public TForm {
    Q_OBJECT
public:
    TfrmRaz();
};

extern TfrmRaz *frmRaz;
