#pragma once

#include "QuickRep.h"

#include <QString>

class TQRDBText;
class TQRLabel;
class TQRShape;
class TQRSysData;
class TQuery;

// The delivery book of a district and day: printed whole after charging (ChargePrint) and, after
// the discharge, overprinted onto the same sheets with each letter's status in the signature
// column (DischargeOverprint). A report layout, not a window.
class TfrmStampaDostava : public TQuickRep {
    Q_OBJECT
public:
    // Opens Query1 on the whole register; raises when it cannot.
    explicit TfrmStampaDostava(QObject *parent = nullptr);

    TQuery *Query1;
    TQRBand *ColumnHeaderBand1;
    TQRBand *DetailBand1;

    TQRSysData *QRSysData1;
    TQRLabel *QRLabel1; // the title
    TQRLabel *QRLabel9; // the district

    TQRLabel *QRLabel2;
    TQRLabel *QRLabel3;
    TQRLabel *QRLabel5;
    TQRLabel *QRLabel8;
    TQRLabel *QRLabel4;
    TQRLabel *QRLabel6;
    TQRLabel *QRLabel7;

    TQRDBText *QRDBText1;
    TQRDBText *QRDBText2;
    TQRDBText *QRDBText3;
    TQRDBText *QRDBText4;
    TQRDBText *QRDBText5;
    TQRShape *QRShape1;
    TQRDBText *QRDBText6;
    TQRDBText *QRDBText7; // the status, over the signature column

    // The whole book of the district and day; returns when the preview is closed.
    void ChargePrint(const QString &district, const QString &day);
    // Only the statuses of the discharged letters, row for row; returns when the preview is closed.
    void DischargeOverprint(const QString &district, const QString &day);
};

extern TfrmStampaDostava *frmStampaDostava;
