#pragma once

#include "QuickRep.h"

class TQRDBText;
class TQRLabel;
class TQRShape;
class TQRSysData;
class TQuery;

// The day's summary book: per district the charged counts (left half) and the discharged counts
// (right half), printed in two passes onto one sheet. The main window's two commands configure
// it and call Preview(). A report layout, not a window.
class TfrmKnjigaZadRaz : public TQuickRep {
    Q_OBJECT
public:
    // Opens Query2 and Query3 on the whole register; raises when they cannot open.
    explicit TfrmKnjigaZadRaz(QObject *parent = nullptr);

    TQuery *Query1; // "reon" and "COUNT OF vrsta" per district
    TQuery *Query2; // "reon" and "COUNT OF ars"
    TQuery *Query3; // "reon" and "COUNT OF ar"
    TQuery *Query4; // drives: "reon" of every district with letters of the day
    TQRBand *ColumnHeaderBand1;
    TQRBand *DetailBand1;

    TQRLabel *QRLabel1; // the title
    TQRSysData *QRSysData1;

    TQRLabel *QRLabel5;
    TQRLabel *QRLabel2;
    TQRLabel *QRLabel3;
    TQRLabel *QRLabel4;
    TQRLabel *QRLabel6;
    TQRLabel *QRLabel7;
    TQRLabel *QRLabel8;

    TQRDBText *QRDBText4;
    TQRDBText *QRDBText1;
    TQRDBText *QRDBText2;
    TQRDBText *QRDBText3;
    TQRShape *QRShape1;
    TQRDBText *QRDBText5;
    TQRDBText *QRDBText6;
    TQRDBText *QRDBText7;
};

extern TfrmKnjigaZadRaz *frmKnjigaZadRaz;
