/*
 * Lays out the delivery book once and prints it in two ways that differ in the query and in which
 * elements are switched on. Both ways close Query1, rewrite its SQL for one district and day,
 * reopen it, set switches and captions, and only then call Preview, which lays out the rows as
 * they are at that moment. The elements keep their state between runs, so each print has to set
 * whatever the other one changes.
 */
#include "Unit6.h"

#include "QRElements.h"
#include "QRFactory.h"

#include "Fonts.h"
#include "Query.h"
#include "QuotedStr.h"

using namespace Qt::StringLiterals;

TfrmStampaDostava *frmStampaDostava = nullptr;

TfrmStampaDostava::TfrmStampaDostava(QObject *parent)
    : TQuickRep(parent)
    , Query1(new TQuery(this))
    , ColumnHeaderBand1(new TQRBand(this, TQRBandType::ColumnHeader))
    , DetailBand1(new TQRBand(this, TQRBandType::Detail))
{
    setObjectName(u"frmStampaDostava"_s);
    Query1->setObjectName(u"Query1"_s);
    ColumnHeaderBand1->setObjectName(u"ColumnHeaderBand1"_s);
    DetailBand1->setObjectName(u"DetailBand1"_s);
    // Query1 drives the detail band, one band per row, and the data texts below read the same
    // query.
    SetDataSet(Query1);
    Font = PointFont(u"Arial"_s, 10, false);

    const QFont title = PointFont(u"Arial Black"_s, 12, true);
    // Page elements are placed from the paper's edges: this row ends at 23.28 + 12.96 = 36.24 mm,
    // just above the 38.1 mm top margin.
    QRSysData1 = MakeElement<TQRSysData>(this, u"QRSysData1"_s, 12.70, 23.28, 29.90, 12.96, title);
    QRLabel1 = MakeLabel(this, u"QRLabel1"_s, u"Dostavna knjiga reona :"_s, 52.92, 23.28, 70.11,
                         12.96, title);
    // Both prints overwrite this caption.
    QRLabel9 = MakeLabel(this, u"QRLabel9"_s, u"QRLabel9"_s, 133.35, 23.28, 21.43, 12.96, title);

    const QFont bold = PointFont(u"Arial Black"_s, 10, true);
    QObject *header = ColumnHeaderBand1;
    QRLabel2 = MakeLabel(header, u"QRLabel2"_s, u"R.br"_s, 2.12, 2.12, 12.96, 6.61, bold);
    QRLabel3 = MakeLabel(header, u"QRLabel3"_s, u"Vrsta"_s, 14.82, 2.12, 10.85, 6.61, bold);
    QRLabel5 = MakeLabel(header, u"QRLabel5"_s, u"Broj posiljke"_s, 25.40, 2.12, 29.90, 6.61, bold);
    QRLabel8 = MakeLabel(header, u"QRLabel8"_s, u"Primalac"_s, 57.15, 2.12, 29.90, 6.61, bold);
    QRLabel4 = MakeLabel(header, u"QRLabel4"_s, u"Pr.posta"_s, 88.90, 2.12, 19.31, 6.61, bold);
    QRLabel6 = MakeLabel(header, u"QRLabel6"_s, u"Datum"_s, 110.07, 2.12, 29.90, 6.61, bold);
    QRLabel7 = MakeLabel(header, u"QRLabel7"_s, u"Potpis"_s, 141.82, 2.12, 38.36, 6.61, bold);

    QObject *detail = DetailBand1;
    QRDBText1 =
        MakeDBText(detail, u"QRDBText1"_s, Query1, u"RedBr"_s, 2.12, 2.12, 10.85, 5.03, bold);
    QRDBText2 =
        MakeDBText(detail, u"QRDBText2"_s, Query1, u"Vrsta"_s, 12.70, 2.12, 12.96, 5.03, bold);
    QRDBText3 =
        MakeDBText(detail, u"QRDBText3"_s, Query1, u"Broj"_s, 25.40, 2.12, 29.90, 5.03, bold);
    QRDBText4 =
        MakeDBText(detail, u"QRDBText4"_s, Query1, u"Primalac"_s, 57.15, 2.12, 29.90, 5.03, bold);
    QRDBText5 =
        MakeDBText(detail, u"QRDBText5"_s, Query1, u"Pbroj"_s, 88.90, 2.12, 19.31, 5.03, bold);
    // The detail band prints no date from the query; in the Datum column it has this shape, 0.26
    // mm high, starting at the heading's left edge, 110.07.
    QRShape1 = new TQRShape(detail);
    QRShape1->setObjectName(u"QRShape1"_s);
    QRShape1->SetBounds(110.07, 6.35, 27.78, 0.26);
    // Shares its place with QRDBText7, so just one of the two may be enabled in a print: Potpis
    // when charging, Status in the overprint.
    QRDBText6 =
        MakeDBText(detail, u"QRDBText6"_s, Query1, u"Potpis"_s, 141.82, 2.12, 38.36, 5.03, bold);
    // In the report's own font.
    QRDBText7 = new TQRDBText(detail);
    QRDBText7->setObjectName(u"QRDBText7"_s);
    QRDBText7->SetBounds(141.82, 2.12, 38.36, 4.50);
    QRDBText7->SetDataSet(Query1);
    QRDBText7->DataField = u"Status"_s;

    Query1->SQL.Clear();
    Query1->SQL.Add(u"select * from dolvek"_s);
    Query1->SQL.Add(u"order by redbr"_s);
    Query1->Open();
}

