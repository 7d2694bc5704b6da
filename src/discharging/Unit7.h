#pragma once

#include "ui/Form.h"

class TfrmRazlog : public TForm {
    Q_OBJECT
public:
    TfrmRazlog();
};

extern TfrmRazlog *frmRazlog;