void TfrmStampaDostava::ChargePrint(const QString &district, const QString &day)
{
    Query1->Close();
    Query1->SQL.Clear();
    Query1->SQL.Add(u"select * from dolvek"_s);
    // Both values go in as quoted text and must equal the stored columns.
    Query1->SQL.Add(u"where reon = "_s + QuotedStr(district));
    Query1->SQL.Add(u"and datum = "_s + QuotedStr(day));
    Query1->SQL.Add(u"order by redbr"_s);
    Query1->Open();

    QRLabel9->Caption = district;

    // Undoes an earlier DischargeOverprint, which leaves the status text on and the shape,
    // headings and other data texts off.
    QRDBText7->Enabled = false;
    QRShape1->Enabled = true;

    QRLabel1->Caption = u"Dostavna knjiga reona : "_s;

    QRLabel2->Enabled = true;
    QRLabel3->Enabled = true;
    QRLabel4->Enabled = true;
    QRLabel5->Enabled = true;
    QRLabel6->Enabled = true;
    QRLabel7->Enabled = true;
    QRLabel8->Enabled = true;

    QRDBText1->Enabled = true;
    QRDBText2->Enabled = true;
    QRDBText3->Enabled = true;
    QRDBText4->Enabled = true;
    QRDBText5->Enabled = true;
    QRDBText6->Enabled = true;

    Preview();
}

void TfrmStampaDostava::DischargeOverprint(const QString &district, const QString &day)
{
    Query1->Close();
    Query1->SQL.Clear();
    Query1->SQL.Add(u"select * from dolvek"_s);
    Query1->SQL.Add(u"where reon = "_s + QuotedStr(district));
    Query1->SQL.Add(u"and datum = "_s + QuotedStr(day));
    // Leaves out the letters still marked Zaduzena.
    Query1->SQL.Add(u"and Status <> \"Zaduzena\""_s);
    Query1->SQL.Add(u"order by redbr"_s);
    Query1->Open();

    QRDBText7->Enabled = true;

    // Switches off what the charge print puts in these columns; the status text has fixed bounds
    // of its own and stays where it is.
    QRDBText1->Enabled = false;
    QRDBText2->Enabled = false;
    QRDBText3->Enabled = false;
    QRDBText4->Enabled = false;
    QRDBText5->Enabled = false;
    QRDBText6->Enabled = false;

    QRShape1->Enabled = false;

    // The title and the district are blanked through their captions, not through Enabled, so
    // ChargePrint has to set both captions again.
    QRLabel1->Caption = QString();

    QRLabel2->Enabled = false;
    QRLabel3->Enabled = false;
    QRLabel4->Enabled = false;
    QRLabel5->Enabled = false;
    QRLabel6->Enabled = false;
    QRLabel7->Enabled = false;
    QRLabel8->Enabled = false;

    QRLabel9->Caption = QString();

    Preview();
}
